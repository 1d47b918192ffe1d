#pragma once
// Pops an interface panel open with a scale animation and shrinks it away on close. While the
// panel is up, board input is off; hiding the panel (by its close animation or by any other code)
// turns it back on.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PanelAnimation : public engine::Component {
 public:
  // The panel's root, hidden when the close animation ends. Usually the object this component
  // sits on, so that its hidden step runs with it.
  engine::Ref<engine::GameObject> parentPanel;
  // The part of the panel that scales.
  engine::Ref<engine::Transform> panel;
  // Run in order when the open animation ends; may be empty.
  std::vector<std::function<void()>> onPanelOpenCallback;

  // The entry for the panel's own controls: snaps the panel to full size and shrinks it to
  // nothing over 0.3 s of real time (it runs with the game paused), then input comes back and
  // parentPanel is hidden.
  void ClosePanel();
  // From ClosePanel until the panel is hidden. Controls that start something (a new level, a
  // replay) ignore clicks then, so a second tap during the close cannot start it twice.
  bool isClosing() const { return isClosing_; }

 protected:
  // The open animation: closes the settings panel if another panel opens, blocks board input and
  // grows the panel to UIManager's panelScale over 0.3 s of game time.
  void OnEnable() override;
  // Input back on. Also stops this panel's animations, so a close animation cut short by another
  // hide cannot later switch input on under a panel that has opened since.
  void OnDisable() override;

 private:
  void InvokeOpenCallbacks();
  bool isClosing_ = false;
};

}  // namespace game
