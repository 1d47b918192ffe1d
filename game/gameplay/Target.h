#pragma once
// One order of the level: a rack asking for stackSize x matchQuantity plates of one colour.

#include <vector>

#include "engine/core/Component.h"
#include "game/content/ColorType.h"
#include "game/content/TargetData.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace game {

class SinglePlate;
class Slot;

class Target : public engine::Component {
 public:
  engine::Ref<engine::GameObject> trail;  // streak shown while the target leaves
  TargetData targetData;
  ColorType color = ColorType::NoColor;
  std::vector<engine::Ref<SinglePlate>> collectedPlates;  // landed plates, in landing order
  std::vector<engine::Ref<Slot>> slots;                   // filled in this order
  engine::Ref<engine::Renderer> rackRenderer;             // two material slots; slot 0 is tinted
  // The child of a place that marks it on the rack; SetMatchSize hides those of unused places.
  static constexpr const char* kSlotMarkName = "SlotMark";
  // Where SetMatchSize lays the places in use out along the rack (local x): centred on the rack's
  // bed, this far apart. A spacing of 0 leaves the places where they stand.
  float bedCentreX = 0.0f;
  float slotSpacing = 0.0f;

  void SetColor(ColorType newColor);
  // Keeps the places the level's targets take (hiding the others' marks) and centres them on the
  // rack, so that the plates stand on its bed whatever their number.
  void SetMatchSize();
  bool CheckSlotFull() const;
  void RemoveWithAnim();
  void RemoveSlots();
  // Plates this target takes: the level's stackSize x matchQuantity.
  static int PlatesPerTarget();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Co LoadSlots();
};

}  // namespace game
