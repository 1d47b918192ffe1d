#pragma once
// The scene's animation layer: the four plate flights, the landing effects, the dock alert,
// bringing the next targets into view and the visual reset of the board.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/content/ColorType.h"
#include "game/content/VFX.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Docks;
class Plate;
class SingleDockSlot;
class SinglePlate;
class Target;

class VisualLayer : public engine::Component {
 public:
  static VisualLayer* instance;

  engine::Ref<engine::SpriteRenderer> dockAlert;
  bool canShowAlert = false;
  engine::ObjectTemplate targetFill;
  engine::ObjectTemplate plateFill;
  engine::ObjectTemplate trayDestroySmoke;
  engine::ObjectTemplate dockSmoke;

  // Flights.
  void MovePlateToSlot(SinglePlate* plate, int serial, int stackSize, engine::Transform* slot,
                       Target* target);
  void MovePlateToSlotFromDock(SinglePlate* plate, int serial, int stackSize,
                               engine::Transform* slot, Target* target, SingleDockSlot* dockSlot);
  void MovePlateToDock(SinglePlate* plate, int serial, int stackSize, SingleDockSlot* dockRef,
                       Docks* dockParent, int _dockNumber);
  void SortDockPlates(SinglePlate* plate, int serial, engine::Transform* dock,
                      SingleDockSlot* oldSlot);

  // Effects and alert.
  void ShowVFX(glm::vec3 position, engine::Transform* parent, float delay, VFX vfx,
               ColorType colorType);
  void ShowVFXTargetFill(glm::vec3 position, engine::Transform* parent, float delay);
  void ShowVFXPlateFill(glm::vec3 position, engine::Transform* parent, float delay,
                        ColorType colorType);
  void ShowVFXTrayDestroySmoke(glm::vec3 position, engine::Transform* parent, float delay);
  void ShowVFXDockSmoke(glm::vec3 position, engine::Transform* parent, float delay,
                        ColorType colorType);
  void ShowAlert();
  void ShowAlertObject(int slotNo);
  void HideAlert();

  void RemoveTarget(Target* target);
  // Destroys every plate of the level being cleared: the current target's, the stacks, the queued
  // targets, the docks' (those on their way out of a dock included) and, through the level manager,
  // the trays. The lists are left to the caller to empty.
  void VisualReset(Target* currentTarget, const std::vector<engine::Ref<Plate>>& platesInLevel,
                   const std::vector<engine::Ref<Target>>& allTargets,
                   const std::vector<engine::Ref<SinglePlate>>& platesInDocks);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Co DelayedCall(engine::Ref<SingleDockSlot> dockSlot, float dt);
  engine::Co HideAlertWithDelay();
  void DestroyPlatesOnDockPlaces();
  engine::Co DelayedEffect(VFX vfx, glm::vec3 position, engine::Ref<engine::Transform> parent,
                           float delay, ColorType colorType);
};

}  // namespace game
