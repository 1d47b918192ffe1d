#pragma once
// One plate of a stack: the unit that flies to a target or a dock and is counted there.

#include <array>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/content/ColorType.h"

namespace engine {
class MeshRenderer;
class TrailRenderer;
class GameObject;
}  // namespace engine

namespace game {

class SinglePlate : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;  // two material slots: dark, light
  engine::Ref<engine::TrailRenderer> trail;        // removed when the plate lands on a target
  ColorType color = ColorType::NoColor;
  // Set by the gameplay controller once it has given this plate a target slot or a dock place, so
  // that a stack tapped again after a part-way placement does not send it twice.
  bool isSent = false;
  engine::Ref<engine::GameObject> questionMark;  // shown on the top plate of a hidden stack
  engine::TweenHandle dockAnim;                  // the running jump into a dock, if any
  engine::TweenHandle toDockRotateAnim;          // the running turn into a dock, if any
  std::array<std::shared_ptr<engine::Material>, 2> originalMaterials;  // restored after a reveal

  // Sets "_MainColor" of `material`.
  void MaterialColor(const std::shared_ptr<engine::Material>& material, const engine::Color& color);
  // The reveal of a hidden plate: "_DissolveLevel" of the renderer's own materials goes from
  // `from` to `to` over `time` seconds, then the shared originalMaterials come back and `callBack`
  // runs.
  engine::Co MysteryDissolveTray(float from, float to, float time, std::function<void()> callBack);
  void MysteryDissolve(std::function<void()> callBack);

 protected:
  // Takes the renderer and trail on its own object when the template left them unset.
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
