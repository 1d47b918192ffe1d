#include "game/look/GameMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/draw/MeshBuilder.h"

namespace game::look {
namespace {

using engine::draw::Cap;
using engine::draw::DissolveLook;
using engine::draw::Lathe;
using engine::draw::MeshData;
using engine::draw::MeshLook;
using engine::draw::RoundedRect;
using engine::draw::Sphere;
using engine::draw::SweepOutline;
using engine::draw::Tube;
using engine::draw::WithoutFaces;

constexpr float kPi = 3.14159265358979f;

// Segments, as few as keep outlines smooth where the board is smallest (a phone in portrait, a
// plate some 77 pixels wide): a plate's rim strays at most a third of a pixel from the circle, a
// tray's recess or rounded corner as little.
constexpr int kPlateSegments = 24;
constexpr int kRecessDirections = 24;  // per recess, plus the rays the tray's corners add
constexpr int kTrayCornerSteps = 6;
constexpr int kDockPlaceSegments = 16;
// Slot 2 is painted near white whatever the material: marks and glyphs on a tinted body.
constexpr int kMarkSlot = 2;

// A glazed dish: a narrow foot, a wall flaring out to a rounded rim, a shallow well. The
// underside and wall take slot 0 (the dark colour), the rim top and well slot 1 (the light one).
MeshData PlateMesh() {
  const float r = kPlateRadius, h = kPlateHeight;
  return Lathe({{0.0f, 0.0f, 0},
                {0.27f, 0.0f, 0},
                {0.30f, 0.012f, 0},
                {0.38f, 0.045f, 0},
                {r - 0.01f, 0.08f, 0},
                {r, h - 0.022f, 0},
                {r - 0.004f, h - 0.006f, 1},
                {r - 0.018f, h, 1},
                {r - 0.04f, h - 0.012f, 1},
                {r - 0.09f, kPlateWell + 0.004f, 1},
                {0.0f, kPlateWell, 1}},
               kPlateSegments, 50.0f);
}

// Two triangles of a flat quad, wound to face up whichever way its corners were walked.
void AddQuadFacingUp(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                     std::uint32_t d) {
  for (auto [p, q, r] :
       {std::array<std::uint32_t, 3>{a, b, c}, std::array<std::uint32_t, 3>{a, c, d}}) {
    const auto& v = mesh.vertices;
    const glm::vec3 face = glm::cross(v[q].position - v[p].position, v[r].position - v[p].position);
    if (face.y < 0.0f) std::swap(q, r);
    mesh.indices.insert(mesh.indices.end(), {p, q, r});
  }
}

// The outline moved inwards by `inset` along its normals (the outline is convex).
std::vector<glm::vec2> Inset(const std::vector<glm::vec2>& outline, glm::vec2 halfSize,
                             float radius, float inset, int steps) {
  (void)outline;
  return RoundedRect(halfSize - glm::vec2(inset), std::max(0.01f, radius - inset), steps);
}

// The directions a quarter of the tray's top is sampled in, seen from its recess centre: even
// steps, plus a ray through each corner of the quarter (a step that skipped a corner would cut
// it off and leave a hole where the quarters meet) and through each point of its rounded outer
// corner as the tray's rim samples it (RoundedRect with `cornerSteps`), so the top meets the rim
// point for point, without a crack.
std::vector<float> QuarterAngles(glm::vec2 centre, glm::vec2 sign, float half, float corner,
                                 int directions, int cornerSteps) {
  std::vector<float> angles;
  for (int i = 0; i < directions; ++i) {
    angles.push_back(2.0f * kPi * static_cast<float>(i) / static_cast<float>(directions));
  }
  std::vector<glm::vec2> through = {glm::vec2(0.0f), glm::vec2(half, 0.0f), glm::vec2(0.0f, half)};
  for (int s = 0; s <= cornerSteps; ++s) {
    const float a = static_cast<float>(s) / static_cast<float>(cornerSteps) * kPi * 0.5f;
    through.push_back(glm::vec2(half - corner) + corner * glm::vec2(std::cos(a), std::sin(a)));
  }
  for (glm::vec2 point : through) {
    const glm::vec2 d = (point - centre * sign) * sign;
    float a = std::atan2(d.y, d.x);
    if (a < 0.0f) a += 2.0f * kPi;
    angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  return angles;
}

// Where each ray from the recess centre leaves the quarter: its straight inner edges (the tray's
// centre lines) or its rounded outer corner.
std::vector<glm::vec2> QuarterOutline(glm::vec2 centre, glm::vec2 sign, float half, float corner,
                                      const std::vector<float>& angles) {
  std::vector<glm::vec2> outline;
  for (float a : angles) {
    // In the quarter's own frame (x, z >= 0 towards the tray's outer corner).
    const glm::vec2 c = centre * sign;
    const glm::vec2 dl = glm::vec2(std::cos(a), std::sin(a)) * sign;
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
      if (dl[axis] > 1e-6f) t = std::min(t, (half - c[axis]) / dl[axis]);
      if (dl[axis] < -1e-6f) t = std::min(t, (0.0f - c[axis]) / dl[axis]);
    }
    glm::vec2 hit = c + dl * t;
    const glm::vec2 cornerCentre(half - corner);
    if (hit.x > cornerCentre.x && hit.y > cornerCentre.y) {
      const glm::vec2 oc = c - cornerCentre;
      const float b = glm::dot(oc, dl), q = glm::dot(oc, oc) - corner * corner;
      hit = c + dl * (-b + std::sqrt(std::max(0.0f, b * b - q)));
    }
    outline.push_back(hit * sign);
  }
  return outline;
}

// One quarter of the tray's top: the flat band from the quarter's edge to the rim of its recess,
// and the recess itself (a soft wall down to a flat floor), sampled at the same angles.
MeshData TrayQuarter(glm::vec2 centre, glm::vec2 sign, float half, float corner, float top) {
  // The recess stays inside the quarter (its centre is 0.42 from the outer edge); a plate's foot
  // sits on its floor and its wider rim clears the tray's top.
  const float recess = 0.4f, depth = 0.05f;
  const auto angles =
      QuarterAngles(centre, sign, half, corner, kRecessDirections, kTrayCornerSteps);
  const auto outline = QuarterOutline(centre, sign, half, corner, angles);
  MeshData mesh;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const glm::vec2 rim = centre + recess * glm::vec2(std::cos(angles[i]), std::sin(angles[i]));
    mesh.vertices.push_back({{outline[i].x, top, outline[i].y}, up, 0.0f});
    mesh.vertices.push_back({{rim.x, top, rim.y}, up, 0.0f});
  }
  const auto n = static_cast<std::uint32_t>(angles.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t a = 2 * i, b = 2 * ((i + 1) % n);
    AddQuadFacingUp(mesh, a, b, b + 1, a + 1);
  }
  mesh.Append(Lathe({{recess, top, 0},
                     {recess - 0.012f, top - 0.006f, 0},
                     {recess - 0.03f, top - 0.03f, 0},
                     {recess - 0.045f, top - depth + 0.004f, 0},
                     {recess - 0.06f, top - depth, 0},
                     {0.0f, top - depth, 0}},
                    centre, angles, 35.0f));
  return mesh;
}

// A rounded slab with four round recesses, one per place, that the bottom plates sit in.
MeshData TrayMesh() {
  const glm::vec2 half(0.97f);
  const float corner = 0.24f, top = 0.1f, bottom = -0.1f, rimInset = 0.05f;
  const auto outline = RoundedRect(half, corner, kTrayCornerSteps);
  MeshData mesh = SweepOutline(outline,
                               {{0.06f, bottom},
                                {0.015f, bottom + 0.02f},
                                {0.0f, bottom + 0.05f},
                                {0.0f, top - 0.035f},
                                {0.012f, top - 0.008f},
                                {rimInset, top}},
                               0);
  mesh.Append(Cap(Inset(outline, half, corner, 0.06f, kTrayCornerSteps), glm::vec2(0.0f), bottom,
                  false, 2, 0));
  const float place = 0.5f;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      mesh.Append(TrayQuarter(glm::vec2(sx * place, sz * place), glm::vec2(sx, sz),
                              half.x - rimInset, corner - rimInset, top));
    }
  }
  return mesh;
}

