/*
 * Reveals a hidden plate: MysteryDissolve starts a 0.3 second coroutine that lowers
 * "_DissolveLevel" from 1 to 0 frame by frame, puts originalMaterials back, then runs the
 * callback. The stack must have filled originalMaterials before, as they are applied whatever they
 * hold.
 */
#include "game/board/SinglePlate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/schedule/Scheduler.h"

namespace game {

void SinglePlate::Awake() {
  if (meshRenderer.IsUnset()) meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
  if (trail.IsUnset()) trail = gameObject()->GetComponent<engine::TrailRenderer>();
}

void SinglePlate::OnDestroy() { engine::Tweens::KillTarget(transform()); }

void SinglePlate::MaterialColor(const std::shared_ptr<engine::Material>& material,
                                const engine::Color& color) {
  if (material) material->SetColor("_MainColor", color);
}

engine::Co SinglePlate::MysteryDissolveTray(float from, float to, float time,
                                            std::function<void()> callBack) {
  float elapsed = 0.0f;
  while (elapsed < time) {
    elapsed += static_cast<float>(engine::Time::deltaTime());
    // The clamp makes the last step land on `to`: 0.28 plus a 0.05 frame is 0.33, past 0.3, and
    // counts as 1.
    const float level = from + std::clamp(elapsed / time, 0.0f, 1.0f) * (to - from);
    // The renderer's own instances: the stack's one mystery copy is shared by all its plates,
    // and each plate dissolves on its own.
    if (meshRenderer) {
      for (auto& material : meshRenderer->materials()) {
        if (material) material->SetFloat("_DissolveLevel", level);
      }
    }
    co_await engine::NextFrame();
  }
  // Comes before the callback, which may paint the stack gray over these materials.
  if (meshRenderer) meshRenderer->SetSharedMaterials({originalMaterials[0], originalMaterials[1]});
  if (callBack) callBack();
}

void SinglePlate::MysteryDissolve(std::function<void()> callBack) {
  StartCoroutine(MysteryDissolveTray(1.0f, 0.0f, 0.3f, std::move(callBack)));
}

}  // namespace game
