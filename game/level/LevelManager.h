#pragma once
// Builds levels: chooses the baked file for the player's level counter, builds it, hands it to the
// gameplay controller, numbers it, and offers replay, next level and skip. Also keeps the board's
// gray layers up to date and makes emptied trays vanish.

#include <glm/glm.hpp>
#include <memory>
#include <string>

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

  int GetCurrentLevelNumber() const;
  int GetCurrentLevelNumberWithoutHardCount() const;
  std::string GetCurrentLevelString() const;
  int GetHighestLevelNumber() const;
  void UpdateLevelNumber();
  int GetUnlockedDocksCount() const;
  void ReloadLevel();
  void LoadNewLevel();
  void SkipLevel();
  void PlayHardLevel();

  // Board upkeep.
  void CheckForGrayLayer(bool checkAllLayer, int checkIdx);
  void RemovePlate(Plate* plate);
  void RemoveTray(Tray* tray);
  void CheckIfAdjacent(Tray* mysteryTray, Tray* tray);
  void RemoveItems();
  void ShowTrayBase();

  // The last level file that could not be read, and why (empty when the last build was fine).
  const std::string& lastLoadError() const { return lastLoadError_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitAllData();
  void LoadContents();
  bool LoadLevel();
  void MarkHardLevel(const std::string& recordName);
  engine::Co DelayBeforeInit(float dt);
  engine::Co DelayedCall();
  engine::Co CheckWithDelay(float dt, bool checkAllLayer, int checkIdx);
  bool ReadLevelRecord(ProcessedLevelData& out);

  std::string lastLoadError_;
};

}  // namespace game
