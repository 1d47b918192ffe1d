#pragma once
// One stack of plates standing in a place of a tray. The stack's own object carries this
// component, the pick collider and the bottom plate; the plates above are its children.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "game/content/PlateInfo.h"

namespace engine {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class SinglePlate;
class Tray;

class Plate : public engine::Component {
 public:
  engine::Ref<engine::GameObject> dissolveParticle;   // shown when a hidden stack is revealed
  PlateInfo plateInfo;                                // set by the level build before InitProperties
  engine::Ref<engine::Transform> yOffsetTransform;    // its local position is the step between plates
  engine::ObjectTemplate stackingPlatePrefab;         // every plate above the bottom one
  bool isMystery = false;
  engine::Ref<engine::BoxCollider> b_collider;        // on "PlateLayer", sized for one plate
  engine::Ref<Tray> parentTray;
  int traySlotIdx = 0;
  std::vector<engine::Ref<engine::GameObject>> stackPlates;  // plates above the bottom one
  engine::Color darkColor{0.0f};
  engine::Color lightColor{0.0f};
  bool isGray = false;
  std::vector<engine::Ref<SinglePlate>> singlePlates;  // bottom first
  bool isClicked = false;
  bool isTrayMystery = false;                          // template value only
  bool isTwin = false;
  engine::Ref<Plate> twin;
  engine::Ref<engine::GameObject> twinConnector;
  engine::Ref<engine::Transform> twinConnectorParent;
  std::array<std::shared_ptr<engine::Material>, 2> originalMaterial;
  std::shared_ptr<engine::Material> mysteryMaterial;
  ColorType colorInfo = ColorType::NoColor;
  engine::Ref<SinglePlate> singlePlateThis;

  // Building.
  void InitProperties();
  void SetColor();
  void StackPlates();

  // A tap that reached this stack (or its twin partner playing it).
  void HitCallback();

  // Gray state.
  void EnableGrayLayer();
  void DisableGrayLayer();
  void SetGray();
  void RevertToOriginalColor();

  // Mystery and twins.
  void EnableMysteryLayer();
  void SetMysteryMat();
  void DisableMysteryLayer();
  void RemoveMysteryMat();
  void RemoveAfterMysteryReset();
  void SetTwinPlate(Plate* partner);
  void CheckTwin();
  void RemoveTwinConnector();

  // Painting a plate: fresh copies of its two current materials, slot 1 light, slot 0 dark.
  static void PaintPlate(SinglePlate& plate, const engine::Color& light, const engine::Color& dark);
  static engine::Color GrayOf(const engine::Color& c);
  // Equal when the squared channel differences sum to less than 9.99999944e-11.
  static bool ColorsEqual(const engine::Color& a, const engine::Color& b);

 protected:
  void OnDestroy() override;
};

}  // namespace game
