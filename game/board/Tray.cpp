#include "game/board/Tray.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/schedule/Scheduler.h"
#include "engine/tween/Tween.h"
#include "game/board/Plate.h"

namespace game {

void Tray::Awake() {
  meshRenderer = gameObject()->GetComponent<engine::Renderer>();
  if (meshRenderer) originalMaterial = meshRenderer->sharedMaterial();
}

void Tray::OnDestroy() { engine::Tweens::KillTarget(transform()); }

void Tray::EnableGrayColor() {
  if (isMystery) return;
  int grayCount = 0;
  for (auto& plate : plates) {
    if (plate && plate->isGray) ++grayCount;
  }
  if (grayCount == 4) {
    if (meshRenderer && meshRenderer->sharedMaterial() != grayMaterial)
      meshRenderer->SetSharedMaterial(grayMaterial);
  } else {
    DisableGrayColor();
  }
}

void Tray::DisableGrayColor() {
  if (isMystery) return;
  if (isGray) {
    // Already showing its own look: the flag stays as it is.
    if (meshRenderer && meshRenderer->sharedMaterial() == originalMaterial) return;
    if (meshRenderer) meshRenderer->SetSharedMaterial(originalMaterial);
  }
  isGray = false;
}

void Tray::EnableMysteryColor() {
  isMystery = true;
  if (meshRenderer) meshRenderer->SetSharedMaterial(mysteryMaterial);
  if (mysteryLid) mysteryLid->SetActive(true);
}

void Tray::DisableMysteryColor() {
  isMystery = false;
  if (mysteryParticle) mysteryParticle->SetActive(true);
  MysteryDissolve([self = engine::Ref<Tray>(this)] {
    if (self) self->RemoveMysteryItems();
  });
}

void Tray::MysteryDissolve(std::function<void()> callBack) {
  StartCoroutine(MysteryDissolveTray(1.0f, 0.0f, 0.3f, std::move(callBack)));
  StartCoroutine(MysteryDissolveCover(-0.2f, 1.0f, 0.3f));
}

namespace {
void SetDissolve(engine::Renderer* renderer, float value) {
  if (!renderer) return;
  if (auto material = renderer->material()) material->SetFloat("_DissolveLevel", value);
}
}  // namespace

engine::Co Tray::MysteryDissolveTray(float from, float to, float time,
                                     std::function<void()> callBack) {
  float elapsed = 0.0f;
  while (elapsed < time) {
    elapsed += static_cast<float>(engine::Time::deltaTime());
    SetDissolve(trayRenderer.get(), from + std::clamp(elapsed / time, 0.0f, 1.0f) * (to - from));
    co_await engine::NextFrame();
  }
  SetDissolve(trayRenderer.get(), to);
  if (callBack) callBack();
}

engine::Co Tray::MysteryDissolveCover(float from, float to, float time) {
  float elapsed = 0.0f;
  while (elapsed < time) {
    elapsed += static_cast<float>(engine::Time::deltaTime());
    SetDissolve(coverRenderer.get(), from + std::clamp(elapsed / time, 0.0f, 1.0f) * (to - from));
    co_await engine::NextFrame();
  }
  SetDissolve(coverRenderer.get(), to);
}

void Tray::RemoveMysteryItems() {
  if (mysteryLid) mysteryLid->SetActive(false);
  if (meshRenderer) meshRenderer->SetSharedMaterial(originalMaterial);
}

void Tray::CheckForMysteryPlates(Plate* removedPlate) {
  int p = 0;
  for (auto& plate : plates) {
    if (plate.get() == removedPlate) {
      p = plate->traySlotIdx;
      break;
    }
  }
  const int first = (p == 0 || p == 3) ? 1 : 0;
  const int second = (p == 0 || p == 3) ? 2 : 3;
  for (int place : {first, second}) {
    // Revealing may change nothing in `plates`, but walk a copy all the same.
    auto current = plates;
    for (auto& plate : current) {
      if (plate && plate->traySlotIdx == place && plate->isMystery) plate->DisableMysteryLayer();
    }
  }
}

void Tray::ShowTrayBase() {
  if (tray_base) tray_base->SetActive(true);
}

void Tray::HideTrayBase() {
  if (tray_base) tray_base->SetActive(false);
}

void Tray::MaterialColor(const engine::Color& color) {
  if (!trayRenderer) return;
  if (auto material = trayRenderer->material()) material->SetColor("_MainColor", color);
}

}  // namespace game
