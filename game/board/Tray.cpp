/*
 * Switches a tray between its plain, gray and hidden looks and reveals the hidden stacks beside
 * one that leaves. DisableMysteryColor opens a hidden tray: it runs two dissolves side by side and
 * removes the lid when the tray's own dissolve has ended. FitLidUnder needs the stacks in `plates`
 * built and in position, since it measures their plates.
 */
#include "game/board/Tray.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/schedule/Scheduler.h"
#include "engine/tween/Tween.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"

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
  // Four gray stacks are needed; with an empty place or one coloured stack the tray takes the
  // other branch.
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
  // Cleared first, since Plate::RefusesTap reads it: the tray stops blocking taps while the lid is
  // still fading.
  isMystery = false;
  if (mysteryParticle) mysteryParticle->SetActive(true);
  MysteryDissolve([self = engine::Ref<Tray>(this)] {
    if (self) self->RemoveMysteryItems();
  });
}

void Tray::MysteryDissolve(std::function<void()> callBack) {
  StartCoroutine(MysteryDissolveTray(1.0f, 0.0f, 0.3f, std::move(callBack)));
  // The two run opposite ways over the same 0.3 seconds: halfway, the tray is at 0.5 and the cover
  // at 0.4.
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
  // Places 0 and 3 have 1 and 2 as neighbours, and the other way round, so a stack leaving place 1
  // reveals hidden ones in 0 and 3. A plate not in the list counts as place 0.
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

void Tray::FitLidUnder(float ceiling) {
  if (!mysteryLid || !trayRenderer) return;
  // A little air between the lid's top and the tray over it.
  constexpr float kClearance = 0.02f;
  const float lid = mysteryLid->transform().localPosition().y;
  const float foot = lid + kLidFoot;
  const float top = lid + kLidTop;
  // The highest of the tray's own plates, above its centre.
  float stacks = foot;
  const float base = transform()->position().y;
  for (const auto& stack : plates) {
    if (!stack) continue;
    for (const auto& plate : stack->singlePlates) {
      if (plate) stacks = std::max(stacks, plate->transform()->position().y - base + kPlateTop);
    }
  }
  // Clearing the plates wins over fitting the ceiling: with ceiling 0.4 and stacks at 0.5 the top
  // goes to 0.52, not 0.38.
  const float wanted = std::max(ceiling - kClearance, stacks + kClearance);
  // A lid that already fits is left alone, and a target at or below its foot is skipped, as it
  // would give a zero or negative scale.
  if (top <= wanted || wanted <= foot) return;
  const float squash = (wanted - foot) / (top - foot);
  engine::Transform* shell = trayRenderer->transform();
  glm::vec3 at = shell->localPosition();
  // Scaling pulls the foot down to kLidFoot * squash, and this offset adds the lost part back so
  // the foot stays put. With foot 0.1, top 0.5 and wanted 0.3, squash is 0.5.
  at.y = kLidFoot * (1.0f - squash);
  shell->SetLocalPosition(at);
  glm::vec3 scale = shell->localScale();
  scale.y = squash;
  shell->SetLocalScale(scale);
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
