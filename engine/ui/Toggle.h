#pragma once
// An on/off switch. Changing isOn tells the onValueChanged listeners the new value; setting it to
// the value it already has tells nobody.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable {
 public:
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
  }
  // For syncing the switch with stored state without running the listeners.
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  // Flips the switch.
  void Click() override {
    if (IsInteractable()) SetIsOn(!isOn_);
  }

 private:
  bool isOn_ = true;
};

}  // namespace engine
