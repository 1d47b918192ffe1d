/*
 * Takes one rack from setup through to its departure. Slots count as taken when plates are sent,
 * while collectedPlates counts those that have landed, and the departure waits for the second. It
 * then hands control back to CoreGameplay, which brings in the next target or carries on with the
 * docks. A game reset skips the animation and clears the target directly.
 */
#include "game/gameplay/Target.h"

#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/board/SinglePlate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Slot.h"
#include "game/level/LevelManager.h"
#include "game/presentation/VisualLayer.h"
#include "game/ui/GameEvents.h"

namespace game {

void Target::Awake() { GameEvents::ActionGameReset.Subscribe(this, &Target::RemoveSlots); }

void Target::OnDestroy() {
  // Stops the departure tween from driving a transform that is going away.
  engine::Tweens::KillTarget(transform());
  GameEvents::ActionGameReset.Unsubscribe(this, &Target::RemoveSlots);
}

// Gives 0 while no level is loaded; a stackSize of 3 and a matchQuantity of 2 give 6.
int Target::PlatesPerTarget() {
  auto* manager = LevelManager::instance;
  if (!manager || !manager->levelInfo) return 0;
  return manager->levelInfo->stackSize * manager->levelInfo->matchQuantity;
}

void Target::SetColor(ColorType newColor) {
  color = newColor;
  engine::Color tint = LevelManager::instance->allColors->GetColor(
      newColor);  // a missing colour is logged, not thrown
  if (rackRenderer) {
    // The materials are shared, so the tint goes on copies; otherwise other objects using them
    // would change colour too. Null entries are kept so that the indices still match.
    auto shared = rackRenderer->sharedMaterials();
    std::vector<std::shared_ptr<engine::Material>> copies;
    for (auto& m : shared) copies.push_back(m ? engine::Material::Copy(*m) : nullptr);
    if (!copies.empty() && copies[0]) copies[0]->SetColor("_Color", tint);
    rackRenderer->SetSharedMaterials(std::move(copies));
  }
  if (trail) {
    if (auto* particles = trail->GetComponent<engine::ParticleSystem>())
      particles->startColor = tint;
  }
}

void Target::SetMatchSize() {
  std::size_t n = static_cast<std::size_t>(std::max(0, PlatesPerTarget()));
  // The unused places stay in the scene; their marks go, so the rack shows its size.
  for (std::size_t i = n; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    for (engine::Transform* child : slots[i]->transform()->children()) {
      if (child->gameObject()->name == kSlotMarkName) child->gameObject()->SetActive(false);
    }
  }
  // Shrinks only after the marks are hidden, since dropped places can no longer be reached through
  // slots. A later call with a larger count does not bring them back.
  if (slots.size() > n) slots.resize(n);
  if (slotSpacing <= 0.0f) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    engine::Transform* place = slots[i]->transform();
    glm::vec3 at = place->localPosition();
    // Four places 2 apart around centre 0 land at -3, -1, 1 and 3. A null entry still uses up its
    // position.
    at.x = bedCentreX +
           (static_cast<float>(i) - static_cast<float>(slots.size() - 1) / 2.0f) * slotSpacing;
    place->SetLocalPosition(at);
  }
}

// True once every slot is assigned, even with plates still in flight, and also when there are no
// slots.
bool Target::CheckSlotFull() const {
  for (auto& slot : slots) {
    if (slot && slot->isEmpty) return false;
  }
  return true;
}

void Target::RemoveWithAnim() {
  glm::vec3 burst = transform()->position() + glm::vec3(0.0f, 0.6f, 0.0f);
  VisualLayer::instance->ShowVFX(burst, transform(), 0.3f, VFX::TargetFill, ColorType::NoColor);
  StartCoroutine(LoadSlots());
}

// Waits for the plates to land because full slots only mean they were sent; leaving earlier would
// abandon those in flight.
engine::Co Target::LoadSlots() {
  const std::size_t n = static_cast<std::size_t>(std::max(0, PlatesPerTarget()));
  co_await engine::WaitUntil([this, n] { return collectedPlates.size() == n; });
  AudioManager::Instance()->PlayOneShot(SoundNames::TrayVanish, 1.0f);
  if (trail) trail->SetActive(true);
  float x = transform()->position().x + 15.0f;
  engine::Tweens::MoveX(transform(), x, 0.4f)
      .SetEase(engine::Ease::InCirc)
      .OnComplete([self = engine::Ref<Target>(this)] {
        // The Ref guards against the target being destroyed before the tween ends.
        if (self) CoreGameplay::instance->ClearTarget(self.get());
      });
  // Shorter than the 0.4 s exit, so the next target starts moving while this one is still sliding
  // away.
  co_await engine::WaitForSeconds(0.15);
  CoreGameplay* core = CoreGameplay::instance;
  Target* last = core->GetLastTarget();
  if (last && last != this) {
    core->MoveNewTarget();
  } else {
    // With no other target to bring in, slots are enabled again here; the win sequence and the
    // loss check in CoreGameplay both wait for that flag.
    core->isSlotEnabled = true;
    core->CheckDocksForTarget();
  }
}

void Target::RemoveSlots() {
  if (CoreGameplay::instance) CoreGameplay::instance->ClearTarget(this);
}

}  // namespace game
