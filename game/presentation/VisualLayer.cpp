/*
 * Animates plates between stacks, docks and targets, and plays the effects, dock alert and colour
 * changes that go with them. Each flight is laid out in advance as delayed tweens or sequence
 * steps whose start depends on the plate's serial; the bookkeeping of targets and dock places is
 * updated along the way. The tween handles that a flight to a dock stores on its plate let a later
 * flight to a target hurry or finish it. Objects can vanish while a step waits, so the flights'
 * delayed steps hold references and test them first.
 */
#include "game/presentation/VisualLayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/BoardRules.h"
#include "game/content/LevelInfo.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/presentation/ParticleColorSetter.h"
#include "game/ui/GameEvents.h"

namespace game {

VisualLayer* VisualLayer::instance = nullptr;

namespace {

const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
const glm::vec3 kUnitScale{1.0f};
const glm::vec3 kEffectLift{0.0f, 0.2f, 0.0f};

// The plate-fill burst starts three quarters into the plate's jump, as the plate settles.
constexpr float kFillAtJumpFraction = 0.75f;

bool IsGameOver() { return CoreGameplay::instance && CoreGameplay::instance->isGameOver; }

void PlayWhoosh() {
  if (auto* audio = AudioManager::Instance()) audio->PlayOneShot(SoundNames::PlateTrail, 0.4f);
}

// Where a plate lands on the current target: the target may still be gliding into its anchor, so
// the slot's place on the target (in the world, as the framing turns and scales the racks) is
// set on the anchor rather than taken where the target is now.
glm::vec3 LandingOnTarget(const engine::Transform* slot, const Target* target) {
  const glm::vec3 place = slot->position();
  if (!target || !LevelManager::instance || !LevelManager::instance->targetPosition1) return place;
  // A slot at x 12 on a target still at x 10, gliding to an anchor at x 0, gives a landing at x 2.
  // The end of the jump is fixed in advance, so it has to be where the slot will be, not where it
  // is.
  return LevelManager::instance->targetPosition1->position() +
         (place - target->transform()->position());
}

engine::Color PaletteColor(ColorType colorType) {
  if (LevelManager::instance && LevelManager::instance->allColors) {
    return LevelManager::instance->allColors->GetColor(colorType);
  }
  return AllColors::kMissingColor;
}

// The landing of a flight onto a target: the plate has stopped streaking and counts as collected.
void LandOnTarget(const engine::Ref<SinglePlate>& plate, const engine::Ref<Target>& target) {
  if (!plate) return;
  if (plate->trail) engine::Destroy(plate->trail.get());
  if (target) target->collectedPlates.emplace_back(plate.get());
}

// What flights 1 and 2 share from their stop step on.
struct TargetFlight {
  // Held as references and copied into the delayed steps, because the plate, slot or target may be
  // destroyed before a step runs.
  engine::Ref<SinglePlate> plate;
  engine::Ref<engine::Transform> slot;
  engine::Ref<Target> target;
  glm::vec3 landing{0.0f};
  float duration = 0.0f;
  float rotateDuration = 0.0f;
  float jumpPower = 0.0f;
};

// Reparents the plate to its slot and starts the scale, turn and jump; false when the plate or the
// slot has gone meanwhile (the level was cleared), in which case nothing is started.
bool LaunchToSlot(const TargetFlight& flight) {
  if (!flight.plate || !flight.slot) return false;
  engine::Transform* t = flight.plate->transform();
  // The new parent comes first because the turn is local: ending at no rotation then means lining
  // up with the slot.
  t->SetParent(flight.slot.get(), true);
  engine::Tweens::Scale(t, kUnitScale, flight.duration).SetEase(engine::Ease::OutSine);
  // The 0.1 s delay plus rotateDuration equals the jump's duration in both flights (0.1 + 0.25 =
  // 0.35 and 0.1 + 0.3 = 0.4), so the turn ends as the plate lands.
  engine::Tweens::LocalRotate(t, kNoRotation, flight.rotateDuration)
      .SetDelay(0.1f)
      .SetEase(engine::Ease::OutSine);
  engine::Tweens::Jump(t, flight.landing, flight.jumpPower, flight.duration)
      .SetEase(engine::Ease::OutSine)
      .OnComplete([plate = flight.plate, target = flight.target] { LandOnTarget(plate, target); });
  PlayWhoosh();
  return true;
}

void StopPlateTweens(const engine::Ref<SinglePlate>& plate) {
  if (plate) engine::Tweens::KillTarget(plate->transform());
}

}  // namespace

// --- flights -----------------------------------------------------------------------------------

void VisualLayer::MovePlateToSlot(SinglePlate* plate, int serial, int stackSize,
                                  engine::Transform* slot, Target* target) {
  constexpr float d = 0.35f;
  // The highest serial leaves first: in a stack of 5, serial 4 starts at 0 s and serial 0 at 4 *
  // 0.028 = 0.112 s.
  const int k = stackSize - 1 - serial;
  const float D = static_cast<float>(k) * 0.028f;
  TargetFlight flight{plate, slot, target, LandingOnTarget(slot, target), d, 0.25f, 5.0f};
  // One plate per stack sets off the burst, here the middle one: serial 2 of 5, or serial 0 when
  // the stack is a single plate.
  const bool carriesFill = serial == stackSize / 2;
  const glm::vec3 fillAt = flight.landing + kEffectLift;
  engine::Ref<VisualLayer> self(this);

  auto sequence = engine::Tweens::Sequence();
  sequence.InsertCallback(0.0f, [self, flight, carriesFill, fillAt, D] {
    SinglePlate* p = flight.plate.get();
    if (!p) return;
    // A plate still flying into a dock hurries, so it is out of the way before it is stopped.
    if (p->toDockRotateAnim.IsActive()) p->toDockRotateAnim.SetSpeed(1.2f);
    if (p->dockAnim.IsActive()) p->dockAnim.SetSpeed(2.0f);
    if (carriesFill && self) {
      self->ShowVFXPlateFill(fillAt, flight.slot.get(), D + kFillAtJumpFraction * d, p->color);
    }
  });
  // Older tweens must stop before the launch, or the stop would kill the new jump as well. The
  // clamp matters for the first plate: its D is 0, so all three steps fall at 0 and depend on
  // running in the order they are inserted.
  sequence.InsertCallback(std::max(0.0f, D - 0.02f),
                          [plate = flight.plate] { StopPlateTweens(plate); });
  sequence.InsertCallback(D, [flight] { LaunchToSlot(flight); });
}

void VisualLayer::MovePlateToSlotFromDock(SinglePlate* plate, int serial, int stackSize,
                                          engine::Transform* slot, Target* target,
                                          SingleDockSlot* dockSlot) {
  constexpr float d = 0.4f;
  const int k = stackSize - 1 - serial;
  const float D = static_cast<float>(k) * 0.032f;
  TargetFlight flight{plate, slot, target, LandingOnTarget(slot, target), d, 0.3f, 3.0f};
  // Here the burst goes with the plate that leaves first (k = 0, D = 0), so it starts at 0.75 *
  // 0.4 = 0.3 s.
  const bool carriesFill = serial == stackSize - 1;
  engine::Ref<VisualLayer> self(this);
  engine::Ref<SingleDockSlot> leftPlace(dockSlot);

  auto sequence = engine::Tweens::Sequence();
  sequence.InsertCallback(0.0f, [self, flight, carriesFill, D] {
    SinglePlate* p = flight.plate.get();
    if (!p) return;
    // The turn into the dock is finished at once, not just hurried as in MovePlateToSlot, while
    // the dock jump runs at double speed until the stop step.
    if (p->toDockRotateAnim.IsActive()) p->toDockRotateAnim.Complete();
    if (p->dockAnim.IsActive()) p->dockAnim.SetSpeed(2.0f);
    if (carriesFill && self) {
      self->ShowVFXPlateFill(flight.landing, flight.slot.get(), D + kFillAtJumpFraction * d,
                             p->color);
    }
  });
  sequence.InsertCallback(std::max(0.0f, D - 0.02f),
                          [plate = flight.plate] { StopPlateTweens(plate); });
  sequence.InsertCallback(D, [self, flight, leftPlace] {
    if (!LaunchToSlot(flight)) return;
    // The place empties visibly a fifth into the flight, once the plate has cleared it.
    if (self) self->StartCoroutine(self->DelayedCall(leftPlace, 0.2f * d));
  });
}

void VisualLayer::MovePlateToDock(SinglePlate* plate, int serial, int stackSize,
                                  SingleDockSlot* dockRef, Docks* dockParent, int _dockNumber) {
  // Each slot that dockParent reports as filled holds the plate back by another 0.03 s. With 2
  // filled, serial 3 of 5 starts at 0.0225 + 0.06 = 0.0825 s. plate and dockRef must be set; only
  // dockParent may be null.
  const float E =
      0.03f * static_cast<float>(dockParent ? dockParent->GetAllSingleDockSlotFilled() : 0);
  const int k = stackSize - 1 - serial;
  const float D = static_cast<float>(k) * 0.0225f + E;

  engine::Transform* t = plate->transform();
  t->SetParent(dockRef->transform(), true);
  const glm::vec3 P = dockRef->transform()->position();

  engine::Tweens::Scale(t, kUnitScale, 0.3f).SetDelay(D).SetEase(engine::Ease::OutSine);
  // This handle and dockAnim stay on the plate until it lands, so that a flight to a target begun
  // meanwhile can reach the running tweens.
  plate->toDockRotateAnim = engine::Tweens::Rotate(t, kNoRotation, 0.2f)
                                .SetDelay(D + 0.1f)
                                .SetEase(engine::Ease::OutSine);
  engine::Ref<VisualLayer> self(this);
  engine::Ref<SinglePlate> flying(plate);
  engine::Ref<SingleDockSlot> place(dockRef);
  plate->dockAnim = engine::Tweens::Jump(t, P, 5.0f, 0.3f)
                        .SetDelay(D)
                        .SetEase(engine::Ease::OutSine)
                        .OnComplete([self, flying, place, _dockNumber] {
                          // The place gets its visible plate only on landing, and not once the
                          // game is over. The alert check after it runs even if the plate has
                          // gone.
                          if (!IsGameOver() && place) place->plateVisibleOnDock = flying;
                          if (self) self->ShowAlertObject(_dockNumber);
                          if (flying) {
                            flying->dockAnim = {};
                            flying->toDockRotateAnim = {};
                          }
                        });
  // One puff per stack, from the plate that leaves first, three quarters into its 0.3 s jump
  // (0.225 s).
  if (serial == stackSize - 1) {
    ShowVFXDockSmoke(P + kEffectLift, dockRef->transform(), D + 0.225f, plate->color);
  }
  PlayWhoosh();
}

void VisualLayer::SortDockPlates(SinglePlate* plate, int serial, engine::Transform* dock,
                                 SingleDockSlot* oldSlot) {
  // The order is the reverse of the other flights: the lowest serial goes first. Serial 1 starts
  // at 0.25 s and serial 4 at 0.43 s.
  const float D = static_cast<float>(serial - 1) * 0.06f + 0.25f;
  engine::Transform* t = plate->transform();
  t->SetParent(dock, true);
  const glm::vec3 P = dock->position();

  engine::Tweens::Scale(t, kUnitScale, 0.2f).SetDelay(D).SetEase(engine::Ease::OutSine);
  engine::Tweens::LocalRotate(t, kNoRotation, 0.1f)
      .SetDelay(D + 0.1f)
      .SetEase(engine::Ease::OutSine);
  engine::Tweens::Jump(t, P, 1.5f, 0.2f).SetDelay(D).SetEase(engine::Ease::OutSine);

  // Unlike in MovePlateToDock, the receiving place is filled in at once and not on landing.
  if (!IsGameOver()) {
    if (auto* receiving = dock->gameObject()->GetComponent<SingleDockSlot>())
      receiving->plateVisibleOnDock = plate;
  }
  StartCoroutine(DelayedCall(engine::Ref<SingleDockSlot>(oldSlot), 0.04f));
  if (serial == 4) ShowVFXDockSmoke(P + kEffectLift, dock, D + 0.15f, plate->color);
  PlayWhoosh();
}

// dockSlot is taken by value so the coroutine keeps its own reference through the wait. The place
// may be gone when it wakes, hence the test.
engine::Co VisualLayer::DelayedCall(engine::Ref<SingleDockSlot> dockSlot, float dt) {
  co_await engine::WaitForSeconds(dt);
  if (dockSlot) dockSlot->plateVisibleOnDock.Reset();
}

// --- effects -----------------------------------------------------------------------------------

void VisualLayer::ShowVFX(glm::vec3 position, engine::Transform* parent, float delay, VFX vfx,
                          ColorType colorType) {
  // colorType reaches only the plate-fill and dock-smoke effects; the other two are shown as their
  // templates have them.
  switch (vfx) {
    case VFX::TargetFill:
      ShowVFXTargetFill(position, parent, delay);
      return;
    case VFX::PlateFill:
      ShowVFXPlateFill(position, parent, delay, colorType);
      return;
    case VFX::TrayDestroySmoke:
      ShowVFXTrayDestroySmoke(position, parent, delay);
      return;
    case VFX::DockSmoke:
      ShowVFXDockSmoke(position, parent, delay, colorType);
      return;
  }
}

void VisualLayer::ShowVFXTargetFill(glm::vec3 position, engine::Transform* parent, float delay) {
  StartCoroutine(DelayedEffect(VFX::TargetFill, position, parent, delay, ColorType::NoColor));
}

void VisualLayer::ShowVFXPlateFill(glm::vec3 position, engine::Transform* parent, float delay,
                                   ColorType colorType) {
  StartCoroutine(DelayedEffect(VFX::PlateFill, position, parent, delay, colorType));
}

void VisualLayer::ShowVFXTrayDestroySmoke(glm::vec3 position, engine::Transform* parent,
                                          float delay) {
  StartCoroutine(DelayedEffect(VFX::TrayDestroySmoke, position, parent, delay, ColorType::NoColor));
}

void VisualLayer::ShowVFXDockSmoke(glm::vec3 position, engine::Transform* parent, float delay,
                                   ColorType colorType) {
  StartCoroutine(DelayedEffect(VFX::DockSmoke, position, parent, delay, colorType));
}

// An unset parent and a destroyed one are told apart: a caller that passes null gets an effect
// without a parent, while a parent destroyed during the wait cancels the effect.
engine::Co VisualLayer::DelayedEffect(VFX vfx, glm::vec3 position,
                                      engine::Ref<engine::Transform> parent, float delay,
                                      ColorType colorType) {
  co_await engine::WaitForSeconds(delay);
  // A parent that went while the effect waited (the level was cleared) takes no effect with it.
  if (!parent.IsUnset() && !parent) co_return;
  const engine::ObjectTemplate* templ = nullptr;
  switch (vfx) {
    case VFX::TargetFill:
      templ = &targetFill;
      break;
    case VFX::PlateFill:
      templ = &plateFill;
      break;
    case VFX::TrayDestroySmoke:
      templ = &trayDestroySmoke;
      break;
    case VFX::DockSmoke:
      templ = &dockSmoke;
      break;
  }
  // A template left unset skips the sound along with the effect.
  if (!templ || !*templ) co_return;
  engine::GameObject* effect = scene().Instantiate(*templ, parent.get());
  if (!effect) co_return;
  engine::Transform& t = effect->transform();
  AudioManager* audio = AudioManager::Instance();
  switch (vfx) {
    case VFX::TargetFill:
      t.SetPosition(position);
      if (audio) audio->PlayOneShot(SoundNames::TargetFill2);
      break;
    case VFX::PlateFill:
      if (auto* setter = effect->GetComponentInChildren<ParticleColorSetter>(true)) {
        setter->SetColor(PaletteColor(colorType));
      }
      t.SetPosition(position);
      t.SetRotation(kNoRotation);
      if (audio) audio->Play(SoundNames::PlatePlace);
      break;
    case VFX::TrayDestroySmoke:
      t.SetPosition(position);
      t.SetRotation(kNoRotation);
      break;
    case VFX::DockSmoke:
      if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
        engine::Color tint = PaletteColor(colorType);
        tint.w = 0.8f;
        particles->startColor = tint;
      }
      t.SetPosition(position);
      if (audio) audio->PlayOneShot(SoundNames::PlatePlace);
      break;
  }
}

