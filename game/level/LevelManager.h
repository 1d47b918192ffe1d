#pragma once
// Builds levels: chooses the baked file for the player's level counter, builds it, hands it to the
// gameplay controller, numbers it, and offers replay, next level and skip. Also keeps the board's
// gray layers up to date and makes emptied trays vanish.
//
// Bad content never stops the game. Every problem is logged as an error ("Levels: <file>: ...")
// and kept in lastLoadError(); the game stays playable (the player can still skip):
//   - a level file that cannot be read, or a chosen file number with no file: nothing is built
//     (levelInfo is a fresh empty level, the replay snapshot keeps the last good level), the label
//     shows the number, and no start is reported, no gray check runs and ActionStartGame is not
//     fired, so nothing acts on a level that does not exist;
//   - a stack whose stackSize is below 1 holds no plate: it is dropped from the record before the
//     stacks are placed, so the stacks after it move up one place (and the snapshot, hence a
//     replay, shows the same layout as the first build);
//   - stacks beyond four per tray (more than 4 x trays) have no place: they are dropped;
//   - a target asking more plates (stackSize x matchQuantity) than the rack template has slots
//     could never leave: such a level is not built, as an unreadable file;
//   - a level list that cannot be read counts as empty; cycling over an empty list
//     (loadProcessedData) falls back to the plain choice instead of dividing by zero. The list is
//     read when a choice first cycles over it, so a game that never does reads it never.
// A stored level counter below 1 is treated as 1.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/content/AllColors.h"
#include "game/content/AllLevelData.h"
#include "game/content/AllPrefabs.h"
#include "game/content/LevelInfo.h"
#include "game/content/ProcessedLevelData.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CameraResponsiveness;
class Plate;
class SaveJson;
class SinglePlate;
class Target;
class Tray;

class LevelManager : public engine::Component {
 public:
  static LevelManager* instance;

  AllColors* allColors = nullptr;    // the palette (owned by the scene's content)
  AllPrefabs* allPrefabs = nullptr;  // the catalogue
  AllLevelData allLevelData;
  engine::Ref<engine::Transform> gameContents;
  engine::Ref<engine::Transform> targetSpawnPoint;
  engine::Ref<engine::Transform> targetPosition1;
  engine::Ref<engine::Transform> targetPosition2;
  engine::Ref<engine::GameObject> trayBase;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::GameObject> levelTextHolder;
  engine::Ref<engine::GameObject> hardLevelTextHolder;
  int dockUnlockLevel1 = 4;
  int dockUnlockLevel2 = 8;
  int currentLevelNumber = 0;
  int currentLevelNumberCycled = 1;
  std::string currentLevelName;
  std::shared_ptr<LevelInfo> levelInfo;
  bool loadProcessedData = false;
  int recycledMinLevel = 1;
  int lastLevel = -1;
  bool replayGame = false;
  engine::Ref<SaveJson> saveRef;
  bool isHardLevel = false;
  glm::vec3 initGameContentsPosition{0.0f};
  int currentLevelNumberWithoutBonus = -1;
  bool isRecycled = false;
  engine::Ref<CameraResponsiveness> cameraResponsiveness;

  // The progress store's counters, read afresh (below 1 reads as 1).
  int GetCurrentLevelNumber() const;
  int GetCurrentLevelNumberWithoutHardCount() const;
  // The level text for analytics: "12a" for a hard level shown as 12 (up to 30), else "12".
  std::string GetCurrentLevelString() const;
  // The number of baked level files.
  int GetHighestLevelNumber() const;
  // After a win or a skip: both counters advance, the shown one only for a level that was not hard.
  void UpdateLevelNumber();
  // 3, 4 or 5 docks for currentLevelNumber.
  int GetUnlockedDocksCount() const;
  // False from the moment the level being played is won (ActionGameComplete) until the next build
  // starts. A replay or a skip in that time would count the won level a second time and pass over
  // the next file, so the replay and skip controls, ReloadLevel and SkipLevel do nothing then; the
  // win's own clear-up and panel follow, and its Next builds the next level.
  bool CanLeaveLevel() const { return !isLevelWon_; }
  // Replays the snapshot of the level last built, 0.01 s later. The restart event must have
  // cleared the board unless the game is over (then this clears it). Nothing once the level is
  // won (CanLeaveLevel), nor while a replay's or a skip's build is still pending.
  void ReloadLevel();
  // Builds the current level at once; the counters were advanced by the win.
  void LoadNewLevel();
  // Completes every tween without callbacks, clears the board, and 0.1 s later advances the
  // counters and builds the next level. Nothing once the level is won (CanLeaveLevel), nor while a
  // replay's or a skip's build is pending.
  void SkipLevel();
  // Reports the start of the hard level announced by its panel.
  void PlayHardLevel();

