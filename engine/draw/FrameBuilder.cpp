#include "engine/draw/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine::draw {
namespace {

constexpr float kDepthBiasStep = 2.5e-7f;
// Where a shadow falls when no tray, dock or rack is below: the plane the trays stand on.
constexpr float kFloorY = -0.1f;
constexpr float kTrailWidth = 0.34f;
// The grid shadows find their receivers in: about a tray across, so a tray or dock is in a few
// cells. A receiver over more than kWideReceiverCells of them is tried for every shadow instead.
constexpr float kReceiverCell = 2.0f;
constexpr std::int64_t kWideReceiverCells = 64;

// A grid cell's key: the cells of one column (one x) follow each other in key order.
std::int64_t CellKey(std::int64_t cx, std::int64_t cz) {
  // The offset of 2^31 keeps the low part from going negative, so neighbouring cells differ by one
  // even across zero: in column 0, cz = -1 gives 2147483647 and cz = 0 gives 2147483648.
  return cx * (std::int64_t{1} << 32) + (cz + (std::int64_t{1} << 31));
}

const engine::Color kWhite(1.0f);

// Starts at 1 and counts up, so a lookup noted on a renderer by one builder does not match another
// builder's table.
std::uint64_t NextTable() {
  static std::uint64_t last = 0;
  return ++last;
}

engine::Color ColorOf(const engine::Material* m) {
  const engine::Color* color = m != nullptr ? m->FindColor("_Color") : nullptr;
  return color != nullptr ? *color : kWhite;
}

// Depth maps the near plane to -1 and the far plane to 1. With n = 1 and f = 11 the orthographic z
// is 0.2 * depth - 1.2; in perspective it is 1.2 * depth - 2.2, then divided by depth.
glm::mat4 Projection(const engine::Camera& camera, float aspect) {
  const float n = camera.nearClipPlane, f = camera.farClipPlane;
  glm::mat4 p(0.0f);
  if (camera.orthographic) {
    const float h = camera.orthographicSize;
    p[0][0] = 1.0f / (h * aspect);
    p[1][1] = 1.0f / h;
    p[2][2] = 2.0f / (f - n);
    p[3][2] = -(f + n) / (f - n);
    p[3][3] = 1.0f;
  } else {
    const float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    p[0][0] = 1.0f / (t * aspect);
    p[1][1] = 1.0f / t;
    // The camera looks along +z: depth grows with z, and w is the depth.
    p[2][2] = (f + n) / (f - n);
    p[2][3] = 1.0f;
    p[3][2] = -2.0f * f * n / (f - n);
  }
  return p;
}

}  // namespace

void FrameData::Clear() {
  for (auto& list : meshes) list.clear();
  shadows.clear();
  billboards.clear();
  trails.clear();
  view = FrameView{};
}

FrameBuilder::FrameBuilder(const Look& look)
    : table_(NextTable()), worldSprites_(look.worldSprites), particleMotion_(look.particleMotion) {
  const auto& meshes = look.meshes;
  for (std::size_t i = 0; i < meshes.size(); ++i) meshIndex_[meshes[i].name] = static_cast<int>(i);
  auto indexOf = [&](const std::string& name) {
    if (name.empty()) return -1;
    auto found = meshIndex_.find(name);
    if (found == meshIndex_.end()) {
      WarnOnce("no mesh named \"" + name + "\" to stand in; the full mesh is drawn");
      return -1;
    }
    return found->second;
  };
  for (const MeshLook& mesh : meshes) {
    MeshInfo info;
    info.reveals = mesh.dissolve == DissolveLook::kReveal;
    info.shadowHalf = mesh.shadowHalfSize;
    info.shadowCorner = mesh.shadowCorner;
    info.shadowStrength = mesh.shadowStrength;
    info.shadowBlur = mesh.shadowBlur;
    info.receives = mesh.receivesShadows;
    info.boundsMin = mesh.data.boundsMin();
    info.boundsMax = mesh.data.boundsMax();
    for (const StandIn& standIn : mesh.standIns) {
      const int to = indexOf(standIn.mesh);
      if (to >= 0) {
        info.standIns.push_back(
            {to, glm::normalize(standIn.towardsCamera), standIn.minCos, standIn.whenCovered});
      }
    }
    info.coverReach = mesh.coverReach;
    info.coverSlack = mesh.coverSlack;
    info_.push_back(info);
  }
  placed_.resize(info_.size());
}

