#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/presentation/VisualLayer.h"

namespace game {

VisualLayer* VisualLayer::instance = nullptr;

void VisualLayer::MovePlateToSlot(SinglePlate* plate, int serial, int stackSize, engine::Transform* slot, Target* target) {}
void VisualLayer::MovePlateToSlotFromDock(SinglePlate* plate, int serial, int stackSize, engine::Transform* slot,
                               Target* target, SingleDockSlot* dockSlot) {}
void VisualLayer::MovePlateToDock(SinglePlate* plate, int serial, int stackSize, SingleDockSlot* dockRef, Docks* dockParent,
                       int _dockNumber) {}
void VisualLayer::SortDockPlates(SinglePlate* plate, int serial, engine::Transform* dock, SingleDockSlot* oldSlot) {}
void VisualLayer::ShowVFX(glm::vec3 position, engine::Transform* parent, float delay, VFX vfx, ColorType colorType) {}
void VisualLayer::ShowVFXTargetFill(glm::vec3 position, engine::Transform* parent, float delay) {}
void VisualLayer::ShowVFXPlateFill(glm::vec3 position, engine::Transform* parent, float delay, ColorType colorType) {}
void VisualLayer::ShowVFXTrayDestroySmoke(glm::vec3 position, engine::Transform* parent, float delay) {}
void VisualLayer::ShowVFXDockSmoke(glm::vec3 position, engine::Transform* parent, float delay, ColorType colorType) {}
void VisualLayer::ShowAlert() {}
void VisualLayer::ShowAlertObject(int slotNo) {}
void VisualLayer::HideAlert() {}
void VisualLayer::RemoveTarget(Target* target) {}
void VisualLayer::VisualReset(Target* currentTarget, const std::vector<engine::Ref<Plate>>& platesInLevel,
                   const std::vector<engine::Ref<Target>>& allTargets,
                   const std::vector<engine::Ref<SinglePlate>>& platesInDocks) {}
void VisualLayer::Awake() { instance = this; }
void VisualLayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}
engine::Co VisualLayer::DelayedCall(engine::Ref<SingleDockSlot> dockSlot, float dt) { co_return; }
engine::Co VisualLayer::HideAlertWithDelay() { co_return; }
engine::Co VisualLayer::DelayedEffect(VFX vfx, glm::vec3 position, engine::Ref<engine::Transform> parent, float delay,
                           ColorType colorType) { co_return; }

}  // namespace game
