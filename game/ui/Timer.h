#pragma once
// A countdown widget: counts whole seconds down in real time (whatever the game's time scale),
// shows the remaining time as "MM:SS" in a label and a fill bar that is full while a countdown is
// set, and reports through four optional callbacks. Configured fluently:
//
//   timer->SetDuration(30).OnChange([](int left) { ... }).OnEnd([] { ... }).Begin();
//
// SetDuration drops every callback attached before it, so attach them afterwards.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Timer : public engine::Component {
 public:
  engine::Ref<engine::Image> uiFillImage;  // the fill bar
  engine::Ref<engine::Text> uiText;        // the remaining time

  // The duration last set, in seconds.
  std::int32_t Duration() const { return duration_; }
  // Counting is suspended (the countdown keeps its rhythm but counts nothing).
  bool IsPaused() const { return isPaused_; }

  // Clears the widget (callbacks included), then sets `seconds` to count, shows them and fills the
  // bar. Does not start counting.
  Timer& SetDuration(int seconds);

  // Each replaces the one callback of its kind.
  Timer& OnBegin(std::function<void()> action);
  Timer& OnChange(std::function<void(int)> action);  // the remaining seconds, N down to 1
  Timer& OnEnd(std::function<void()> action);
  Timer& OnPause(std::function<void(bool)> action);

  // Calls the begin callback, then (re)starts counting from the seconds still left: the first
  // second is counted at once. Calling it during a countdown restarts the one-second rhythm
  // without restoring the full duration.
  void Begin();
  void SetPaused(bool paused);
  // Calls the end callback and clears the widget. A running countdown then finds nothing left to
  // count at its next step and ends quietly.
  void End();

  // "{minutes}:{seconds}", each at least two digits: 75 -> "01:15", 6000 -> "100:00".
  static std::string TimeText(int seconds);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ResetTimer();
  void UpdateUI(int seconds);
  engine::Co UpdateTimer();
  void SetFill(float amount);
  void CallEnd();

  std::int32_t duration_ = 0;
  bool isPaused_ = false;
  std::int32_t remainingDuration = 0;
  std::function<void()> onTimerBeginAction;
  std::function<void(int)> onTimerChangeAction;
  std::function<void()> onTimerEndAction;
  std::function<void(bool)> onTimerPauseAction;
  engine::CoroutineHandle countdown_;
};

}  // namespace game