// --- dock alert --------------------------------------------------------------------------------

void VisualLayer::ShowAlert() { canShowAlert = true; }

// Runs for each plate that lands through MovePlateToDock. With 5 docks unlocked only slot number 4
// raises the alert; a landing elsewhere makes it transparent. canShowAlert lets one alert through
// until ShowAlert sets the flag again, so plates landing together raise a single one. Without a
// LevelManager the count is 0, and a slot number from 0 up just hides the alert.
void VisualLayer::ShowAlertObject(int slotNo) {
  const int unlocked = LevelManager::instance ? LevelManager::instance->GetUnlockedDocksCount() : 0;
  if (slotNo != unlocked - 1) {
    if (dockAlert) dockAlert->SetAlpha(0.0f);
    return;
  }
  if (!canShowAlert) return;
  canShowAlert = false;
  if (dockAlert) {
    // A fade still running from an earlier alert is finished first, so that it cannot fight the
    // new one over the alpha.
    engine::Tweens::CompleteTarget(dockAlert.get());
    dockAlert->gameObject()->SetActive(true);
    dockAlert->SetAlpha(0.0f);
    engine::Tweens::Fade(dockAlert.get(), 1.0f, 0.2f);
  }
  StartCoroutine(HideAlertWithDelay());
}

engine::Co VisualLayer::HideAlertWithDelay() {
  co_await engine::WaitForSeconds(2.0);
  HideAlert();
}

