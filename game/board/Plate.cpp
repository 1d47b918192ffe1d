/*
 * Builds one coloured stack of plates, decides what a tap does to it, and repaints it gray, hidden
 * or plain. InitProperties must run first, as it sets the two colours and fills singlePlates,
 * which painting, hiding and splitting walk. HitCallback hands the stack to CoreGameplay: a full
 * placement takes it out of its tray and taps its twin, while a partial one leaves the unsent
 * plates standing as a new stack. Gray and plain looks are computed from lightColor and darkColor,
 * not from what the plates show, so repainting does not drift.
 */
#include "game/board/Plate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/level/LevelManager.h"
#include "game/level/SaveJson.h"
#include "game/presentation/ParticleColorSetter.h"
#include "game/ui/TutorialManager.h"

namespace game {
namespace {

// Taken off all four channels, alpha included: 0.8 becomes 0.5.
const engine::Color kGrayStep{0.3f, 0.3f, 0.3f, 0.3f};

engine::Renderer* RendererOf(SinglePlate& plate) {
  if (plate.meshRenderer) return plate.meshRenderer.get();
  return plate.gameObject()->GetComponent<engine::Renderer>();
}

// "_Color" of a plate's slot-0 material as it stands, read without making an instance.
const engine::Material* SlotZero(SinglePlate* plate) {
  if (!plate) return nullptr;
  engine::Renderer* renderer = RendererOf(*plate);
  if (!renderer || renderer->sharedMaterials().empty()) return nullptr;
  return renderer->sharedMaterials().front().get();
}

void Replace(std::vector<engine::Ref<Plate>>& list, Plate* from, Plate* to) {
  for (auto& entry : list) {
    if (entry.get() == from) entry = to;
  }
}

void Remove(std::vector<engine::Ref<Plate>>& list, Plate* plate) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [plate](const engine::Ref<Plate>& p) { return p.get() == plate; }),
             list.end());
}

}  // namespace

// ---- Colours and painting -------------------------------------------------------------------

void Plate::PaintPlate(SinglePlate& plate, const engine::Color& light, const engine::Color& dark) {
  engine::Renderer* renderer = RendererOf(plate);
  if (!renderer) return;
  std::vector<engine::Renderer::MaterialPtr> copies;
  const auto& current = renderer->sharedMaterials();
  copies.reserve(current.size());
  // Works on copies because the current materials may be shared with other plates, which would
  // change colour too. An empty slot stays nullptr so that later slots keep their index, and slots
  // past 1 are copied with their colour unchanged.
  for (std::size_t slot = 0; slot < current.size(); ++slot) {
    if (!current[slot]) {
      copies.push_back(nullptr);
      continue;
    }
    auto copy = engine::Material::Copy(*current[slot]);
    if (slot == 0) copy->SetColor("_Color", dark);
    if (slot == 1) copy->SetColor("_Color", light);
    copies.push_back(std::move(copy));
  }
  renderer->SetSharedMaterials(std::move(copies));
}

engine::Color Plate::GrayOf(const engine::Color& c) { return c - kGrayStep; }

bool Plate::ColorsEqual(const engine::Color& a, const engine::Color& b) {
  const engine::Color d = a - b;
  // The limit is about the square of 0.00001. One channel off by 0.000005 gives 2.5e-11 and counts
  // as equal; off by 0.00002 it gives 4e-10 and does not.
  return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 9.99999944e-11f;
}

SinglePlate* Plate::BottomPlate() const {
  if (!singlePlates.empty() && singlePlates.front()) return singlePlates.front().get();
  return singlePlateThis.get();
}

void Plate::PaintAll(const engine::Color& light, const engine::Color& dark) {
  for (auto& plate : singlePlates) {
    if (plate) PaintPlate(*plate, light, dark);
  }
}

// ---- Building --------------------------------------------------------------------------------