FrameView FrameBuilder::ViewFor(engine::Scene& scene, float aspect) {
  FrameView view;
  engine::Camera* camera = scene.GetSystem<engine::CameraSystem>().main();
  if (camera == nullptr) return view;
  const engine::Transform& t = *camera->transform();
  const glm::quat rotation = t.rotation();
  const glm::mat4 viewMatrix =
      glm::mat4_cast(glm::inverse(rotation)) * glm::translate(glm::mat4(1.0f), -t.position());
  view.hasCamera = true;
  view.viewProjection = Projection(*camera, aspect) * viewMatrix;
  view.right = rotation * engine::kWorldRight;
  view.up = rotation * engine::kWorldUp;
  view.towardsCamera = -(rotation * engine::kWorldForward);
  view.eye = t.position();
  view.orthographic = camera->orthographic;
  return view;
}

void FrameBuilder::Build(engine::Scene& scene, int framebufferWidth, int framebufferHeight,
                         FrameData* frame) {
  frame->meshes.resize(info_.size());
  frame->Clear();
  const float aspect = static_cast<float>(std::max(1, framebufferWidth)) /
                       static_cast<float>(std::max(1, framebufferHeight));
  frame->view = ViewFor(scene, aspect);
  if (!frame->view.hasCamera) return;
  AddMeshes(scene, frame);
  UseStandIns(frame);
  AddShadows(frame);
  AddParticles(scene, frame);
  AddSprites(scene, frame);
  AddTrails(scene, frame);
}

void FrameBuilder::WarnOnce(const std::string& what) {
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  engine::Log::Warning("GL: " + what);
}

// The result is noted on the renderer under this builder's table and the mesh name, so the map is
// searched again only when either differs. A miss is noted as -1 as well, which spares a missing
// name the search in later frames.
int FrameBuilder::MeshIndexOf(const engine::MeshRenderer& renderer) {
  auto& noted = renderer.meshLookup;
  if (noted.table == table_ && noted.name == renderer.mesh) return noted.index;
  auto found = meshIndex_.find(renderer.mesh);
  noted.table = table_;
  noted.name = renderer.mesh;
  noted.index = found == meshIndex_.end() ? -1 : found->second;
  return noted.index;
}

void FrameBuilder::AddMeshes(engine::Scene& scene, FrameData* frame) {
  receivers_.clear();
  for (auto& list : placed_) list.clear();
  for (engine::MeshRenderer* renderer : scene.GetSystem<engine::RenderSystem>().meshRenderers()) {
    if (!renderer->enabled()) continue;
    const int index = MeshIndexOf(*renderer);
    if (index < 0) {
      WarnOnce("no mesh named \"" + renderer->mesh + "\"; its renderers draw nothing");
      continue;
    }
    const MeshInfo& info = info_[static_cast<std::size_t>(index)];
    const auto& slots = renderer->sharedMaterials();
    const engine::Material* m0 = slots.empty() ? nullptr : slots[0].get();
    // A missing second material falls back to the first, so color1 equals color0 for a renderer
    // with one slot.
    const engine::Material* m1 = slots.size() > 1 && slots[1] ? slots[1].get() : m0;
    const glm::mat4 model = renderer->transform()->localToWorldMatrix();
    auto& list = frame->meshes[static_cast<std::size_t>(index)];
    MeshInstance instance;
    for (int r = 0; r < 3; ++r)
      instance.rows[r] = glm::vec4(model[0][r], model[1][r], model[2][r], model[3][r]);
    instance.color0 = ColorOf(m0);
    instance.color1 = ColorOf(m1);
    float look = 0.0f, level = 0.0f;
    if (m0 != nullptr && m0->shader == "Dissolve") {
      look = info.reveals ? 1.0f : 2.0f;
      level = m0->GetFloat("_DissolveLevel");
      const engine::Color* main = m0->FindColor("_MainColor");
      instance.mainColor = main != nullptr ? *main : kWhite;
    } else {
      instance.mainColor = instance.color0;
    }
    instance.params =
        glm::vec4(level, look, kDepthBiasStep * static_cast<float>(list.size()), 0.0f);
    // Every instance of such a mesh is noted before it is pushed, so list.size() is its index and
    // placed_ runs parallel to the list. UseStandIns depends on that.
    if (!info.standIns.empty()) {
      const glm::mat3 axes(glm::normalize(glm::vec3(model[0])), glm::normalize(glm::vec3(model[1])),
                           glm::normalize(glm::vec3(model[2])));
      placed_[static_cast<std::size_t>(index)].push_back({list.size(), glm::vec3(model[3]), axes});
    }
    list.push_back(instance);

    if (info.receives || info.shadowHalf.x > 0.0f) {
      // A turn can exchange the corners: half a turn about y takes x from -1..1 to 1..-1, so min
      // and max put them in order again.
      const glm::vec3 lo = glm::vec3(model * glm::vec4(info.boundsMin, 1.0f));
      const glm::vec3 hi = glm::vec3(model * glm::vec4(info.boundsMax, 1.0f));
      const glm::vec3 bmin = glm::min(lo, hi), bmax = glm::max(lo, hi);
      if (info.receives) receivers_.push_back({{bmin.x, bmin.z}, {bmax.x, bmax.z}, bmax.y});
      if (info.shadowHalf.x > 0.0f) {
        // Casters are kept in the shadow list for now; AddShadows finds what they fall on.
        const float scale = glm::length(glm::vec3(model[0]));
        // centre.y holds the caster's underside until AddShadows replaces it with the height of
        // the surface below. Sizes follow the length of the x axis, which stands for a uniform
        // scale.
        ShadowInstance s;
        s.centre = glm::vec4(model[3].x, bmin.y, model[3].z, info.shadowStrength);
        s.shape =
            glm::vec4(info.shadowHalf * scale, info.shadowCorner * scale, info.shadowBlur * scale);
        frame->shadows.push_back(s);
      }
    }
  }
}