void VisualLayer::HideAlert() {
  if (!dockAlert) return;
  engine::Tweens::CompleteTarget(dockAlert.get());
  engine::Tweens::Fade(dockAlert.get(), 0.0f, 0.2f);
  dockAlert->gameObject()->SetActive(false);
}

// --- targets and reset ---------------------------------------------------------------------------

void VisualLayer::RemoveTarget(Target* target) {
  auto* manager = LevelManager::instance;
  if (manager && manager->levelInfo) {
    auto& targets = manager->levelInfo->allTargets;
    for (std::size_t i = 0; i < 3 && i < targets.size(); ++i) {
      if (targets[i]) targets[i]->gameObject()->SetActive(true);
    }
  }
  if (target) target->RemoveWithAnim();
}

// Destroys what the caller's lists hold, then sweeps the dock places, and only then lets
// LevelManager remove its items. Empty entries are skipped, so the lists may contain objects that
// have already gone. collectedPlates covers just the plates that have landed on currentTarget, as
// LandOnTarget adds them at the end of the jump.
void VisualLayer::VisualReset(Target* currentTarget,
                              const std::vector<engine::Ref<Plate>>& platesInLevel,
                              const std::vector<engine::Ref<Target>>& allTargets,
                              const std::vector<engine::Ref<SinglePlate>>& platesInDocks) {
  if (currentTarget) {
    for (auto& plate : currentTarget->collectedPlates) {
      if (!plate) continue;
      engine::Tweens::KillTarget(plate->transform());
      engine::Destroy(plate->gameObject());
    }
  }
  for (auto& stack : platesInLevel) {
    if (stack) engine::Destroy(stack->gameObject());
  }
  for (auto& target : allTargets) {
    if (target) engine::Destroy(target->gameObject());
  }
  for (auto& plate : platesInDocks) {
    if (plate) engine::Destroy(plate->gameObject());
  }
  DestroyPlatesOnDockPlaces();
  if (LevelManager::instance) LevelManager::instance->RemoveItems();
}

