#pragma once
// What the interface tests share: a trace of sounds and hub events in the order they happened, and
// short ways to the panels of the real scene.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/input/InputManager.h"
#include "game/presentation/PanelAnimation.h"
#include "game/ui/GameEvents.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameFixture.h"

namespace ui_testing {

// Records "sound:<clip>" for every one-shot and the name of every fired event. Install it after
// the fixture is built (building one clears the hub's observer).
class Trace {
 public:
  Trace() {
    listener_ = engine::AudioSource::AddListener(
        [this](const engine::AudioSource&, const engine::AudioEvent& e) {
          if (e.kind == engine::AudioEvent::Kind::PlayOneShot) entries.push_back("sound:" + e.clip);
        });
    game::GameEvents::SetFireObserver(
        [this](std::string_view name, std::optional<bool>) { entries.emplace_back(name); });
  }
  ~Trace() {
    engine::AudioSource::RemoveListener(listener_);
    game::GameEvents::SetFireObserver({});
  }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  int Count(const std::string& entry) const {
    int n = 0;
    for (auto& e : entries) n += e == entry;
    return n;
  }
  // Index of the first `entry` at or after `from`; -1 when there is none.
  int Find(const std::string& entry, int from = 0) const {
    for (int i = from; i < static_cast<int>(entries.size()); ++i) {
      if (entries[static_cast<std::size_t>(i)] == entry) return i;
    }
    return -1;
  }
  void Clear() { entries.clear(); }

  std::vector<std::string> entries;

 private:
  int listener_ = 0;
};

inline game::UIManager& Ui() { return *game::UIManager::instance; }
inline game::InputManager& InputMgr() { return *game::InputManager::instance; }

inline engine::GameObject& Window(engine::GameObject& panel) {
  return *panel.GetComponent<game::PanelAnimation>()->panel->gameObject();
}
inline glm::vec3 WindowScale(engine::GameObject& panel) {
  return Window(panel).transform().localScale();
}

inline void PressBack(testing_support::GameFixture& f) {
  engine::Input::System().QueueKeyDown(engine::Key::Escape);
  f.Frame();
}

// Board input as the panels leave it: true when taps reach the stacks.
inline bool BoardInputOn() { return InputMgr().isClickEnable && !InputMgr().isUIEnable; }

// A one-tray level: stacks of the given colours (ColorType values) in places 0.., targets by name.
inline std::string OneTrayLevel(const std::string& name, const std::vector<int>& colors,
                                const std::vector<std::string>& targets, int stackSize = 3) {
  std::vector<testing_support::GameFixture::StackSpec> stacks;
  for (int c : colors) stacks.push_back({c});
  return testing_support::GameFixture::LevelJson(name, stackSize, 1, {{0, 0, 0}}, stacks, targets);
}

}  // namespace ui_testing