// An instance whose mesh has stand-ins moves to the list of the first stand-in that applies.
void FrameBuilder::UseStandIns(FrameData* frame) {
  const FrameView& view = frame->view;
  for (std::size_t m = 0; m < info_.size(); ++m) {
    const MeshInfo& info = info_[m];
    const std::vector<Placed>& placed = placed_[m];
    if (placed.empty()) continue;
    // Instances bucketed by the cell of their centre, for finding what stands on what.
    const float cell = std::max({info.coverReach, info.coverSlack, 1e-3f});
    // The three cells of a column around a plate are one run of the sorted list.
    const auto key = CellKey;
    auto cellOf = [&](const glm::vec3& p) {
      return std::make_pair(static_cast<std::int64_t>(std::floor(p.x / cell)),
                            static_cast<std::int64_t>(std::floor(p.z / cell)));
    };
    // Sorted by cell, so the instances of a cell are one run found by a binary search; the list
    // is kept from frame to frame, so a frame makes no allocation for it.
    auto& cells = cells_;
    cells.clear();
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const auto [cx, cz] = cellOf(placed[i].position);
      cells.emplace_back(key(cx, cz), i);
    }
    std::sort(cells.begin(), cells.end());
    // A neighbour covers p when it lies above it along p's own up, within coverReach, off that
    // line by at most coverSlack, and with its up within about 2.6 degrees of p's. With reach 0.5
    // and slack 0.1, one at 0.3 up and 0.05 aside counts. The test along > 0 also keeps p from
    // covering itself.
    auto covered = [&](const Placed& p) {
      const glm::vec3 up = p.axes[1];
      // Whatever covers it stands within one cell of it: the cells around its own.
      const auto [cx, cz] = cellOf(p.position);
      for (std::int64_t x = cx - 1; x <= cx + 1; ++x) {
        const std::int64_t last = key(x, cz + 1);
        auto from = std::lower_bound(cells.begin(), cells.end(),
                                     std::make_pair(key(x, cz - 1), std::size_t{0}));
        for (auto at = from; at != cells.end() && at->first <= last; ++at) {
          const std::size_t j = at->second;
          const glm::vec3 d = placed[j].position - p.position;
          const float along = glm::dot(d, up);
          if (along > 0.0f && along <= info.coverReach &&
              glm::length(d - along * up) <= info.coverSlack &&
              glm::dot(placed[j].axes[1], up) > 0.999f) {
            return true;
          }
        }
      }
      return false;
    };
    auto& full = frame->meshes[m];
    std::vector<MeshInstance>& kept = kept_;
    kept.clear();
    // The first placed.size() entries of `full` are this mesh's own; entries after them came from
    // meshes handled earlier and have no placement, so an instance is moved at most once.
    for (const Placed& p : placed) {
      const glm::vec3 toCamera =
          view.orthographic ? view.towardsCamera : glm::normalize(view.eye - p.position);
      const glm::vec3 local = glm::transpose(p.axes) * toCamera;
      int to = -1;
      for (const MeshInfo::StandIn& s : info.standIns) {
        if (glm::dot(local, s.towardsCamera) < s.minCos) continue;
        if (s.whenCovered && !covered(p)) continue;
        to = s.mesh;
        break;
      }
      // The instance keeps its depth bias, so it wins or loses against its neighbours as before.
      auto& list = to < 0 ? kept : frame->meshes[static_cast<std::size_t>(to)];
      list.push_back(full[p.instance]);
    }
    // Instances another mesh's stand-ins moved here stay.
    for (std::size_t i = placed.size(); i < full.size(); ++i) kept.push_back(full[i]);
    // The list left behind keeps its storage for the next mesh or frame.
    full.swap(kept);
  }
}