void VisualLayer::DestroyPlatesOnDockPlaces() {
  // A plate pulled out of a dock for a target leaves platesInDocks at once but stays on its dock
  // place until its flight starts, a few frames later; a skip drops that start altogether.
  if (!CoreGameplay::instance) return;
  for (auto& dock : CoreGameplay::instance->docks) {
    if (!dock) continue;
    for (auto& place : dock->singleDockSlots) {
      if (!place) continue;
      // Plates become children of a place as soon as MovePlateToDock or SortDockPlates runs, so
      // this search also finds those still in the air.
      for (SinglePlate* plate : place->gameObject()->GetComponentsInChildren<SinglePlate>(true)) {
        engine::Tweens::KillTarget(plate->transform());
        engine::Destroy(plate->gameObject());
      }
    }
  }
}

// --- lifecycle ---------------------------------------------------------------------------------

void VisualLayer::Awake() {
  instance = this;
  GameEvents::ActionStartGame.Subscribe(this, &VisualLayer::MarkReserveDock);
}

void VisualLayer::OnDestroy() {
  // Must mirror the subscription in Awake, or a later game start would call into a destroyed
  // object.
  GameEvents::ActionStartGame.Unsubscribe(this, &VisualLayer::MarkReserveDock);
  // Another VisualLayer may have taken over instance already; only the current holder clears it.
  if (instance == this) instance = nullptr;
}

