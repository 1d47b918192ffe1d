#include "game/presentation/BoardFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/board/Plate.h"
#include "game/board/Tray.h"
#include "game/gameplay/Docks.h"
#include "game/ui/GameEvents.h"

namespace game {

BoardFraming* BoardFraming::instance = nullptr;

namespace {

// The racks' and docks' footprints as drawn (their meshes), in the local space of a rack's anchor
// and of a dock: x range, y range, z range.
struct Footprint {
  glm::vec3 min, max;
};
constexpr Footprint kRack{{-4.05f, -0.12f, -0.55f}, {-0.15f, 0.25f, 0.55f}};
// A dock's slab, its plates and, on a locked dock, the padlock above it.
constexpr Footprint kDock{{-0.82f, -0.1f, -1.3f}, {0.82f, 0.6f, 1.3f}};
// A tray is drawn within its own 2 x 2 square of the grid (the slab, and a mystery tray's cover,
// reach 0.99); its picking box reaches 0.1 further, so that a touch on the rim still finds it. The
// board is framed by what is drawn: on a board three trays deep the wider boxes alone would cost
// its stacks some 3 % of their spacing.
constexpr float kTrayHalfWidth = 1.0f;

std::vector<glm::vec3> Corners(const engine::Transform& frame, const Footprint& f) {
  std::vector<glm::vec3> out;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local((i & 1) ? f.max.x : f.min.x, (i & 2) ? f.max.y : f.min.y,
                          (i & 4) ? f.max.z : f.min.z);
    out.push_back(frame.TransformPoint(local));
  }
  return out;
}

struct ScreenSpan {
  float xMin = std::numeric_limits<float>::infinity();
  float xMax = -std::numeric_limits<float>::infinity();
  float yMin = std::numeric_limits<float>::infinity();
  float yMax = -std::numeric_limits<float>::infinity();
  void Add(glm::vec2 p) {
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  bool empty() const { return !(xMin <= xMax); }
  engine::Rect rect() const {
    if (empty()) return {};
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }
};

}  // namespace

float BoardFraming::PixelsPerReferencePixel() {
  return static_cast<float>(engine::Screen::height()) / kReferenceScreenHeight;
}

void BoardFraming::Awake() {
  instance = this;
  GameEvents::ActionStartGame.Subscribe(this, &BoardFraming::OnStartGame);
}

void BoardFraming::OnDestroy() {
  GameEvents::ActionStartGame.Unsubscribe(this, &BoardFraming::OnStartGame);
  if (instance == this) instance = nullptr;
}

std::vector<glm::vec3> BoardFraming::BoardCorners() const {
  std::vector<glm::vec3> out;
  if (!board) return out;
  for (engine::BoxCollider* collider :
       board->gameObject()->GetComponentsInChildren<engine::BoxCollider>()) {
    if (!collider->isQueryable()) continue;
    engine::OrientedBox box = collider->worldBox();
    if (collider->gameObject()->GetComponent<Tray>()) {
      if (collider->size.x > 0.0f) box.halfAxes[0] *= 2.0f * kTrayHalfWidth / collider->size.x;
      if (collider->size.z > 0.0f) box.halfAxes[2] *= 2.0f * kTrayHalfWidth / collider->size.z;
    }
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
      out.push_back(box.center + box.halfAxes * sign);
    }
  }
  return out;
}

engine::Rect BoardFraming::RacksScreenBounds() const {
  ScreenSpan span;
  if (!mainCamera) return {};
  for (const auto& anchor : {rackAnchor1, rackAnchor2}) {
    if (!anchor) continue;
    for (const glm::vec3& p : Corners(*anchor, kRack))
      span.Add(glm::vec2(mainCamera->WorldToScreenPoint(p)));
  }
  return span.rect();
}

engine::Rect BoardFraming::DocksScreenBounds() const {
  ScreenSpan span;
  if (!mainCamera || !docks) return {};
  for (engine::Transform* child : docks->children()) {
    if (!child->gameObject()->GetComponent<Docks>()) continue;
    for (const glm::vec3& p : Corners(*child, kDock))
      span.Add(glm::vec2(mainCamera->WorldToScreenPoint(p)));
  }
  return span.rect();
}

