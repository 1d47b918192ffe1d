#include "game/level/LevelManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/services/Services.h"
#include "engine/storage/Json.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/BoardRules.h"
#include "game/content/ColorType.h"
#include "game/content/LevelFiles.h"
#include "game/content/StringKeys.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Target.h"
#include "game/input/InputManager.h"
#include "game/level/SaveJson.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/presentation/VisualLayer.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/GameEvents.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"

namespace game {

LevelManager* LevelManager::instance = nullptr;

namespace {

constexpr int kVisibleTargets = 3;
constexpr float kLargeBoardShift = 0.75f;

std::uint32_t TrayMask() { return engine::LayerMask::GetMask({kTrayLayer}); }

bool Contains(const std::string& text, char c) { return text.find(c) != std::string::npos; }

}  // namespace

// ---- hooks ----------------------------------------------------------------------------------

void LevelManager::Awake() {
  instance = this;
  GameEvents::ActionGameComplete.Subscribe(this, &LevelManager::OnGameComplete);
}

void LevelManager::OnDestroy() {
  GameEvents::ActionGameComplete.Unsubscribe(this, &LevelManager::OnGameComplete);
  if (instance == this) instance = nullptr;
}

void LevelManager::OnGameComplete() { isLevelWon_ = true; }

void LevelManager::Start() {
  if (cameraResponsiveness && targetPosition2)
    cameraResponsiveness->SetXOffsetForWideDevice(targetPosition2.get());
  if (gameContents) initGameContentsPosition = gameContents->position();
  if (allColors) allColors->SetData();
  if (allPrefabs) {
    try {
      allLevelData = ReadAllLevelData(allPrefabs->levelDataJson);
    } catch (const engine::JsonReadError& error) {
      allLevelData = {};
      ReportContentError(error.what());
    }
  }
  InitAllData();
}

// ---- level choice and numbering -------------------------------------------------------------

int LevelManager::GetCurrentLevelNumber() const {
  return std::max(1, static_cast<int>(UserProgressModel::Instance().CurrentLevel()));
}

int LevelManager::GetCurrentLevelNumberWithoutHardCount() const {
  return std::max(1,
                  static_cast<int>(UserProgressModel::Instance().CurrentLevelWithoutHardCount()));
}

int LevelManager::GetHighestLevelNumber() const {
  return allPrefabs ? static_cast<int>(allPrefabs->processedLevelDataFiles.size()) : 0;
}

std::string LevelManager::GetCurrentLevelString() const {
  const int n = currentLevelNumberWithoutBonus;
  if (n <= 30 && Contains(currentLevelName, 'a')) return std::to_string(n) + "a";
  return std::to_string(n);
}

void LevelManager::UpdateLevelNumber() {
  UserProgressModel& progress = UserProgressModel::Instance();
  progress.UpdateLevels(1, isHardLevel ? 0 : 1);
}

int LevelManager::GetUnlockedDocksCount() const {
  const int level = currentLevelNumber;
  if (level < dockUnlockLevel1) return 3;
  if (level >= dockUnlockLevel2 + 1) return 5;
  return 4;
}

void LevelManager::InitAllData() {
  isLevelWon_ = false;
  isHardLevel = false;
  lastLoadError_.clear();
  currentLevelNumber = GetCurrentLevelNumber();
  currentLevelNumberWithoutBonus = GetCurrentLevelNumberWithoutHardCount();
  const int fileCount = GetHighestLevelNumber();
  isRecycled = currentLevelNumber > fileCount;

  // A replay rebuilds the snapshot of the file built last and makes no choice, so the file the
  // next draw avoids stays the one the player has just played.
  if (!replayGame) ChooseLevelFile(fileCount);

  levelBuilt_ = LoadLevel();
  if (levelBuilt_ && CoreGameplay::instance) CoreGameplay::instance->StartGame(levelInfo);
  LoadContents();
  if (levelBuilt_) {
    StartCoroutine(CheckWithDelay(0.1f, true, 0));
    GameEvents::FireEventStartGameAction();
  }
  replayGame = false;
}

void LevelManager::ChooseLevelFile(int fileCount) {
  int chosen = currentLevelNumber;
  if (isRecycled) {
    chosen = engine::Random::Range(recycledMinLevel, fileCount);
    if (chosen == lastLevel) {
      if (chosen + 1 <= fileCount) {
        chosen = chosen + 1;
      } else if (chosen - 1 >= 1) {
        chosen = chosen - 1;
      }  // else a single file: there is no other, so it is played again
    }
  }
  currentLevelNumberCycled = chosen;
  lastLevel = chosen;
  if (loadProcessedData) {
    const int listLength = static_cast<int>(allLevelData.levels.size());
    if (listLength > 0) {
      const int m = currentLevelNumber % listLength;
      currentLevelNumberCycled = m == 0 ? listLength : m;
    } else {
      ReportContentError(allPrefabs ? allPrefabs->levelDataJson.name +
                                          ": the level list is empty; cycling over it is off"
                                    : "no catalogue: cycling over the level list is off");
    }
  }
}

void LevelManager::MarkHardLevel(const std::string& recordName) {
  currentLevelName = recordName;
  if (Contains(recordName, 'a')) {
    currentLevelName = std::to_string(currentLevelNumber) + "a";
    if (!isRecycled) isHardLevel = true;
  }
}

void LevelManager::LoadContents() {
  SetLocalizedText(levelText.get(), keys::kLevelLabel,
                   std::to_string(currentLevelNumberWithoutBonus));
  if (isHardLevel) {
    if (levelTextHolder) levelTextHolder->SetActive(false);
    if (hardLevelTextHolder) hardLevelTextHolder->SetActive(true);
    if (UIManager::instance) UIManager::instance->EnableHardLevelPanel();
    return;  // PlayHardLevel reports the start once the player takes the challenge
  }
  if (levelTextHolder) levelTextHolder->SetActive(true);
  if (hardLevelTextHolder) hardLevelTextHolder->SetActive(false);
  if (UIManager::instance) UIManager::instance->DisableHardLevelPanel();
  if (levelBuilt_) engine::Services::Analytics().ReportLevelStart(GetCurrentLevelString());
}

void LevelManager::PlayHardLevel() {
  engine::Services::Analytics().ReportLevelStart(GetCurrentLevelString());
}

void LevelManager::ReloadLevel() {
  if (!CanLeaveLevel()) return;
  // One build at a time: a second one would put a second board over the first, which no list
  // would know of, and a second skip would count the level twice. The first request wins.
  if (buildPending_) return;
  buildPending_ = true;
  replayGame = true;
  if (CoreGameplay::instance && CoreGameplay::instance->isGameOver)
    CoreGameplay::instance->ClearAllData();
  StartCoroutine(DelayBeforeInit(0.01f));
}

engine::Co LevelManager::DelayBeforeInit(float dt) {
  co_await engine::WaitForSeconds(dt);
  buildPending_ = false;
  InitAllData();
}

void LevelManager::LoadNewLevel() { InitAllData(); }

void LevelManager::SkipLevel() {
  if (!CanLeaveLevel()) return;
  if (buildPending_) return;  // as in ReloadLevel
  buildPending_ = true;
  engine::Tweens::CompleteAll(false);
  if (CoreGameplay::instance) CoreGameplay::instance->ClearAllData();
  StartCoroutine(DelayedCall());
}

engine::Co LevelManager::DelayedCall() {
  co_await engine::WaitForSeconds(0.1);
  buildPending_ = false;
  UpdateLevelNumber();
  InitAllData();
}

void LevelManager::ReportContentError(const std::string& text) {
  lastLoadError_ = "Levels: " + text;
  engine::Log::Error(lastLoadError_);
}

// ---- building -------------------------------------------------------------------------------

bool LevelManager::ReadLevelRecord(ProcessedLevelData& out, std::string& source) {
  if (replayGame) {
    source = "replay snapshot";
    if (!saveRef) {
      ReportContentError("replay requested but there is no snapshot keeper (saveRef)");
      return false;
    }
    out = saveRef->data;
    return true;
  }
  const int index = currentLevelNumberCycled - 1;
  if (index < 0 || index >= GetHighestLevelNumber()) {
    ReportContentError("level file " + std::to_string(currentLevelNumberCycled) +
                       " does not exist (the catalogue has " +
                       std::to_string(GetHighestLevelNumber()) + ")");
    return false;
  }
  const TextAsset& file = allPrefabs->processedLevelDataFiles[static_cast<std::size_t>(index)];
  source = file.name;
  try {
    out = ReadProcessedLevelData(file);
  } catch (const engine::JsonReadError& error) {
    ReportContentError(error.what());
    return false;
  }
  return true;
}

void LevelManager::DropUnplaceableStacks(ProcessedLevelData& record, const std::string& source) {
  auto& plates = record.allPlates;
  std::vector<PlateInfo> kept;
  kept.reserve(plates.size());
  for (std::size_t i = 0; i < plates.size(); ++i) {
    if (plates[i].stackSize < 1) {
      ReportContentError(source + ": allPlates[" + std::to_string(i) +
                         "].stackSize: " + std::to_string(plates[i].stackSize) +
                         " is below 1; the stack is left out");
      continue;
    }
    kept.push_back(plates[i]);
  }
  const std::size_t capacity = record.allTrays.size() * kStacksPerTray;
  if (kept.size() > capacity) {
    ReportContentError(source + ": allPlates: " + std::to_string(kept.size()) + " stacks for " +
                       std::to_string(record.allTrays.size()) +
                       " trays (at most 4 per tray); the last " +
                       std::to_string(kept.size() - capacity) + " are left out");
    kept.resize(capacity);
  }
  plates = std::move(kept);
}

std::vector<engine::Ref<Target>> LevelManager::BuildTargets(const ProcessedLevelData& record) {
  std::vector<engine::Ref<Target>> targets;
  engine::Transform* targetParent = targetPosition1 ? targetPosition1->parent() : nullptr;
  for (std::size_t i = 0; i < record.allTargets.size(); ++i) {
    engine::GameObject* object = scene().Instantiate(allPrefabs->rackPrefab, targetParent);
    if (targetSpawnPoint) object->transform().SetLocalPosition(targetSpawnPoint->localPosition());
    Target* target = object->GetComponent<Target>();
    assert(target && "rackPrefab must carry a Target");
    target->targetData = record.allTargets[i];
    target->SetColor(ParseColorType(record.allTargets[i].color));
    targets.emplace_back(target);
    // The controller shows the others as the queue moves up.
    if (i >= kVisibleTargets) object->SetActive(false);
  }
  return targets;
}

bool LevelManager::RackTakesATarget(const Target& rack, const ProcessedLevelData& record,
                                    const std::string& source) {
  const std::int64_t perTarget =
      static_cast<std::int64_t>(record.stackSize) * static_cast<std::int64_t>(record.matchQuantity);
  const auto slots = static_cast<std::int64_t>(rack.slots.size());
  if (perTarget <= slots) return true;
  ReportContentError(source + ": matchQuantity: stackSize " + std::to_string(record.stackSize) +
                     " x matchQuantity " + std::to_string(record.matchQuantity) + " asks " +
                     std::to_string(perTarget) + " plates of each target, more than the " +
                     std::to_string(slots) + " slots of a rack; the level is not built");
  return false;
}

void LevelManager::BuildNothing() {
  currentLevelName.clear();
  isHardLevel = false;
  levelInfo = std::make_shared<LevelInfo>();
}

bool LevelManager::LoadLevel() {
  ProcessedLevelData record;
  std::string source;
  if (!allPrefabs || !ReadLevelRecord(record, source)) {
    if (!allPrefabs) ReportContentError("no catalogue (allPrefabs): nothing to build");
    BuildNothing();
    return false;
  }
  MarkHardLevel(record.levelNumber);
  DropUnplaceableStacks(record, source);
  engine::Scene& world = scene();

  std::vector<engine::Ref<Target>> targets = BuildTargets(record);
  // A full target waits for as many landings as it has plates: with more than its rack has slots
  // it would wait for ever, and the level could be neither won nor lost.
  if (!targets.empty() && targets.front() && !RackTakesATarget(*targets.front(), record, source)) {
    for (auto& target : targets) {
      if (target) engine::Destroy(target->gameObject());
    }
    BuildNothing();
    return false;
  }

  std::vector<engine::Ref<Tray>> trays;
  for (std::size_t i = 0; i < record.allTrays.size(); ++i) {
    engine::GameObject* object = world.Instantiate(allPrefabs->trayPrefab, gameContents.get());
    object->transform().SetLocalPosition(record.allTrays[i].position);
    Tray* tray = object->GetComponent<Tray>();
    assert(tray && "trayPrefab must carry a Tray");
    tray->isMystery = record.allTrays[i].isMystery;
    if (tray->isMystery) tray->EnableMysteryColor();
    trays.emplace_back(tray);
    tray->id = static_cast<int>(i % kStacksPerTray);
  }

  // A large board sits 0.75 further back. A smaller one goes back to where the board started, so a
  // level never depends on which level was built before it (left alone, a small level after a
  // large one would keep the large board's shift).
  if (gameContents) {
    const bool large = static_cast<int>(trays.size()) >= kLargeBoardTrays;
    gameContents->SetPosition(initGameContentsPosition -
                              glm::vec3(0.0f, 0.0f, large ? kLargeBoardShift : 0.0f));
  }

  std::vector<engine::Ref<Plate>> plates;
  std::size_t t = 0;
  int q = 0;
  for (std::size_t i = 0; i < record.allPlates.size(); ++i) {
    if (t < trays.size() && trays[t]->isFull) ++t;
    // Only a tray template that starts full could get here: DropUnplaceableStacks keeps at most
    // four stacks per tray.
    if (t >= trays.size() || !trays[t]) {
      ReportContentError(source + ": allPlates[" + std::to_string(i) +
                         "] and later: no tray left to stand in");
      break;
    }
    Tray* tray = trays[t].get();
    engine::GameObject* object = world.Instantiate(allPrefabs->platePrefab, tray->transform());
    Plate* plate = object->GetComponent<Plate>();
    assert(plate && "platePrefab must carry a Plate");
    plate->plateInfo = record.allPlates[i];
    plate->InitProperties();
    plate->parentTray = tray;
    const int place = static_cast<int>(i % kStacksPerTray);
    plate->traySlotIdx = place;
    if (place < static_cast<int>(tray->slots.size()) &&
        tray->slots[static_cast<std::size_t>(place)]) {
      object->transform().SetParent(tray->slots[static_cast<std::size_t>(place)].get(), true);
    }
    object->transform().SetLocalPosition(glm::vec3(0.0f));
    if (++q == kStacksPerTray) {
      q = 0;
      tray->isFull = true;
    }
    plates.emplace_back(plate);
    tray->plates.emplace_back(plate);
  }

  std::vector<PlateInfo> placed;
  for (auto& plate : plates) placed.push_back(plate->plateInfo);
  for (std::size_t i : TwinPairStarts(placed)) {
    Plate* x = plates[i].get();
    Plate* y = plates[i + 1].get();
    x->isTwin = true;
    y->isTwin = true;
    y->twin = x;
    x->SetTwinPlate(y);
  }

  ShowTrayBase();
  levelInfo = std::make_shared<LevelInfo>();
  levelInfo->InitAllData(record.levelNumber, record.stackSize, record.boxSize, record.matchQuantity,
                         std::move(plates), std::move(trays), std::move(targets));
  for (auto& target : levelInfo->allTargets) {
    if (target) target->SetMatchSize();
  }
  if (saveRef) saveRef->Initialize();
  return true;
}

// ---- gray layers and tray removal -----------------------------------------------------------

engine::Co LevelManager::CheckWithDelay(float dt, bool checkAllLayer, int checkIdx) {
  co_await engine::WaitForEndOfFrame();
  if (InputManager* input = InputManager::instance) {
    input->selectedPlate.Reset();
    input->selectedOnStart.Reset();
    input->fingerId = -1;
  }
  co_await engine::WaitForSeconds(dt);
  CheckForGrayLayer(checkAllLayer, checkIdx);
}

void LevelManager::CheckForGrayLayer(bool checkAllLayer, int checkIdx) {
  if (!levelInfo) return;
  const auto& trays = levelInfo->allTrays;
  const int count = static_cast<int>(trays.size());
  const int top = checkAllLayer ? count - 1 : checkIdx - 1;
  const int bottom = checkAllLayer ? 0 : std::max(0, checkIdx - kRecheckedTrays);
  // One picture of the tray colliders for every ray of this check: the gray operations move no
  // collider, and a ray then looks only at the trays near it, so a whole board is checked in time
  // linear in its trays rather than quadratic.
  const engine::ColliderGrid trayColliders(engine::Physics::System(), TrayMask());
  const auto covered = [&trayColliders](const glm::vec3& point) {
    return trayColliders.Raycast(point, engine::kWorldUp, kCoverReach).has_value();
  };

  for (int i = top; i >= bottom; --i) {
    if (i >= count || !trays[static_cast<std::size_t>(i)]) continue;
    // A copy: the gray operations do not change the list, but nothing here relies on that.
    auto stacks = trays[static_cast<std::size_t>(i)]->plates;
    for (auto& ref : stacks) {
      Plate* x = ref.get();
      if (!x) continue;
      bool gray = covered(x->transform()->position());
      if (!gray && x->isTwin && x->twin) gray = covered(x->twin->transform()->position());
      if (gray) {
        if (x->parentTray) x->parentTray->isGray = true;
        x->EnableGrayLayer();
      } else {
        if (x->parentTray) x->parentTray->DisableGrayColor();
        x->DisableGrayLayer();
      }
    }
  }
  for (int i = top; i >= bottom; --i) {
    if (i >= count) continue;
    Tray* tray = trays[static_cast<std::size_t>(i)].get();
    if (!tray) continue;
    if (tray->isGray) {
      tray->EnableGrayColor();
    } else {
      tray->DisableGrayColor();
    }
  }
}

void LevelManager::RemovePlate(Plate* plate) {
  if (!levelInfo) return;
  auto& plates = levelInfo->allPlates;
  auto it = std::find_if(plates.begin(), plates.end(),
                         [plate](const engine::Ref<Plate>& p) { return p.get() == plate; });
  if (it != plates.end()) plates.erase(it);
}

// Order of events for a tray of an upper layer: it leaves the list at once, the smoke shows 0.15 s
// later, at 0.25 s the shrink ends and the tray is destroyed, and after that frame's end plus
// 0.1 s the five trays listed before it are checked again for cover.
void LevelManager::RemoveTray(Tray* tray) {
  if (!levelInfo || !tray) return;
  auto& trays = levelInfo->allTrays;
  auto it = std::find_if(trays.begin(), trays.end(),
                         [tray](const engine::Ref<Tray>& t) { return t.get() == tray; });
  if (it == trays.end()) return;

  // Copied: opening a tray must not disturb the walk, whatever it triggers.
  auto all = trays;
  for (auto& m : all) {
    if (m && m->isMystery) CheckIfAdjacent(m.get(), tray);
  }
  // Re-found: an opening may have run code that changed the list.
  it = std::find_if(trays.begin(), trays.end(),
                    [tray](const engine::Ref<Tray>& t) { return t.get() == tray; });
  if (it == trays.end()) return;
  const int index = static_cast<int>(it - trays.begin());
  engine::Transform* t = tray->transform();
  if (index < kBottomLayerTrays && t->localPosition().y < kBottomLayerHeight) return;

  if (VisualLayer::instance) {
    VisualLayer::instance->ShowVFX(t->position() + 0.3f * engine::kWorldUp, t->parent(), 0.15f,
                                   VFX::TrayDestroySmoke, ColorType::NoColor);
  }
  engine::Ref<LevelManager> self(this);
  engine::Ref<Tray> vanishing(tray);
  engine::Tweens::Scale(t, glm::vec3(0.0f), 0.25f)
      .SetEase(engine::Ease::InBack)
      .OnComplete([self, vanishing, index] {
        if (vanishing) {
          if (self) self->ParkWaitingPlates(vanishing.get());
          engine::Destroy(vanishing->gameObject());
        }
        if (self) self->StartCoroutine(self->CheckWithDelay(0.1f, false, index));
      });
  vanishingTrays_.erase(std::remove_if(vanishingTrays_.begin(), vanishingTrays_.end(),
                                       [](const engine::Ref<Tray>& r) { return !r; }),
                        vanishingTrays_.end());
  vanishingTrays_.push_back(vanishing);
  trays.erase(trays.begin() + index);
}

void LevelManager::ParkWaitingPlates(Tray* tray) {
  // An emptied tray holds no stack any more: every plate still under it belongs to a played
  // stack whose flight has not started yet.
  engine::Transform* under = tray->transform()->parent();
  // Only the lowest plate of each pile moves; plates riding on it go along.
  std::vector<SinglePlate*> waiting;
  for (SinglePlate* plate : tray->gameObject()->GetComponentsInChildren<SinglePlate>(true)) {
    engine::Transform* parent = plate->transform()->parent();
    if (!parent || !parent->gameObject()->GetComponent<SinglePlate>()) waiting.push_back(plate);
  }
  parkedPlates_.erase(std::remove_if(parkedPlates_.begin(), parkedPlates_.end(),
                                     [](const ParkedPlate& p) { return !p.plate; }),
                      parkedPlates_.end());
  for (SinglePlate* plate : waiting) {
    plate->transform()->SetParent(under, true);
    parkedPlates_.push_back({plate, under});
  }
}

void LevelManager::CheckIfAdjacent(Tray* mysteryTray, Tray* tray) {
  if (!mysteryTray || !tray) return;
  const auto hits = engine::Physics::OverlapBox(mysteryTray->transform()->position(),
                                                glm::vec3(1.0f), TrayMask());
  for (engine::BoxCollider* collider : hits) {
    if (collider->gameObject() == tray->gameObject()) {
      mysteryTray->DisableMysteryColor();
      return;
    }
  }
}

void LevelManager::RemoveItems() {
  if (levelInfo) {
    for (auto& tray : levelInfo->allTrays) {
      if (tray) engine::Destroy(tray->gameObject());
    }
  }
  for (auto& tray : vanishingTrays_) {
    if (tray) engine::Destroy(tray->gameObject());
  }
  vanishingTrays_.clear();
  for (auto& parked : parkedPlates_) {
    if (parked.plate && parked.plate->transform()->parent() == parked.under.get())
      engine::Destroy(parked.plate->gameObject());
  }
  parkedPlates_.clear();
  if (levelInfo) {
    levelInfo->allPlates.clear();
    levelInfo->allTrays.clear();
    levelInfo->allTargets.clear();
  }
}

void LevelManager::ShowTrayBase() {
  if (trayBase) trayBase->SetActive(true);
}

}  // namespace game
