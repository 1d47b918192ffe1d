#include "platform/headless/HeadlessGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/schedule/Scheduler.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "game/board/Plate.h"
#include "game/level/LevelManager.h"
#include "game/notifications/ResourceFolder.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/GameEvents.h"

namespace platform {

HeadlessGame::HeadlessGame(std::unique_ptr<game::GameContent> content, HeadlessOptions options)
    : content_(std::move(content)),
      store_(options.store ? options.store : &ownStore_),
      fps_(options.fps) {
  // A new run of the app: nothing of a previous game in this process carries over.
  game::GameEvents::ClearAllForTests();
  game::UserProgressModel::ResetForTests();
  engine::Services::Reset();
  engine::Storage::Install(store_);
  engine::Random::InitState(options.seed);
  engine::Screen::Set(options.screenWidth, options.screenHeight);
  Notification::Scripts::ResourceFolder::SetRoot(game::GameContent::DefaultAssetsDir());
  scene_ = std::make_unique<engine::Scene>();
  refs_ = game::BuildGameScene(*scene_, *content_);
}

HeadlessGame::~HeadlessGame() {
  scene_.reset();
  engine::Storage::Install(nullptr);
  game::GameEvents::ClearAllForTests();
  game::UserProgressModel::ResetForTests();
}

void HeadlessGame::Start() { Frame(); }

void HeadlessGame::Frame() {
  scene_->Step(1.0 / fps_);
  NoteBuild();
  if (frameObserver_) frameObserver_();
}

void HeadlessGame::Advance(double seconds) {
  const double dt = 1.0 / fps_;
  double remaining = seconds;
  while (remaining > 1e-9) {
    Frame();
    remaining -= dt;
  }
}

bool HeadlessGame::Busy() const {
  auto& scene = *scene_;
  return scene.GetSystem<engine::TweenManager>().RunningCount() > 0 ||
         scene.GetSystem<engine::Scheduler>().RunningCount() > 0;
}

bool HeadlessGame::Settle(double maxSeconds) {
  const double dt = 1.0 / fps_;
  for (double t = 0.0; t < maxSeconds; t += dt) {
    if (!Busy()) return true;
    Frame();
  }
  return !Busy();
}

void HeadlessGame::NoteBuild() {
  auto* manager = refs_.levelManager;
  if (!manager || !manager->levelInfo || manager->levelInfo.get() == lastInfo_) return;
  lastInfo_ = manager->levelInfo.get();
  builtStacks_ = manager->levelInfo->allPlates;
}

glm::vec2 HeadlessGame::ScreenPositionOf(const game::Plate& plate) const {
  glm::vec3 point = plate.transform()->position();
  if (plate.b_collider) point = plate.transform()->TransformPoint(plate.b_collider->center);
  glm::vec3 screen = refs_.camera->WorldToScreenPoint(point);
  return {screen.x, screen.y};
}

bool HeadlessGame::Tap(int index) {
  if (index < 0 || index >= static_cast<int>(builtStacks_.size()) || !builtStacks_[index])
    return false;
  glm::vec2 at = ScreenPositionOf(*builtStacks_[index]);
  Touch(0, at);
  Frame();
  Lift(0, at);
  Frame();
  return true;
}

bool HeadlessGame::Hit(int index) {
  if (index < 0 || index >= static_cast<int>(builtStacks_.size()) || !builtStacks_[index])
    return false;
  builtStacks_[index]->HitCallback();
  return true;
}

void HeadlessGame::Touch(int finger, glm::vec2 screen) {
  scene_->GetSystem<engine::InputSystem>().QueueTouch({finger, screen, engine::TouchPhase::Began});
}

void HeadlessGame::Lift(int finger, glm::vec2 screen) {
  scene_->GetSystem<engine::InputSystem>().QueueTouch({finger, screen, engine::TouchPhase::Ended});
}

}  // namespace platform