// A flat "?" in the xz plane, its top towards +z, about `size` tall.
MeshData QuestionMarkMesh(float size, float stroke, int slot) {
  std::vector<glm::vec3> hook;
  const float r = size * 0.26f;
  const glm::vec2 c(0.0f, size * 0.22f);
  for (int i = 0; i <= 16; ++i) {
    const float a = glm::radians(165.0f - 240.0f * static_cast<float>(i) / 16.0f);
    hook.emplace_back(c.x + r * std::cos(a), 0.0f, c.y + r * std::sin(a));
  }
  hook.emplace_back(0.0f, 0.0f, -size * 0.1f);
  hook.emplace_back(0.0f, 0.0f, -size * 0.18f);
  MeshData mesh = Tube(hook, stroke, 10, slot);
  mesh.Append(Sphere(stroke * 1.25f, 8, 12, slot), glm::vec3(0.0f, 0.0f, -size * 0.42f));
  return mesh;
}

// The lid of a closed tray: a rounded box standing over the stacks, a "?" on its top.
MeshData TrayShellMesh() {
  const glm::vec2 half(0.95f);
  const auto outline = RoundedRect(half, 0.26f, 10);
  MeshData mesh = SweepOutline(
      outline, {{0.0f, -0.86f}, {0.0f, -0.02f}, {0.03f, 0.07f}, {0.09f, 0.11f}, {0.14f, 0.12f}}, 0);
  mesh.Append(Cap(Inset(outline, half, 0.26f, 0.14f, 10), glm::vec2(0.0f), 0.12f, true, 3, 0));
  mesh.Append(QuestionMarkMesh(0.9f, 0.07f, kMarkSlot), glm::vec3(0.0f, 0.13f, 0.05f));
  return mesh;
}