void Plate::InitProperties() {
  // SetColor comes first because it finds singlePlateThis and the colours that StackPlates uses. A
  // second run on the same stack would append the plates again and scale the collider again.
  SetColor();
  StackPlates();
  if (b_collider.IsUnset()) b_collider = gameObject()->GetComponent<engine::BoxCollider>();
  if (b_collider) {
    // Kept before scaling so that HandOver can size a collider for fewer plates. Scaling centre
    // and height by the same factor keeps a box that stands on the origin standing there: centre
    // 0.1 and height 0.2 with three plates become 0.3 and 0.6.
    oneCenter_ = b_collider->center;
    oneSize_ = b_collider->size;
    const float n = static_cast<float>(plateInfo.stackSize);
    b_collider->size.y *= n;
    b_collider->center.y *= n;
  }
  if (plateInfo.isMystery) EnableMysteryLayer();
}

void Plate::SetColor() {
  colorInfo = plateInfo.color;
  const AllColors* palette = LevelManager::instance ? LevelManager::instance->allColors : nullptr;
  if (palette) {
    lightColor = palette->GetColor(colorInfo);
    darkColor = palette->GetDarkColor(colorInfo);
  } else {
    engine::Log::Error("plate: no palette to colour the stack with; drawn magenta");
    lightColor = darkColor = AllColors::kMissingColor;
  }
  singlePlateThis = gameObject()->GetComponent<SinglePlate>();
  if (!singlePlateThis) return;
  PaintPlate(*singlePlateThis, lightColor, darkColor);
  // PaintPlate has just given the bottom plate coloured copies; these become the materials that
  // SetMysteryMat hands to the plates for the end of a reveal.
  if (engine::Renderer* renderer = RendererOf(*singlePlateThis)) {
    const auto& painted = renderer->sharedMaterials();
    for (std::size_t slot = 0; slot < originalMaterial.size() && slot < painted.size(); ++slot) {
      originalMaterial[slot] = painted[slot];
    }
  }
}

void Plate::StackPlates() {
  if (SinglePlate* bottom = singlePlateThis.get()) {
    singlePlates.push_back(bottom);
    bottom->color = plateInfo.color;
  }
  if (!stackingPlatePrefab) return;
  const glm::vec3 step = yOffsetTransform ? yOffsetTransform->localPosition() : glm::vec3(0.0f);
  // The bottom plate counts towards stackSize, so 4 makes three clones, placed at one, two and
  // three times the step, and 1 makes none.
  for (int i = 1; i < plateInfo.stackSize; ++i) {
    engine::GameObject* object = scene().Instantiate(stackingPlatePrefab, transform());
    object->transform().SetLocalPosition(step * static_cast<float>(i));
    SinglePlate* plate = object->GetComponent<SinglePlate>();
    stackPlates.push_back(object);
    if (!plate) continue;
    PaintPlate(*plate, lightColor, darkColor);
    singlePlates.push_back(plate);
    plate->color = plateInfo.color;
    if (plate->trail) {
      plate->trail->startColor = darkColor;
      plate->trail->endColor = lightColor;
    }
  }
}

// ---- Tap -------------------------------------------------------------------------------------

void Plate::HitCallback() {
  CoreGameplay* core = CoreGameplay::instance;
  if (!core || core->isGameOver || RefusesTap()) return;

  // Set before the placement because twins tap each other: this stack's CheckTwin taps the
  // partner, whose own CheckTwin taps back, and RefusesTap must stop that second tap. The parent
  // is noted now since the placement may move this object into a dock.
  isClicked = true;
  placeAtTap_ = transform()->parent();
  if (core->PlacePlateInSlot(this)) {
    LeaveTray();
    if (isTwin) CheckTwin();
    if (TutorialManager::instance) TutorialManager::instance->RemoveTutorial();
  } else {
    // Placement may have stopped with some plates already sent. What still stands, this stack or a
    // new one, may be tapped again; nullptr means that nothing is left.
    Plate* standing = DetachSentPlates();
    if (standing) standing->isClicked = false;
    Plate* linked = standing ? standing : this;
    // The twin link may have moved to the new stack, hence `linked`. With the game over the
    // partner refuses the tap passed on, so CheckTwin only takes the connector away.
    if (core->isGameOver && linked->isTwin) linked->CheckTwin();
  }
  PlayTapSound();
}