engine::Rect BoardFraming::PlayArea() const {
  const engine::Rect safe = engine::Screen::safeArea();
  float top = safe.yMax();
  float bottom = safe.yMin();
  const engine::Rect racks = RacksScreenBounds();
  if (racks.width > 0.0f) top = std::min(top, racks.yMin());
  const engine::Rect docksOnScreen = DocksScreenBounds();
  if (docksOnScreen.width > 0.0f) bottom = std::max(bottom, docksOnScreen.yMax());
  return {safe.xMin(), bottom, safe.width, std::max(0.0f, top - bottom)};
}

engine::Rect BoardFraming::BoardScreenBounds() const {
  ScreenSpan span;
  if (mainCamera) {
    for (const glm::vec3& p : BoardCorners())
      span.Add(glm::vec2(mainCamera->WorldToScreenPoint(p)));
  }
  return span.rect();
}

float BoardFraming::ClosestStackSpacing() const {
  if (!board || !mainCamera) return 0.0f;
  // Stacks of one layer stand at one height; a stack right above a covered one is not its
  // neighbour on the grid.
  std::map<long, std::vector<glm::vec2>> layers;
  for (Plate* stack : board->gameObject()->GetComponentsInChildren<Plate>()) {
    if (stack->isClicked) continue;
    const glm::vec3 at = stack->transform()->position();
    layers[std::lround(at.y * 100.0f)].push_back(glm::vec2(mainCamera->WorldToScreenPoint(at)));
  }
  float closest = std::numeric_limits<float>::infinity();
  for (const auto& [height, points] : layers) {
    for (std::size_t i = 0; i < points.size(); ++i)
      for (std::size_t j = i + 1; j < points.size(); ++j)
        closest = std::min(closest, glm::distance(points[i], points[j]));
  }
  return std::isfinite(closest) ? closest : 0.0f;
}

void BoardFraming::Unframe() {
  if (!framed_) return;
  framed_ = false;
  zoom_ = 1.0f;
  if (mainCamera) {
    engine::Transform* camera = mainCamera->transform();
    camera->SetPosition(camera_.position);
    camera->SetRotation(camera_.rotation);
    mainCamera->orthographicSize = orthographicSize_;
  }
  for (auto [root, pose] :
       {std::make_pair(docks.get(), &docks_), std::make_pair(targets.get(), &targets_)}) {
    if (!root) continue;
    root->SetPosition(pose->position);
    root->SetRotation(pose->rotation);
    root->SetLocalScale(pose->scale);
  }
}

float BoardFraming::TallScreenShift() const {
  const engine::Rect safe = engine::Screen::safeArea();
  const float extra = safe.height - safe.width / kReferenceAspect;
  return extra > 0.0f ? tallScreenShare * extra : 0.0f;
}