// What dissolves in as a lid opens: a light frame drawn on around the tray's rim, below the lid,
// so the stacks the lid uncovers are not hidden again while it fades.
MeshData TrayCoverMesh() {
  const glm::vec2 half(0.99f);
  const float y = -0.78f;  // the tray's rim, seen from the lid 0.9 above the tray's centre
  const auto outline = RoundedRect(half, 0.26f, 10);
  return SweepOutline(outline,
                      {{0.0f, y},
                       {0.0f, y + 0.03f},
                       {0.03f, y + 0.05f},
                       {0.09f, y + 0.05f},
                       {0.11f, y + 0.03f},
                       {0.11f, y}},
                      0);
}

// A target's rack: a long base under the places its plates land on (from the rack's left end,
// 0.32 apart). Its frame takes the target's colour (slot 0) and the bed the plates lie on is light
// (slot 1), so plates of the target's own colour stand out from it.
MeshData RackMesh() {
  const glm::vec2 half(1.95f, 0.55f);
  const glm::vec3 centre(-2.1f, 0.0f, 0.0f);
  const float corner = 0.3f, frame = kRackFrame;
  const auto outline = RoundedRect(half, corner, 8);
  MeshData body =
      SweepOutline(outline, {{0.04f, -0.12f}, {0.0f, -0.09f}, {0.0f, 0.05f}, {0.03f, 0.09f}}, 0);
  const auto frameInner = Inset(outline, half, corner, frame, 8);
  // The frame's flat top, as a ring: a sweep that runs inwards at one height.
  body.Append(SweepOutline(Inset(outline, half, corner, 0.03f, 8),
                           {{0.0f, 0.09f}, {frame - 0.03f, 0.09f}}, 0));
  body.Append(SweepOutline(frameInner, {{0.0f, 0.09f}, {0.02f, 0.06f}}, 1));
  body.Append(
      Cap(Inset(outline, half, corner, frame + 0.02f, 8), glm::vec2(0.0f), 0.06f, true, 3, 1));
  MeshData mesh;
  mesh.Append(body, centre);
  return mesh;
}

