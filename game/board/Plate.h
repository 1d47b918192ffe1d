#pragma once
// One stack of plates standing in a place of a tray. The stack's own object carries this
// component, the pick collider and the bottom plate; the plates above are its children.

#include <array>
#include <glm/glm.hpp>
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
  engine::Ref<engine::GameObject> dissolveParticle;  // shown when a hidden stack is revealed
  PlateInfo plateInfo;                               // set by the level build before InitProperties
  engine::Ref<engine::Transform> yOffsetTransform;  // its local position is the step between plates
  engine::ObjectTemplate stackingPlatePrefab;       // every plate above the bottom one
  bool isMystery = false;
  engine::Ref<engine::BoxCollider> b_collider;  // on "PlateLayer", sized for one plate
  engine::Ref<Tray> parentTray;
  int traySlotIdx = 0;
  std::vector<engine::Ref<engine::GameObject>> stackPlates;  // plates above the bottom one
  engine::Color darkColor{0.0f};
  engine::Color lightColor{0.0f};
  bool isGray = false;
  std::vector<engine::Ref<SinglePlate>> singlePlates;  // bottom first
  bool isClicked = false;
  bool isTrayMystery = false;  // template value only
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

  // A tap that reached this stack (or its twin partner playing it). Refused silently when the game
  // is over, the stack is hidden, gray (a twin only when its partner is gray too), already played
  // or under a mystery tray; otherwise the plates are placed and the tap sound plays. Without a
  // gameplay controller in the scene nothing can be decided, and the tap is refused.
  void HitCallback();
  // Whether a tap here would play the stack, the game's own state aside: HitCallback takes it, the
  // stack is shown, and no closed mystery tray's lid covers it. The no-move-left rule of
  // CoreGameplay looks only at such stacks.
  bool IsPlayable() const;

  // The stack has been played whole: it leaves its tray and the level's list (the success half of
  // a tap, in order: collider off, tray not full, neighbours revealed while the stack is still in
  // the tray's list, out of the tray's list and the level's, upper plates left at the tray place
  // so they no longer ride on the bottom plate, an emptied tray removed).
  void LeaveTray();

  // After a placement that stopped part-way: splits off the plates the rules have already sent
  // (SinglePlate::isSent) and answers the stack that still stands on the board.
  //   - Nothing sent: nothing changes; answers this stack.
  //   - Some sent: placement goes bottom first, so the bottom plate, which is this stack's own
  //     object with this component and the pick collider, is among them and is flying away. The
  //     unsent plates are moved off it to the tray place (world transform kept) and the lowest of
  //     them becomes a new stack: it gets a Plate and a pick collider sized for the plates left,
  //     and takes this stack's entry in the tray's and the level's lists (and the snapshot's object
  //     list, so a refresh reads it), its twin link (the partner points at it) and its twin
  //     connector. This component stays on the flying plate as a played stack (isClicked set,
  //     collider off) holding only the sent plates. Answers the new stack, which a later tap plays
  //     like any other, sending only the plates it holds.
  //   - All sent (the rules send the top plate and then end the level): the stack has left the
  //     board as a played stack and is dropped from the tray's and the level's lists; no
  //     neighbour is revealed and no tray removed, as the level is over. Answers nullptr.
  Plate* DetachSentPlates();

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

 private:
  SinglePlate* BottomPlate() const;
  // HitCallback's refusals: gray (a twin only when its partner is gray too), a hidden mystery,
  // in a closed mystery tray (however far the stack rises above the lid), or played already.
  bool RefusesTap() const;
  // The place of the stack's tray it stands in, even when its own object has already been moved
  // by a flight into a dock.
  engine::Transform* TrayPlace() const;
  // Upper plates still children of this object are moved to the tray place (world kept).
  void ReleaseRidingPlates(engine::Transform* place);
  void PaintAll(const engine::Color& light, const engine::Color& dark);
  void PlayTapSound();
  Plate* HandOver(const std::vector<engine::Ref<SinglePlate>>& unsent, engine::Transform* place);
  void ReplaceInLists(Plate* by);

  // The template's pick collider, sized for one plate, before InitProperties scaled it.
  glm::vec3 oneCenter_{0.0f};
  glm::vec3 oneSize_{0.0f};
  engine::Ref<engine::Transform> placeAtTap_;  // the stack's parent when the last tap began
};

}  // namespace game