void FrameBuilder::AddShadows(FrameData* frame) {
  // Each receiver under the cells its top covers, so that a shadow tries only those of its own
  // cell: a board has some hundred of each. A receiver holding a shadow's centre covers its cell.
  auto cell = [](float v) { return static_cast<std::int64_t>(std::floor(v / kReceiverCell)); };
  // Far out (or not a number) a place has no cell; it is tried against the wide receivers alone.
  auto gridded = [](float v) { return std::fabs(v) < 1.0e6f; };
  receiverCells_.clear();
  wideReceivers_.clear();
  for (std::size_t i = 0; i < receivers_.size(); ++i) {
    const Receiver& r = receivers_[i];
    // Infinite and not-a-number values fail the comparison too, which keeps them from the cast to
    // an integer, where they have no defined result.
    if (!gridded(r.min.x) || !gridded(r.max.x) || !gridded(r.min.y) || !gridded(r.max.y)) {
      wideReceivers_.push_back(i);
      continue;
    }
    const std::int64_t x0 = cell(r.min.x), x1 = cell(r.max.x);
    const std::int64_t z0 = cell(r.min.y), z1 = cell(r.max.y);
    // A receiver spanning 0 to 20 both ways touches 11 * 11 = 121 cells and goes to the wide list;
    // one from 0.5 to 2.5 touches 2 * 2 and gets four entries.
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kWideReceiverCells || x1 < x0 || z1 < z0) {
      wideReceivers_.push_back(i);
      continue;
    }
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t z = z0; z <= z1; ++z) receiverCells_.emplace_back(CellKey(x, z), i);
    }
  }
  std::sort(receiverCells_.begin(), receiverCells_.end());
  for (ShadowInstance& s : frame->shadows) {
    const float bottom = s.centre.y;
    float surface = kFloorY;
    auto fallsOn = [&](const Receiver& r) {
      if (s.centre.x < r.min.x || s.centre.x > r.max.x || s.centre.z < r.min.y ||
          s.centre.z > r.max.y)
        return;
      // A top up to 0.06 above the caster's bottom still receives, taken no higher than that
      // bottom. For bottom 0.50, a top of 0.55 gives surface 0.50, while 0.57 is passed over. The
      // highest surface wins, whatever the order of the receivers.
      if (r.top <= bottom + 0.06f) surface = std::max(surface, std::min(r.top, bottom));
    };
    if (gridded(s.centre.x) && gridded(s.centre.z)) {
      const std::int64_t k = CellKey(cell(s.centre.x), cell(s.centre.z));
      for (auto at = std::lower_bound(receiverCells_.begin(), receiverCells_.end(),
                                      std::make_pair(k, std::size_t{0}));
           at != receiverCells_.end() && at->first == k; ++at) {
        fallsOn(receivers_[at->second]);
      }
    }
    for (std::size_t i : wideReceivers_) fallsOn(receivers_[i]);
    // Strength falls in a straight line with height and reaches 0 at 1.6. A bottom at 0.7 over the
    // floor at -0.1 is 0.8 up and keeps half; the shadow is placed at -0.096, just clear of the
    // surface.
    const float height = std::max(0.0f, bottom - surface);
    s.centre.y = surface + 0.004f;
    s.centre.w *= 1.0f - std::min(1.0f, height / 1.6f);
  }
  frame->shadows.erase(std::remove_if(frame->shadows.begin(), frame->shadows.end(),
                                      [](const ShadowInstance& s) { return s.centre.w <= 0.01f; }),
                       frame->shadows.end());
}