  // Board upkeep.
  // Marks covered stacks gray: every tray (checkAllLayer), else the five trays listed before
  // checkIdx (checkIdx - 1 down to checkIdx - 5, not below 0).
  void CheckForGrayLayer(bool checkAllLayer, int checkIdx);
  // Drops a played stack from levelInfo.allPlates (nothing when it is not there).
  void RemovePlate(Plate* plate);
  // Makes an emptied tray vanish (see the .cpp for the order of events). A bottom tray (index 0..3,
  // local y below 0.4) stays, empty, in place and in the list.
  void RemoveTray(Tray* tray);
  // Opens mysteryTray when tray's own collider lies in the box of half-extent 1 around it.
  void CheckIfAdjacent(Tray* mysteryTray, Tray* tray);
  // Destroys every tray of the level (with the stacks in them), any tray still vanishing and any
  // plate parked from a vanished tray that is still waiting for its flight, and
  // empties the three lists of levelInfo.
  void RemoveItems();
  void ShowTrayBase();

  // The last content problem met by a build (empty when the last build had none).
  const std::string& lastLoadError() const { return lastLoadError_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitAllData();
  // allLevelData, read the first time it is asked for: the list read with the content, else the
  // list's file (reported, and empty, when it cannot be read).
  const AllLevelData& LevelList();
  void LoadContents();
  // Sets currentLevelNumberCycled and lastLevel for a build from a file (not for a replay): file n
  // for level n, past the last file a draw that never repeats the previous build's file when
  // there is another to take.
  void ChooseLevelFile(int fileCount);
  // Builds the chosen record; false when there was no record to build (nothing was created).
  bool LoadLevel();
  void MarkHardLevel(const std::string& recordName);
  // The record's targets, made from the rack template at the spawn point; the first three shown.
  std::vector<engine::Ref<Target>> BuildTargets(const ProcessedLevelData& record);
  // Whether a rack like `rack` has a slot for every plate a target of the record takes; false
  // (error logged with the file) when it has fewer.
  bool RackTakesATarget(const Target& rack, const ProcessedLevelData& record,
                        const std::string& source);
  // The steps of LoadLevel after the targets: the trays at their places (and the board moved back
  // for a large one), the stacks in the trays in list order, then the twin pairs linked.
  std::vector<engine::Ref<Tray>> BuildTrays(const ProcessedLevelData& record);
  std::vector<engine::Ref<Plate>> PlaceStacks(const ProcessedLevelData& record,
                                              const std::vector<engine::Ref<Tray>>& trays,
                                              const std::string& source);
  void PairTwins(const std::vector<engine::Ref<Plate>>& plates);
  // What a build that cannot go on leaves: no name, not hard, a fresh empty level.
  void BuildNothing();
  engine::Co DelayBeforeInit(float dt);
  engine::Co DelayedCall();
  engine::Co CheckWithDelay(float dt, bool checkAllLayer, int checkIdx);
  // The snapshot on a replay, else the chosen file. False (error logged) when neither can be had.
  bool ReadLevelRecord(ProcessedLevelData& out, std::string& source);
  // Drops the stacks a build cannot place (see the top of this file), logging each.
  void DropUnplaceableStacks(ProcessedLevelData& record, const std::string& source);
  void ReportContentError(const std::string& text);

  void OnGameComplete();

  std::string lastLoadError_;
  bool levelListRead_ = false;
  bool levelBuilt_ = false;
  bool isLevelWon_ = false;
  // A replay's or a skip's build is waiting for its delay.
  bool buildPending_ = false;
  // Trays out of levelInfo.allTrays that are still shrinking; a board reset destroys them too,
  // since a skip completes their shrink without the callback that would.
  std::vector<engine::Ref<Tray>> vanishingTrays_;
  // Plates of played stacks that were still waiting at their tray place for their flight when the
  // tray shrank away (a tall stack leaves one plate at a time, the bottom one last). They wait
  // under the board instead; a board reset destroys those whose flight has not taken them yet.
  struct ParkedPlate {
    engine::Ref<SinglePlate> plate;
    engine::Ref<engine::Transform> under;
  };
  std::vector<ParkedPlate> parkedPlates_;
  void ParkWaitingPlates(Tray* tray);
};

}  // namespace game
