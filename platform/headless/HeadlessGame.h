#pragma once
// The game without a window: the real scene on a fixed-step clock, driven by scripted touches and
// direct hits, with a key-value store and the recording services. The simulator, the level tool
// and the tests all play through it.
//
// One HeadlessGame at a time: constructing one gives the process a fresh start (event hub,
// progress record, services, installed store, global random seed), as a new run of the app would.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/scene/GameContent.h"
#include "game/scene/GameScene.h"

namespace game {
class Plate;
class LevelInfo;
}  // namespace game

namespace platform {

struct HeadlessOptions {
  engine::KeyValueStore* store = nullptr;  // not owned; nullptr: a fresh memory store
  std::uint64_t seed = 1;                  // the engine's global random generator
  int fps = 60;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

class HeadlessGame {
 public:
  HeadlessGame(std::unique_ptr<game::GameContent> content, HeadlessOptions options = {});
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Runs the first frame: every start hook, and with it the first level build.
  void Start();
  void Frame();
  void Advance(double seconds);
  // Advances until no tween runs and no delayed sequence is pending, at most `maxSeconds`.
  // Answers whether it came to rest.
  bool Settle(double maxSeconds = 60.0);
  bool Busy() const;

  // A touch at the screen position of built stack `index` (its collider's centre), and the lift
  // one frame later, through the real picking. False when there is no such stack.
  bool Tap(int index);
  // That stack's HitCallback, as a tap that reached it. False when there is no such stack.
  bool Hit(int index);
  void Touch(int finger, glm::vec2 screen);
  void Lift(int finger, glm::vec2 screen);

  // The stacks of the level as built (entry i of allPlates at build time); empty Refs for stacks
  // destroyed since. Updated whenever a new level has been built.
  const std::vector<engine::Ref<game::Plate>>& builtStacks() const { return builtStacks_; }
  glm::vec2 ScreenPositionOf(const game::Plate& plate) const;

  engine::Scene& scene() { return *scene_; }
  game::GameSceneRefs& refs() { return refs_; }
  game::GameContent& content() { return *content_; }
  engine::KeyValueStore& store() { return *store_; }
  double frameInterval() const { return 1.0 / fps_; }

 private:
  void NoteBuild();

  std::unique_ptr<game::GameContent> content_;
  engine::MemoryKeyValueStore ownStore_;
  engine::KeyValueStore* store_;
  int fps_;
  std::unique_ptr<engine::Scene> scene_;
  game::GameSceneRefs refs_;
  const game::LevelInfo* lastInfo_ = nullptr;
  std::vector<engine::Ref<game::Plate>> builtStacks_;
};

}  // namespace platform