// A short bar joining two twin stacks.
MeshData TwinConnectorMesh() {
  MeshData mesh = Tube({{-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}}, 0.08f, 14, 0);
  return mesh;
}

// A dock: a low slab under its five places.
MeshData DockBaseMesh() {
  const glm::vec2 half(0.82f, 1.3f);
  const auto outline = RoundedRect(half, 0.3f, 8);
  MeshData mesh =
      SweepOutline(outline, {{0.04f, -0.1f}, {0.0f, -0.07f}, {0.0f, 0.0f}, {0.03f, 0.03f}}, 0);
  mesh.Append(Cap(Inset(outline, half, 0.3f, 0.03f, 8), glm::vec2(0.0f), 0.03f, true, 3, 0));
  return mesh;
}

// One place of a dock: a small round mark where a waiting plate's centre goes.
MeshData DockPlaceMesh() {
  return Lathe({{0.0f, 0.0f, 0},
                {0.15f, 0.0f, 0},
                {0.16f, 0.006f, 0},
                {0.15f, 0.012f, 0},
                {0.0f, 0.012f, 0}},
               kDockPlaceSegments);
}

// A padlock over a locked dock, standing up towards the camera (slot 0), and a dim sheet over
// the dock's places below it (slot 1): a locked dock reads as closed at a glance.
MeshData DockLockMesh() {
  const glm::vec2 half(0.34f, 0.12f);
  const auto outline = RoundedRect(half, 0.1f, 6);
  MeshData body = SweepOutline(outline, {{0.0f, -0.18f}, {0.0f, 0.2f}}, 0);
  body.Append(Cap(outline, glm::vec2(0.0f), 0.2f, true, 2, 0));
  body.Append(Cap(outline, glm::vec2(0.0f), -0.18f, false, 2, 0));
  std::vector<glm::vec3> shackle;
  shackle.emplace_back(0.2f, 0.15f, 0.0f);
  for (int i = 0; i <= 12; ++i) {
    const float a = kPi * static_cast<float>(i) / 12.0f;
    shackle.emplace_back(0.2f * std::cos(a), 0.25f + 0.2f * std::sin(a), 0.0f);
  }
  shackle.emplace_back(-0.2f, 0.15f, 0.0f);
  body.Append(Tube(shackle, 0.05f, 10, 0));
  body.Append(Sphere(0.055f, 6, 10, kMarkSlot), glm::vec3(0.0f, 0.03f, -0.12f));
  const glm::vec2 sheet(0.76f, 1.24f);
  const auto sheetOutline = RoundedRect(sheet, 0.26f, 8);
  body.Append(Cap(sheetOutline, glm::vec2(0.0f), -0.225f, true, 2, 1));
  return body;
}

// Whether the camera can see a face of normal `n` from some direction within `cone` of `axis`:
// only if the angle between them is below 90 degrees plus the cone.
bool SeenWithin(const glm::vec3& n, const glm::vec3& axis, float coneDegrees) {
  return glm::dot(n, axis) > -std::sin(glm::radians(coneDegrees));
}

// The cone a stand-in applies in, and the wider one its faces are chosen for: a perspective camera
// sees the parts of a piece from directions a few degrees apart.
constexpr float kUprightCone = 45.0f;
constexpr float kCoveredCone = 12.0f;
constexpr float kConeMargin = 5.0f;
// The board's camera looks down at 60 degrees towards +z (the scene's tuning): seen from a piece,
// it is up and towards -z.
const glm::vec3 kTowardsBoardCamera(0.0f, 0.8660254f, -0.5f);

// Standing upright under a camera above, a piece never shows the faces that look down.
MeshData UprightStandIn(const MeshData& full) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  return WithoutFaces(full, [&](const glm::vec3&, const glm::vec3& n) {
    return !SeenWithin(n, up, kUprightCone + kConeMargin);
  });
}