bool Plate::RefusesTap() const {
  // Gray alone does not stop a twin: a gray stack whose partner is not gray can still be tapped.
  const bool grayBlocks = isGray && (!isTwin || (twin && twin->isGray));
  // A closed mystery tray's lid covers its stacks, but a tall stack rises above the lid's collider
  // and would take the touch itself.
  const bool trayClosed = parentTray && parentTray->isMystery;
  return isMystery || grayBlocks || isClicked || isTrayMystery || trayClosed;
}

bool Plate::IsPlayable() const { return !RefusesTap() && gameObject()->activeInHierarchy(); }

void Plate::PlayTapSound() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot(SoundNames::PlateTap, 1.0f);
}

engine::Transform* Plate::TrayPlace() const {
  if (parentTray && traySlotIdx >= 0 && traySlotIdx < static_cast<int>(parentTray->slots.size())) {
    if (engine::Transform* place = parentTray->slots[static_cast<std::size_t>(traySlotIdx)].get())
      return place;
  }
  if (placeAtTap_) return placeAtTap_.get();
  return transform()->parent();
}

void Plate::ReleaseRidingPlates(engine::Transform* place) {
  // A plate already taken over by its own flight (a dock place took it at once) stays where that
  // flight put it.
  for (auto& object : stackPlates) {
    if (object && object->transform().parent() == transform())
      object->transform().SetParent(place, true);
  }
}

void Plate::LeaveTray() {
  engine::Transform* place = TrayPlace();
  if (b_collider) b_collider->SetEnabled(false);
  Tray* tray = parentTray.get();
  if (tray) {
    tray->isFull = false;
    // CheckForMysteryPlates looks the stack up in tray->plates to learn its place, and would take
    // place 0 if it were already removed.
    tray->CheckForMysteryPlates(this);
    Remove(tray->plates, this);
  }
  if (LevelManager::instance) LevelManager::instance->RemovePlate(this);
  ReleaseRidingPlates(place);
  if (tray && tray->plates.empty() && LevelManager::instance)
    LevelManager::instance->RemoveTray(tray);
}

Plate* Plate::DetachSentPlates() {
  std::vector<engine::Ref<SinglePlate>> sent;
  std::vector<engine::Ref<SinglePlate>> unsent;
  for (auto& plate : singlePlates) {
    if (!plate) continue;
    (plate->isSent ? sent : unsent).push_back(plate);
  }
  if (sent.empty()) return this;

  engine::Transform* place = TrayPlace();
  if (b_collider) b_collider->SetEnabled(false);
  isClicked = true;
  if (unsent.empty()) {
    if (Tray* tray = parentTray.get()) {
      tray->isFull = false;
      Remove(tray->plates, this);
    }
    if (LevelManager::instance) LevelManager::instance->RemovePlate(this);
    ReleaseRidingPlates(place);
    return nullptr;
  }

  // With four plates of which the lower two are sent, HandOver builds a new stack of two on the
  // third plate, while this one keeps the first two in singlePlates and the second in stackPlates.
  Plate* standing = HandOver(unsent, place);
  singlePlates = sent;
  std::vector<engine::Ref<engine::GameObject>> sentUpper;
  for (auto& object : stackPlates) {
    auto* plate = object ? object->GetComponent<SinglePlate>() : nullptr;
    if (plate && plate->isSent) sentUpper.push_back(object);
  }
  stackPlates = std::move(sentUpper);
  ReleaseRidingPlates(place);
  return standing;
}

