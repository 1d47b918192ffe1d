/*
 * Turns one level record into the objects of a board. LoadLevel drives the work: the record comes
 * from the replay snapshot or the catalogue, loses the stacks that have no place, and then yields
 * targets, trays, stacks and twin links in that order, since stacks need their trays and twins
 * need the placed stacks. The finished lists are handed to a fresh levelInfo, and the snapshot
 * keeper is initialised after that. When no record can be had, or a target asks too much of its
 * rack, the result is false and levelInfo is left empty.
 */
#include "game/level/LevelManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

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
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Target.h"
#include "game/input/InputManager.h"
#include "game/level/SaveJson.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/presentation/VisualLayer.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/GameEvents.h"
#include "game/ui/UIManager.h"

// Building the chosen level: its record read and checked, then targets, trays, stacks and twins.

namespace game {
namespace {

// Targets 0, 1 and 2 start shown; with five targets, 3 and 4 are built too but start switched off.
constexpr int kVisibleTargets = 3;
constexpr float kLargeBoardShift = 0.75f;

}  // namespace

// ---- building -------------------------------------------------------------------------------

bool LevelManager::ReadLevelRecord(ProcessedLevelData& out, std::string& source) {
  if (replayGame) {
    // The source is only a label for the error messages of the later steps; on the other path it
    // is the file's name.
    source = "replay snapshot";
    if (!saveRef) {
      ReportContentError("replay requested but there is no snapshot keeper (saveRef)");
      return false;
    }
    out = saveRef->data;
    return true;
  }
  // File numbers start at 1 and catalogue entries at 0, so file 12 is entry 11. An empty catalogue
  // refuses every number here.
  const int index = currentLevelNumberCycled - 1;
  if (index < 0 || index >= GetHighestLevelNumber()) {
    ReportContentError("level file " + std::to_string(currentLevelNumberCycled) +
                       " does not exist (the catalogue has " +
                       std::to_string(GetHighestLevelNumber()) + ")");
    return false;
  }
  source = allPrefabs->processedLevelDataFiles[static_cast<std::size_t>(index)].name;
  // A level read when the content was loaded is not read again; one from its file or the page's
  // pack is read now, and when it cannot be, nothing is played.
  try {
    out = allPrefabs->Level(static_cast<std::size_t>(index));
  } catch (const std::runtime_error& error) {
    ReportContentError(error.what());
    return false;
  }
  return true;
}

void LevelManager::DropUnplaceableStacks(ProcessedLevelData& record, const std::string& source) {
  auto& plates = record.allPlates;
  std::vector<PlateInfo> kept;
  kept.reserve(plates.size());
  // The index is the stack's position in the record as read, so the message points at the right
  // entry even after earlier ones were left out.
  for (std::size_t i = 0; i < plates.size(); ++i) {
    if (plates[i].stackSize < 1) {
      ReportContentError(source + ": allPlates[" + std::to_string(i) +
                         "].stackSize: " + std::to_string(plates[i].stackSize) +
                         " is below 1; the stack is left out");
      continue;
    }
    kept.push_back(plates[i]);
  }
  // Capacity is checked after the short stacks are gone, so they take up no place. Two trays hold
  // 8 stacks: a record of 10 with one of size 0 keeps 9, and then only the last one is cut.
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

// One rack can answer for all targets, because BuildTargets makes each from the same template.
// LoadLevel skips the check when the record has no targets.
bool LevelManager::RackTakesATarget(const Target& rack, const ProcessedLevelData& record,
                                    const std::string& source) {
  // Both factors are widened to 64 bits before the product, so large values in a record cannot
  // overflow an int. A stackSize of 3 with a matchQuantity of 4 asks 12 plates, which a rack of
  // exactly 12 slots still takes.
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
  // A new object replaces the old one instead of being emptied in place, so whoever still shares
  // the previous level keeps it unchanged.
  levelInfo = std::make_shared<LevelInfo>();
}

bool LevelManager::LoadLevel() {
  ProcessedLevelData record;
  std::string source;
  // The catalogue is tested first because ReadLevelRecord uses it without a check of its own. A
  // replay needs it too: its record comes from the snapshot, but the templates for racks, trays
  // and stacks come from here.
  if (!allPrefabs || !ReadLevelRecord(record, source)) {
    if (!allPrefabs) ReportContentError("no catalogue (allPrefabs): nothing to build");
    BuildNothing();
    return false;
  }
  // Sets the name and the hard flag before anything is built; BuildNothing takes both back if the
  // targets turn out not to fit.
  MarkHardLevel(record.levelNumber);
  DropUnplaceableStacks(record, source);

  std::vector<engine::Ref<Target>> targets = BuildTargets(record);
  // A full target waits for as many landings as it has plates: with more than its rack has slots
  // it would wait for ever, and the level could be neither won nor lost.
  if (!targets.empty() && targets.front() && !RackTakesATarget(*targets.front(), record, source)) {
    // These targets are in the scene but not yet in levelInfo, so no later board reset would find
    // them. No tray or stack exists yet, so there is nothing else to undo.
    for (auto& target : targets) {
      if (target) engine::Destroy(target->gameObject());
    }
    BuildNothing();
    return false;
  }

  std::vector<engine::Ref<Tray>> trays = BuildTrays(record);
  std::vector<engine::Ref<Plate>> plates = PlaceStacks(record, trays, source);
  PairTwins(plates);
  // A closed tray partly under a tray of a layer above: its lid keeps under that tray's underside
  // (and over its own stacks).
  for (const auto& lidded : trays) {
    if (!lidded->isMystery) continue;
    const glm::vec3 at = lidded->transform()->localPosition();
    // Infinity stands for no tray above. Each overlapping tray can only lower the value, so the
    // nearest one decides, and heights are measured from the closed tray's own position.
    float ceiling = std::numeric_limits<float>::infinity();
    for (const auto& over : trays) {
      const glm::vec3 o = over->transform()->localPosition();
      // Trays overlap when their centres are less than 1.99 apart in both x and z, so neighbours
      // standing edge to edge at 2.0 do not count. A height difference of 0.01 or less counts as
      // the same layer.
      constexpr float kTrayWidth = 2.0f, kApart = 0.01f;
      if (o.y > at.y + kApart && std::abs(o.x - at.x) < kTrayWidth - kApart &&
          std::abs(o.z - at.z) < kTrayWidth - kApart)
        ceiling = std::min(ceiling, o.y - at.y - Tray::kUnderside);
    }
    if (std::isfinite(ceiling)) lidded->FitLidUnder(ceiling);
  }

  ShowTrayBase();
  levelInfo = std::make_shared<LevelInfo>();
  // The three local lists are given up here, so the step after this one reaches the targets
  // through levelInfo.
  levelInfo->InitAllData(record.levelNumber, record.stackSize, record.boxSize, record.matchQuantity,
                         std::move(plates), std::move(trays), std::move(targets));
  for (auto& target : levelInfo->allTargets) {
    if (target) target->SetMatchSize();
  }
  if (saveRef) saveRef->Initialize();
  return true;
}

std::vector<engine::Ref<Tray>> LevelManager::BuildTrays(const ProcessedLevelData& record) {
  engine::Scene& world = scene();
  std::vector<engine::Ref<Tray>> trays;
  for (std::size_t i = 0; i < record.allTrays.size(); ++i) {
    engine::GameObject* object = world.Instantiate(allPrefabs->trayPrefab, gameContents.get());
    object->transform().SetLocalPosition(record.allTrays[i].position);
    Tray* tray = object->GetComponent<Tray>();
    assert(tray && "trayPrefab must carry a Tray");
    tray->isMystery = record.allTrays[i].isMystery;
    if (tray->isMystery) tray->EnableMysteryColor();
    trays.emplace_back(tray);
    // Ids repeat every four trays: tray 5 gets id 1, the same as tray 1, so an id alone does not
    // single out a tray.
    tray->id = static_cast<int>(i % kStacksPerTray);
  }

  // A large board sits 0.75 further back. A smaller one goes back to where the board started, so a
  // level never depends on which level was built before it (left alone, a small level after a
  // large one would keep the large board's shift).
  if (gameContents) {
    const bool large = static_cast<int>(trays.size()) >= kLargeBoardTrays;
    // Worked out from the recorded start position, not the present one, so two large boards in a
    // row both stand 0.75 back instead of adding up to 1.5.
    gameContents->SetPosition(initGameContentsPosition -
                              glm::vec3(0.0f, 0.0f, large ? kLargeBoardShift : 0.0f));
  }
  return trays;
}

// Fills the trays in list order, four stacks to each. With six stacks, 0 to 3 go into tray 0,
// which the fourth marks full, and stacks 4 and 5 go into tray 1 at places 0 and 1. The counter q
// and the place (i % 4) run in step, so the tray is marked full just as place 3 is taken.
std::vector<engine::Ref<Plate>> LevelManager::PlaceStacks(
    const ProcessedLevelData& record, const std::vector<engine::Ref<Tray>>& trays,
    const std::string& source) {
  engine::Scene& world = scene();
  std::vector<engine::Ref<Plate>> plates;
  std::size_t t = 0;
  int q = 0;
  for (std::size_t i = 0; i < record.allPlates.size(); ++i) {
    // The step to the next tray waits until another stack needs it, so filling the last tray
    // exactly does not run past the end of the list.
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
    // When the tray has no slot for this place, the stack stays a direct child of the tray and
    // ends up at the tray's own origin.
    if (place < static_cast<int>(tray->slots.size()) &&
        tray->slots[static_cast<std::size_t>(place)]) {
      object->transform().SetParent(tray->slots[static_cast<std::size_t>(place)].get(), true);
    }
    // Must follow the change of parent, because a local position is measured from whichever parent
    // the stack has at that moment.
    object->transform().SetLocalPosition(glm::vec3(0.0f));
    if (++q == kStacksPerTray) {
      q = 0;
      tray->isFull = true;
    }
    plates.emplace_back(plate);
    tray->plates.emplace_back(plate);
  }
  return plates;
}

void LevelManager::PairTwins(const std::vector<engine::Ref<Plate>>& plates) {
  // Built from the stacks really placed, not from the record, so the indices still fit the list
  // when PlaceStacks stopped early.
  std::vector<PlateInfo> placed;
  for (auto& plate : plates) placed.push_back(plate->plateInfo);
  // Each start names the first stack of a pair and the next one in the list is its partner: a
  // start of 4 links stacks 4 and 5.
  for (std::size_t i : TwinPairStarts(placed)) {
    Plate* x = plates[i].get();
    Plate* y = plates[i + 1].get();
    x->isTwin = true;
    y->isTwin = true;
    y->twin = x;
    x->SetTwinPlate(y);
  }
}

}  // namespace game