void VisualLayer::NudgeStack(engine::Transform* stack) {
  if (!stack) return;
  nudging_.erase(std::remove_if(nudging_.begin(), nudging_.end(),
                                [](const engine::Ref<engine::Transform>& t) { return !t; }),
                 nudging_.end());
  for (const auto& t : nudging_) {
    if (t.get() == stack) return;  // one nudge at a time: a second would start off its place
  }
  nudging_.emplace_back(stack);
  // Each leg is measured from home, so the swings do not add up and the stack ends exactly where
  // it began. The legs take 0.05 + 0.09 + 0.07 + 0.05 = 0.26 s, and the last step then frees the
  // stack for another nudge.
  const glm::vec3 home = stack->localPosition();
  const glm::vec3 side(kNudgeDistance, 0.0f, 0.0f);
  engine::Ref<engine::Transform> ref(stack);
  engine::Tweens::Sequence()
      .Append(engine::Tweens::LocalMove(stack, home + side, 0.05).SetEase(engine::Ease::OutSine))
      .Append(engine::Tweens::LocalMove(stack, home - side, 0.09).SetEase(engine::Ease::OutSine))
      .Append(
          engine::Tweens::LocalMove(stack, home + side * 0.5f, 0.07).SetEase(engine::Ease::OutSine))
      .Append(engine::Tweens::LocalMove(stack, home, 0.05).SetEase(engine::Ease::OutSine))
      .AppendCallback([this, ref] {
        nudging_.erase(std::remove(nudging_.begin(), nudging_.end(), ref), nudging_.end());
      });
}

