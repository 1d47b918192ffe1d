#pragma once
// A board piece with four places, each holding at most one stack. Places 0 and 3 lie on one
// diagonal, 1 and 2 on the other.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/content/TrayData.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine

namespace game {

class Plate;

class Tray : public engine::Component {
 public:
  // A tray is drawn this far below its centre.
  static constexpr float kUnderside = 0.1f;
  // The lid's shell as drawn, from the lid's own height: its foot on the tray and the top of the
  // "?" on it.
  static constexpr float kLidFoot = -0.86f;
  static constexpr float kLidTop = 0.22f;
  // A plate is drawn this tall above its own origin.
  static constexpr float kPlateTop = 0.12f;

  TrayData trayData;
  engine::Ref<engine::GameObject> mysteryParticle;
  engine::Ref<engine::Renderer> trayRenderer;
  engine::Ref<engine::Renderer> coverRenderer;
  bool isMystery = false;
  std::vector<engine::Ref<engine::Transform>> slots;  // the four places
  bool isFull = false;
  engine::Ref<engine::GameObject> tray_base;
  std::shared_ptr<engine::Material> grayMaterial;
  std::shared_ptr<engine::Material> mysteryMaterial;
  std::shared_ptr<engine::Material> originalMaterial;
  std::vector<engine::Ref<Plate>> plates;  // the stacks still standing in the tray
  bool isGray = false;
  engine::Ref<engine::GameObject> mysteryLid;
  int id = -1;
  engine::Ref<engine::Renderer> meshRenderer;

  void EnableGrayColor();
  void DisableGrayColor();
  void EnableMysteryColor();
  void DisableMysteryColor();
  void MysteryDissolve(std::function<void()> callBack);
  void RemoveMysteryItems();
  void CheckForMysteryPlates(Plate* removedPlate);
  // A tray of the layer above stands over part of this one, its underside `ceiling` above this
  // tray's centre: the lid of a closed tray is drawn lower, from its foot up, so that it keeps
  // under that tray instead of showing through between its stacks. It stays over the tray's own
  // stacks all the same (they must not show), so where they reach higher it stops just above
  // them. Nothing when it fits already.
  void FitLidUnder(float ceiling);
  void ShowTrayBase();
  void HideTrayBase();
  void MaterialColor(const engine::Color& color);

  engine::Co MysteryDissolveTray(float from, float to, float time, std::function<void()> callBack);
  engine::Co MysteryDissolveCover(float from, float to, float time);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