// `unsent` must hold at least one plate, and its first must be alive. The fields are filled by
// hand instead of through InitProperties, which would clone more plates and scale the new collider
// again.
Plate* Plate::HandOver(const std::vector<engine::Ref<SinglePlate>>& unsent,
                       engine::Transform* place) {
  SinglePlate* lowest = unsent.front().get();
  engine::GameObject* object = lowest->gameObject();
  object->transform().SetParent(place, true);
  object->layer = gameObject()->layer;

  auto* collider = object->AddComponent<engine::BoxCollider>();
  // Sized from the one-plate box, as b_collider was already scaled for the full stack: height 0.2
  // with two plates left gives 0.4.
  const float n = static_cast<float>(unsent.size());
  collider->center = {oneCenter_.x, oneCenter_.y * n, oneCenter_.z};
  collider->size = {oneSize_.x, oneSize_.y * n, oneSize_.z};

  auto* stack = object->AddComponent<Plate>();
  stack->plateInfo = plateInfo;
  stack->plateInfo.stackSize = static_cast<std::int32_t>(unsent.size());
  stack->yOffsetTransform = yOffsetTransform;
  stack->stackingPlatePrefab = stackingPlatePrefab;
  stack->b_collider = collider;
  stack->parentTray = parentTray;
  stack->traySlotIdx = traySlotIdx;
  stack->darkColor = darkColor;
  stack->lightColor = lightColor;
  stack->isGray = isGray;
  stack->isTrayMystery = isTrayMystery;
  stack->isTwin = isTwin;
  stack->twin = twin;
  stack->twinConnectorParent = &object->transform();
  stack->originalMaterial = originalMaterial;
  stack->mysteryMaterial = mysteryMaterial;
  stack->colorInfo = colorInfo;
  stack->singlePlateThis = lowest;
  stack->singlePlates = unsent;
  stack->oneCenter_ = oneCenter_;
  stack->oneSize_ = oneSize_;
  for (std::size_t i = 1; i < unsent.size(); ++i) {
    if (!unsent[i]) continue;
    unsent[i]->transform()->SetParent(&object->transform(), true);
    stack->stackPlates.push_back(unsent[i]->gameObject());
  }

  if (twinConnector) {
    twinConnector->transform().SetParent(&object->transform(), true);
    stack->twinConnector = twinConnector;
    twinConnector.Reset();
  }
  // The partner is redirected only while it points here. This stack then drops its own link, so
  // the played plates no longer act as a twin.
  if (twin && twin->twin == this) twin->twin = stack;
  twin.Reset();
  isTwin = false;
  ReplaceInLists(stack);
  return stack;
}

void Plate::ReplaceInLists(Plate* by) {
  if (Tray* tray = parentTray.get()) Replace(tray->plates, this, by);
  std::vector<engine::Ref<Plate>>* levelList = nullptr;
  if (LevelManager::instance && LevelManager::instance->levelInfo) {
    levelList = &LevelManager::instance->levelInfo->allPlates;
    Replace(*levelList, this, by);
  }
  if (LevelManager::instance && LevelManager::instance->saveRef)
    LevelManager::instance->saveRef->ReplacePlate(this, by);
  if (CoreGameplay::instance && &CoreGameplay::instance->platesInLevel() != levelList) {
    Replace(CoreGameplay::instance->platesInLevel(), this, by);
  }
}

// ---- Gray state ------------------------------------------------------------------------------

void Plate::EnableGrayLayer() {
  // The flag is kept even for a hidden stack, which is not painted now; RemoveAfterMysteryReset
  // reads it once the reveal ends.
  isGray = true;
  if (isMystery || isTrayMystery) return;
  const engine::Material* current = SlotZero(BottomPlate());
  if (current && ColorsEqual(current->GetColor("_Color"), GrayOf(darkColor))) return;
  PaintAll(GrayOf(lightColor), GrayOf(darkColor));
  // The partner follows, and since its own check finds this stack gray already, the calls stop
  // there.
  if (isTwin && twin && !twin->isGray) twin->EnableGrayLayer();
}

void Plate::DisableGrayLayer() {
  isGray = false;
  if (isMystery || isTrayMystery) return;
  RevertToOriginalColor();
  if (isTwin && twin && twin->isGray) twin->DisableGrayLayer();
}

void Plate::SetGray() { PaintAll(GrayOf(lightColor), GrayOf(darkColor)); }

void Plate::RevertToOriginalColor() {
  const engine::Material* current = SlotZero(BottomPlate());
  if (current && current->HasColor("_Color") && ColorsEqual(current->GetColor("_Color"), darkColor))
    return;
  PaintAll(lightColor, darkColor);
}