bool VisualLayer::IsNudging(const engine::Transform* stack) const {
  for (const auto& t : nudging_) {
    if (t && t.get() == stack) return true;
  }
  return false;
}

// Gives stacks their colour back while the vanishing tray is still in place: the upward ray still
// hits that tray, so hits on it or its children are discounted.
void VisualLayer::ShowUncoveredStacks(Tray* vanishing, int index) {
  LevelManager* levels = LevelManager::instance;
  if (!vanishing || !levels || !levels->levelInfo) return;
  const auto& trays = levels->levelInfo->allTrays;
  const std::uint32_t mask = engine::LayerMask::GetMask({kTrayLayer});
  // Walks down from the tray just below index, through at most kRecheckedTrays of them. If that
  // constant were 3, index 10 in a long enough list would check trays 9, 8 and 7, and index 2
  // would check 1 and 0.
  for (int i = std::min(index, static_cast<int>(trays.size())) - 1;
       i >= std::max(0, index - kRecheckedTrays); --i) {
    Tray* tray = trays[static_cast<std::size_t>(i)].get();
    if (!tray) continue;
    bool shown = false;
    for (auto& ref : tray->plates) {
      Plate* stack = ref.get();
      // A twin keeps its gray look until the check: its partner may still be covered.
      if (!stack || !stack->isGray || stack->isTwin) continue;
      // One hit that does not belong to the vanishing tray keeps the stack gray, and a hit without
      // a game object counts the same way. No hits at all means uncovered.
      bool onlyByVanishing = true;
      for (const auto& hit : engine::Physics::RaycastAll(stack->transform()->position(),
                                                         engine::kWorldUp, kCoverReach, mask)) {
        engine::GameObject* cover = hit.gameObject();
        if (!cover || !cover->transform().IsChildOf(vanishing->transform()))
          onlyByVanishing = false;
      }
      if (!onlyByVanishing) continue;
      stack->RevertToOriginalColor();
      shown = true;
    }
    if (shown) tray->DisableGrayColor();
  }
}