// A plate with another plate of its stack on it, under the board's camera: besides what looks
// away from the camera, the plate above hides all of its top but the band towards the camera that
// shows through the gap between the two (its rim and the outer slope of its well).
MeshData CoveredPlateStandIn(const MeshData& full) {
  return WithoutFaces(full, [&](const glm::vec3& c, const glm::vec3& n) {
    if (!SeenWithin(n, kTowardsBoardCamera, kCoveredCone + kConeMargin)) return true;
    if (c.y < 0.05f) return false;  // the wall, below the plate above
    const float r = glm::length(glm::vec2(c.x, c.z));
    return (c.z > 0.05f && r < 0.36f) || c.z > 0.25f;
  });
}

}  // namespace

std::vector<MeshLook> BuildGameMeshes() {
  std::vector<MeshLook> meshes;
  auto add = [&](const char* name, MeshData data, DissolveLook dissolve = DissolveLook::kCutAway) {
    MeshLook mesh;
    mesh.name = name;
    mesh.data = std::move(data);
    mesh.dissolve = dissolve;
    meshes.push_back(std::move(mesh));
    return meshes.size() - 1;
  };
  // A cheaper mesh drawn for `of` where it shows the same: another entry, named after it.
  auto standIn = [&](std::size_t of, const char* suffix, MeshData data, const glm::vec3& towards,
                     float cone, bool whenCovered) {
    const std::string name = meshes[of].name + suffix;
    const DissolveLook dissolve = meshes[of].dissolve;
    meshes[of].standIns.push_back({name, towards, std::cos(glm::radians(cone)), whenCovered});
    add(name.c_str(), std::move(data), dissolve);
  };
  auto upright = [&](std::size_t of) {
    standIn(of, "/upright", UprightStandIn(meshes[of].data), glm::vec3(0.0f, 1.0f, 0.0f),
            kUprightCone, false);
  };
  // A plate's shadow stays inside its recess: wider, it would show on the slopes between places.
  const std::size_t plate = add("plate", PlateMesh(), DissolveLook::kReveal);
  meshes[plate].shadowHalfSize = glm::vec2(kPlateRadius - 0.02f);
  meshes[plate].shadowCorner = kPlateRadius - 0.02f;
  meshes[plate].shadowStrength = 0.42f;
  meshes[plate].shadowBlur = 0.06f;
  // Stacked plates stand a step of 0.15 apart, exactly upright; one only just lifting off or
  // sliding away no longer covers the one below.
  meshes[plate].coverReach = 0.16f;
  meshes[plate].coverSlack = 0.01f;
  standIn(plate, "/covered", CoveredPlateStandIn(meshes[plate].data), kTowardsBoardCamera,
          kCoveredCone, true);
  upright(plate);
  const std::size_t tray = add("tray", TrayMesh());
  meshes[tray].shadowHalfSize = glm::vec2(1.05f);
  meshes[tray].shadowCorner = 0.32f;
  meshes[tray].shadowStrength = 0.3f;
  meshes[tray].shadowBlur = 0.16f;
  meshes[tray].receivesShadows = true;
  upright(tray);
  add("tray_shell", TrayShellMesh());
  add("tray_cover", TrayCoverMesh());
  const std::size_t rack = add("rack", RackMesh());
  meshes[rack].receivesShadows = true;
  upright(rack);
  add("twin_connector", TwinConnectorMesh());
  add("question_mark", QuestionMarkMesh(0.42f, 0.035f, 0));
  const std::size_t dockBase = add("dock_base", DockBaseMesh());
  meshes[dockBase].receivesShadows = true;
  upright(dockBase);
  const std::size_t dockPlace = add("dock_place", DockPlaceMesh());
  meshes[dockPlace].receivesShadows = true;
  upright(dockPlace);
  add("dock_lock", DockLockMesh());
  return meshes;
}

}  // namespace game::look
