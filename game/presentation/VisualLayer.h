#pragma once
// The scene's animation layer: the four plate flights, the landing effects, the dock alert,
// bringing the next targets into view and the visual reset of the board.

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/content/ColorType.h"
#include "game/content/VFX.h"

namespace engine {
class GameObject;
class Material;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Docks;
class Plate;
class SingleDockSlot;
class SinglePlate;
class Target;
class Tray;

class VisualLayer : public engine::Component {
 public:
  static VisualLayer* instance;

  engine::Ref<engine::SpriteRenderer> dockAlert;
  bool canShowAlert = false;
  engine::ObjectTemplate targetFill;
  engine::ObjectTemplate plateFill;
  engine::ObjectTemplate trayDestroySmoke;
  engine::ObjectTemplate dockSmoke;
  // The reserve's own look: the last unlocked dock (a stack whose top plate must end there loses
  // the level) wears it from the level's start, a slab and places of a warning colour and a mark
  // made from this template under it.
  std::shared_ptr<engine::Material> reserveDockLook;
  std::shared_ptr<engine::Material> reservePlaceLook;
  engine::ObjectTemplate reserveMark;
  static constexpr const char* kReserveMarkName = "ReserveMark";
  // On every level start: the reserve takes its look, the other docks their own.
  void MarkReserveDock();
  // A refused tap's answer: the stack shakes side to side for a quarter of a second and comes
  // back to its place. Silent. A stack already shaking is left to finish.
  void NudgeStack(engine::Transform* stack);
  bool IsNudging(const engine::Transform* stack) const;
  // When tray `index` starts to shrink away: the stacks it alone covered (among the trays the
  // gray check will look at after it) show their colours at once, so they do not look covered
  // after the tray has gone. Only their look: they become playable at the check, as before.
  void ShowUncoveredStacks(Tray* vanishing, int index);
  static constexpr float kNudgeDistance = 0.09f;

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
  std::map<engine::GameObject*, std::shared_ptr<engine::Material>> ordinaryDockLooks_;
  std::vector<engine::Ref<engine::Transform>> nudging_;
  engine::Co DelayedCall(engine::Ref<SingleDockSlot> dockSlot, float dt);
  engine::Co HideAlertWithDelay();
  void DestroyPlatesOnDockPlaces();
  engine::Co DelayedEffect(VFX vfx, glm::vec3 position, engine::Ref<engine::Transform> parent,
                           float delay, ColorType colorType);
};

}  // namespace game
