#pragma once
// A push button: a click runs its onClick listeners, in the order they were added.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  UIEvent<> onClick;

  void Click() override {
    if (IsInteractable()) onClick.Invoke();
  }
};

}  // namespace engine