// ---- Mystery ---------------------------------------------------------------------------------

void Plate::EnableMysteryLayer() {
  isMystery = true;
  SetMysteryMat();
  if (!singlePlates.empty() && singlePlates.back() && singlePlates.back()->questionMark) {
    singlePlates.back()->questionMark->SetActive(true);
  }
}

void Plate::SetMysteryMat() {
  if (!mysteryMaterial) return;
  // The one copy goes on both slots of the plates. Each plate also gets the painted materials to
  // put back after its dissolve. Without a mysteryMaterial the stack keeps its look though
  // isMystery is set.
  auto copy = engine::Material::Copy(*mysteryMaterial);
  copy->SetColor("_MainColor", darkColor);
  for (auto& plate : singlePlates) {
    if (!plate) continue;
    plate->originalMaterials = originalMaterial;
    if (engine::Renderer* renderer = RendererOf(*plate)) renderer->SetSharedMaterials({copy, copy});
  }
}

void Plate::DisableMysteryLayer() {
  // Cleared before the dissolve ends, so the stack no longer refuses taps for being hidden while
  // it is still fading.
  isMystery = false;
  RemoveMysteryMat();
  if (!singlePlates.empty() && singlePlates.back() && singlePlates.back()->questionMark) {
    singlePlates.back()->questionMark->SetActive(false);
  }
}

void Plate::RemoveMysteryMat() {
  if (dissolveParticle) {
    dissolveParticle->SetActive(true);
    auto* tint = dissolveParticle->GetComponent<ParticleColorSetter>();
    if (!tint) tint = dissolveParticle->GetComponentInChildren<ParticleColorSetter>(true);
    if (tint) tint->SetColor(lightColor);
  }
  engine::Ref<Plate> self(this);
  for (auto& plate : singlePlates) {
    if (!plate) continue;
    plate->MysteryDissolve([self] {
      if (self) self->RemoveAfterMysteryReset();
    });
  }
}

void Plate::RemoveAfterMysteryReset() {
  // Runs once per plate, and needs to for a gray stack: each plate ends its dissolve by putting
  // the plain materials back, which undoes a gray painted by an earlier plate's call.
  if (isGray) {
    SetGray();
  } else {
    RevertToOriginalColor();
  }
}

// ---- Twins -----------------------------------------------------------------------------------

void Plate::SetTwinPlate(Plate* partner) {
  twin = partner;
  const AllPrefabs* prefabs = LevelManager::instance ? LevelManager::instance->allPrefabs : nullptr;
  if (!prefabs || !prefabs->twinConnectorPrefab) return;
  engine::Transform* parent = twinConnectorParent ? twinConnectorParent.get() : transform();
  engine::GameObject* connector = scene().Instantiate(prefabs->twinConnectorPrefab, nullptr);
  connector->transform().SetParent(parent, true);
  twinConnector = connector;

  const glm::vec3 a = transform()->position();
  const glm::vec3 b = partner ? partner->transform()->position() : a;
  engine::Transform& t = connector->transform();
  t.SetPosition({(a.x + b.x) * 0.5f, a.y + parent->position().y, (a.z + b.z) * 0.5f});
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(glm::vec3(1.0f));
  // Must follow SetPosition: it keeps only the local x of the midpoint and fixes local y and z.
  // With stacks at x 1 and 3 the world midpoint is x 2; with no partner it is this stack's own x.
  t.SetLocalPosition({t.localPosition().x, 0.248f, 0.09f});
}

void Plate::CheckTwin() {
  if (!twin) return;
  if (twinConnector) RemoveTwinConnector();
  twin->HitCallback();
}

void Plate::RemoveTwinConnector() {
  if (twinConnector) {
    twinConnector->SetActive(false);
    engine::Destroy(twinConnector.get());
  }
  twinConnector.Reset();
}

void Plate::OnDestroy() { engine::Tweens::KillTarget(transform()); }

}  // namespace game