// Runs at each game start and can be repeated: docks that are not the reserve go back to their own
// look, and an existing mark is reused. With maxItemsForQueue at 5 the reserve is docks[4]; a
// number past the end of docks marks none.
void VisualLayer::MarkReserveDock() {
  CoreGameplay* core = CoreGameplay::instance;
  if (!core) return;
  const int reserve = core->maxItemsForQueue - 1;
  for (int i = 0; i < static_cast<int>(core->docks.size()); ++i) {
    Docks* dock = core->docks[static_cast<std::size_t>(i)].get();
    if (!dock) continue;
    const bool isReserve = i == reserve;
    // The dock's slab and its places: the first time, their own look is kept to come back to.
    std::vector<engine::MeshRenderer*> renderers{
        dock->gameObject()->GetComponent<engine::MeshRenderer>()};
    for (engine::Transform* child : dock->transform()->children()) {
      if (child->gameObject()->GetComponent<SingleDockSlot>())
        renderers.push_back(child->gameObject()->GetComponent<engine::MeshRenderer>());
    }
    // Index 0 is the slab even when it has no MeshRenderer: the null entry stays in the list and
    // is skipped here, so a place never gets the slab's look.
    for (std::size_t r = 0; r < renderers.size(); ++r) {
      engine::MeshRenderer* renderer = renderers[r];
      if (!renderer) continue;
      auto& own = ordinaryDockLooks_[renderer->gameObject()];
      // Must be saved before the warning look is put on, or the warning would be remembered as the
      // renderer's own.
      if (!own) own = renderer->sharedMaterial();
      const auto& warning = r == 0 ? reserveDockLook : reservePlaceLook;
      renderer->SetSharedMaterial(isReserve && warning ? warning : own);
    }
    engine::GameObject* mark = nullptr;
    // The mark is found again by name, so later starts switch the same one on and off rather than
    // adding more.
    for (engine::Transform* child : dock->transform()->children()) {
      if (child->gameObject()->name == kReserveMarkName) mark = child->gameObject();
    }
    if (isReserve && !mark && reserveMark) {
      mark = scene().Instantiate(reserveMark, dock->transform());
      mark->name = kReserveMarkName;
    }
    if (mark) mark->SetActive(isReserve);
  }
}

}  // namespace game