void BoardFraming::FrameBoard() {
  Unframe();
  if (!mainCamera || !mainCamera->orthographic) return;
  engine::Transform* camera = mainCamera->transform();
  const glm::quat r0 = camera->rotation();
  const glm::vec3 c0 = camera->position();
  const float s0 = mainCamera->orthographicSize;
  camera_ = {c0, r0, glm::vec3(1.0f)};
  orthographicSize_ = s0;
  for (auto [root, pose] :
       {std::make_pair(docks.get(), &docks_), std::make_pair(targets.get(), &targets_)}) {
    if (root) *pose = {root->position(), root->rotation(), root->localScale()};
  }
  framed_ = true;

  // On a screen taller than the reference the racks rise and the docks sink, along the screen's
  // vertical (a move along the camera's up axis is one on the screen alone): the same for every
  // level, so they keep their places from one level to the next.
  const float lift = TallScreenShift() * 2.0f * s0 / static_cast<float>(engine::Screen::height());
  const glm::vec3 up0 = r0 * glm::vec3(0.0f, 1.0f, 0.0f);
  if (targets) targets->SetPosition(targets_.position + lift * up0);
  if (docks) docks->SetPosition(docks_.position - lift * up0);

  if (!board) return;
  const std::vector<glm::vec3> corners = BoardCorners();
  if (corners.empty()) return;
  const float px = PixelsPerReferencePixel();
  engine::Rect play = PlayArea();
  play = {play.x + margin * px, play.y + margin * px, play.width - 2.0f * margin * px,
          play.height - 2.0f * margin * px};
  if (play.width <= 0.0f || play.height <= 0.0f) return;

  const glm::vec3 forward0 = r0 * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right0 = r0 * glm::vec3(1.0f, 0.0f, 0.0f);
  const float pitch0 = glm::degrees(std::asin(std::clamp(-forward0.y, -1.0f, 1.0f)));

  // The steepness and zoom: the base look down where the board's rows stand far enough apart,
  // else the least steeper look that makes them, else the one that comes closest.
  struct Fit {
    glm::quat rotation;
    float pixelsPerUnit = 0.0f;
    float spacing = -1.0f;
    float pitch = 0.0f;
  } best;
  std::vector<float> pitches;
  for (float pitch = pitch0; pitch < maxPitch; pitch += 1.0f) pitches.push_back(pitch);
  pitches.push_back(std::max(pitch0, maxPitch));
  for (float pitch : pitches) {
    Fit fit;
    fit.pitch = pitch;
    fit.rotation = glm::angleAxis(glm::radians(pitch - pitch0), right0) * r0;
    const glm::quat toView = glm::inverse(fit.rotation);
    ScreenSpan span;
    for (const glm::vec3& p : corners) span.Add(glm::vec2(toView * p));
    const float w = std::max(span.xMax - span.xMin, 1e-3f);
    const float h = std::max(span.yMax - span.yMin, 1e-3f);
    fit.pixelsPerUnit = std::min({play.width / w, play.height / h, maxStackSpacing * px});
    // The grid's two directions on the board (world x and z), as seen on screen.
    const float across = glm::length(glm::vec2(toView * glm::vec3(1.0f, 0.0f, 0.0f)));
    const float along = glm::length(glm::vec2(toView * glm::vec3(0.0f, 0.0f, 1.0f)));
    fit.spacing = fit.pixelsPerUnit * std::min(across, along);
    if (fit.spacing > best.spacing + 1e-3f) best = fit;
    if (fit.spacing >= minStackSpacing * px) {
      best = fit;
      break;
    }
  }
  const Fit& fit = best;

  // The camera: the board's centre drawn at the play area's centre, as far from the board along
  // the view as in the base view.
  const glm::quat toView = glm::inverse(fit.rotation);
  ScreenSpan span;
  float zMin = std::numeric_limits<float>::infinity(), zMax = -zMin;
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : corners) {
    const glm::vec3 v = toView * p;
    span.Add(glm::vec2(v));
    zMin = std::min(zMin, v.z);
    zMax = std::max(zMax, v.z);
    centre += p;
  }
  centre /= static_cast<float>(corners.size());
  const float depth = glm::dot(centre - c0, forward0);
  const glm::vec2 screenCentre(static_cast<float>(engine::Screen::width()) * 0.5f,
                               static_cast<float>(engine::Screen::height()) * 0.5f);
  const glm::vec2 offset = (play.center() - screenCentre) / fit.pixelsPerUnit;
  const glm::vec3 cameraInView(0.5f * (span.xMin + span.xMax) - offset.x,
                               0.5f * (span.yMin + span.yMax) - offset.y,
                               0.5f * (zMin + zMax) - depth);
  const glm::vec3 c1 = fit.rotation * cameraInView;
  const float s1 = static_cast<float>(engine::Screen::height()) * 0.5f / fit.pixelsPerUnit;

  zoom_ = s0 / s1;
  pitch_ = fit.pitch;
  camera->SetPosition(c1);
  camera->SetRotation(fit.rotation);
  mainCamera->orthographicSize = s1;

  // The racks and docks follow the camera, so they are drawn exactly where the base view (and the
  // tall screen's shift) put them.
  const float k = s1 / s0;
  const glm::quat turn = fit.rotation * glm::inverse(r0);
  for (auto [root, pose] :
       {std::make_pair(docks.get(), &docks_), std::make_pair(targets.get(), &targets_)}) {
    if (!root) continue;
    root->SetPosition(c1 + k * (turn * (root->position() - c0)));
    root->SetRotation(turn * pose->rotation);
    root->SetLocalScale(k * pose->scale);
  }
}

}  // namespace game