void FrameBuilder::AddParticles(engine::Scene& scene, FrameData* frame) {
  for (engine::ParticleSystem* system : scene.GetSystem<engine::RenderSystem>().particleSystems()) {
    for (const engine::Particle& p : system->particles()) {
      BillboardInstance b;
      if (particleMotion_ != nullptr) {
        b = particleMotion_(p);
      } else {
        // A particle without a positive lifetime counts as fully aged and gets alpha 0. At age 0.5
        // of 2 the fade is 0.25, leaving three quarters of the alpha.
        const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        b.centre = glm::vec4(p.position, 0.1f);
        b.color = p.color;
        b.color.w *= 1.0f - t;
      }
      b.shape = static_cast<float>(BillboardShape::kSoftDot);
      frame->billboards.push_back(b);
    }
  }
}

void FrameBuilder::AddSprites(engine::Scene& scene, FrameData* frame) {
  for (engine::SpriteRenderer* sprite : scene.GetSystem<engine::RenderSystem>().sprites()) {
    if (!sprite->enabled() || sprite->alpha() <= 0.0f) continue;
    float shape = static_cast<float>(BillboardShape::kSoftDot);
    if (auto found = worldSprites_.find(sprite->sprite); found != worldSprites_.end()) {
      shape = static_cast<float>(found->second);
    } else {
      WarnOnce("no picture for world sprite \"" + sprite->sprite + "\"; drawn as a soft dot");
    }
    const glm::vec3 scale = sprite->transform()->lossyScale();
    BillboardInstance b;
    // The larger of the x and y world scales sets the size: scale (2, 1) gives 1.1.
    b.centre = glm::vec4(sprite->transform()->position(), 0.55f * std::max(scale.x, scale.y));
    b.color = sprite->color;
    b.shape = shape;
    frame->billboards.push_back(b);
  }
}

void FrameBuilder::AddTrails(engine::Scene& scene, FrameData* frame) {
  const double now = scene.clock().time;
  for (engine::TrailRenderer* trail : scene.GetSystem<engine::RenderSystem>().trails()) {
    const auto& points = trail->points();
    if (points.empty() || !trail->enabled()) continue;
    auto& line = trailLine_;  // kept from trail to trail, so a frame allocates nothing for it
    line.clear();
    for (const auto& p : points) {
      line.emplace_back(p.position,
                        static_cast<float>((now - p.time) / std::max(0.01f, trail->time)));
    }
    const glm::vec3 head = trail->transform()->position();
    // The trail is joined to where the object is now, at age 0. A head on top of the last point is
    // left out, since it would add a segment without length.
    if (glm::distance(head, line.back().first) > 1e-4f) line.emplace_back(head, 0.0f);
    if (line.size() < 2) continue;
    auto vertexAt = [&](std::size_t i, float side) {
      // The direction runs between the neighbours on both sides, which smooths bends; at either
      // end the point itself takes the place of the missing neighbour.
      const glm::vec3 a = line[i > 0 ? i - 1 : i].first,
                      b = line[i + 1 < line.size() ? i + 1 : i].first;
      // The cross product is square to both the trail and the view, so the ribbon faces the
      // camera. A trail running straight along the view has no such direction and takes the view's
      // right.
      glm::vec3 across = glm::cross(b - a, frame->view.towardsCamera);
      const float len = glm::length(across);
      across = len > 1e-6f ? across / len : frame->view.right;
      const float age = std::clamp(line[i].second, 0.0f, 1.0f);
      TrailVertex v;
      // Half the width on each side, narrowing to nothing with age: 0.17 at age 0, 0.085 at age
      // 0.5.
      v.position = line[i].first + across * side * kTrailWidth * 0.5f * (1.0f - age);
      v.color = glm::mix(trail->startColor, trail->endColor, age);
      v.color.w *= (1.0f - age);  // a streak that thins out quickly behind the plate
      v.across = side;
      return v;
    };
    // Two triangles per segment, so 5 points give 24 vertices. Within a trail vertexAt depends on
    // the index and side alone, so neighbouring segments share their edge and leave no gap.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const TrailVertex a0 = vertexAt(i, -1.0f), a1 = vertexAt(i, 1.0f);
      const TrailVertex b0 = vertexAt(i + 1, -1.0f), b1 = vertexAt(i + 1, 1.0f);
      frame->trails.insert(frame->trails.end(), {a0, a1, b1, a0, b1, b0});
    }
  }
}

}  // namespace engine::draw
