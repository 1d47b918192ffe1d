#pragma once
// A waiting row: places holding plates of one colour at a time. Its places are the children of
// the dock's object except the last one (the label or lock sign).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/content/ColorType.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SingleDockSlot;
class SinglePlate;

class Docks : public engine::Component {
 public:
  bool isEmpty = true;
  std::vector<engine::Ref<SingleDockSlot>> singleDockSlots;
  ColorType color = ColorType::NoColor;
  bool isLocked = false;
  engine::Ref<engine::GameObject> lockObject;
  engine::Ref<engine::Text> lockText;

  // Puts the plate in the free place with the highest index and starts its flight.
  void AddSinglePlateToDock(SinglePlate* singlePlate, int serial, int stackSize);
  bool CheckDockFull() const;
  void CheckStatus();
  int GetAllSingleDockSlotFilled() const;
  void AddPlatesFromDock(Docks* otherDock);
  void EmptyDock();
  void ResetDockReferences();
  void ShowLock(int level);
  void HideLock();

 protected:
  void Start() override;
};

}  // namespace game
