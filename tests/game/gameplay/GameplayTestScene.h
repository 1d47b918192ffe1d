#pragma once
// A small board for the gameplay rules: the controller, the level manager, the presentation
// layer, an audio manager, two target anchors, five docks of five places (plus a label child
// each) and hand-made targets and stacks. The presentation layer flies nothing here, so a test
// lands plates itself (Land) and starts a retired target's exit itself (Leave), as the flights
// and VisualLayer::RemoveTarget do in the full game.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/content/LevelInfo.h"
#include "game/content/StringTables.h"
#include "game/content/Strings.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/presentation/VisualLayer.h"
#include "game/scene/GameContent.h"
#include "game/ui/GameEvents.h"

namespace game::testing {

inline constexpr int kDocks = 5;
inline constexpr int kPlacesPerDock = 5;
inline const glm::vec3 kSpawn{-10.0f, 0.0f, 0.0f};
inline const glm::vec3 kPosition1{0.0f, 0.0f, 0.0f};
inline const glm::vec3 kPosition2{-3.0f, 0.0f, 0.0f};

class GameplayTestScene {
 public:
  // `platesPerTarget` is the level's stackSize x matchQuantity (matchQuantity 1 here).
  explicit GameplayTestScene(int platesPerTarget) {
    GameEvents::ClearAllForTests();
    engine::Services::Reset();
    // The scene is built by hand, without content: the labels read the bundled texts.
    static const StringTables texts =
        StringTables::Load(GameContent::DefaultAssetsDir() + "/strings");
    Strings::Install(&texts);
    GameEvents::SetFireObserver(
        [this](std::string_view name, std::optional<bool>) { events.emplace_back(name); });
    info = std::make_shared<LevelInfo>();
    info->levelNumber = "7";
    info->stackSize = platesPerTarget;
    info->matchQuantity = 1;
    {
      engine::Scene::BuildScope build(scene);
      engine::GameObject* managers = scene.CreateGameObject("Managers");
      levelManager = managers->AddComponent<LevelManager>();
      core = managers->AddComponent<CoreGameplay>();
      visual = managers->AddComponent<VisualLayer>();
      managers->AddComponent<AudioManager>();

      targetsParent = &scene.CreateGameObject("Targets")->transform();
      levelManager->targetPosition1 = Anchor("TargetPosition1", kPosition1);
      levelManager->targetPosition2 = Anchor("TargetPosition2", kPosition2);
      levelManager->targetSpawnPoint = Anchor("TargetSpawnPoint", kSpawn);

      engine::GameObject* dockRow = scene.CreateGameObject("Docks");
      for (int d = 0; d < kDocks; ++d) {
        engine::GameObject* dockObject =
            scene.CreateGameObject("Dock " + std::to_string(d), &dockRow->transform());
        Docks* dock = dockObject->AddComponent<Docks>();
        for (int k = 0; k < kPlacesPerDock; ++k) {
          scene.CreateGameObject("Place " + std::to_string(k), &dockObject->transform())
              ->AddComponent<SingleDockSlot>();
        }
        engine::GameObject* label = scene.CreateGameObject("Label", &dockObject->transform());
        if (d >= 3) {
          dock->lockObject = label;
          dock->lockText = label->AddComponent<engine::Text>();
          label->SetActive(false);
        }
        docks.push_back(dock);
        core->docks.emplace_back(dock);
      }
    }
    levelManager->levelInfo = info;
    scene.Step(1.0 / 60.0);  // the docks collect their places when the scene starts
  }

  ~GameplayTestScene() { GameEvents::ClearAllForTests(); }

  // A target at the spawn point with `slotCount` places, appended to the level's queue.
  Target* AddTarget(ColorType color, int slotCount = -1) {
    if (slotCount < 0) slotCount = info->stackSize * info->matchQuantity;
    engine::GameObject* rack = scene.CreateGameObject("Target", targetsParent);
    rack->transform().SetLocalPosition(kSpawn);
    engine::GameObject* trail = scene.CreateGameObject("Trail", &rack->transform());
    Target* target = rack->AddComponent<Target>();
    target->trail = trail;
    target->color = color;
    for (int i = 0; i < slotCount; ++i) {
      target->slots.emplace_back(
          scene.CreateGameObject("Slot " + std::to_string(i), &rack->transform())
              ->AddComponent<Slot>());
    }
    info->allTargets.emplace_back(target);
    return target;
  }

  // A stack of `colors` (bottom first), appended to the level's stacks. The bottom plate is the
  // stack's own object; the others stand apart from it, as they do once a tap has been accepted
  // (destroying the bottom plate on a target must not take the others with it).
  Plate* AddStack(std::vector<ColorType> colors) {
    engine::GameObject* stackObject = scene.CreateGameObject("Stack");
    Plate* plate = stackObject->AddComponent<Plate>();
    for (std::size_t i = 0; i < colors.size(); ++i) {
      engine::GameObject* object =
          i == 0 ? stackObject : scene.CreateGameObject("Plate " + std::to_string(i));
      SinglePlate* single = object->AddComponent<SinglePlate>();
      single->color = colors[i];
      plate->singlePlates.emplace_back(single);
      if (i == 0) plate->singlePlateThis = single;
    }
    plate->plateInfo.color = colors.empty() ? ColorType::NoColor : colors[0];
    plate->plateInfo.stackSize = static_cast<int>(colors.size());
    info->allPlates.emplace_back(plate);
    return plate;
  }

  // A loose plate standing in place k of dock d, as if it had been sent there earlier.
  SinglePlate* PutInDock(int d, int k, ColorType color) {
    Docks* dock = docks[static_cast<std::size_t>(d)];
    SingleDockSlot* place = dock->singleDockSlots[static_cast<std::size_t>(k)].get();
    SinglePlate* single =
        scene.CreateGameObject("Docked", place->transform())->AddComponent<SinglePlate>();
    single->color = color;
    single->isSent = true;
    place->singlePlate = single;
    place->isEmpty = false;
    place->plateVisibleOnDock = single;
    dock->isEmpty = false;
    dock->color = color;
    core->platesInDocks.emplace_back(single);
    return single;
  }
  // Fills every free place of dock d with plates of `color`.
  void FillDock(int d, ColorType color) {
    for (int k = 0; k < kPlacesPerDock; ++k) {
      if (docks[static_cast<std::size_t>(d)]
              ->singleDockSlots[static_cast<std::size_t>(k)]
              ->isEmpty) {
        PutInDock(d, k, color);
      }
    }
  }

  void StartLevel(int levelNumber) {
    // The level manager's own start found no catalogue and left an empty level: put ours back.
    levelManager->levelInfo = info;
    levelManager->currentLevelNumber = levelNumber;
    core->StartGame(info);
  }

  // The flights land plates on their target and VisualLayer::RemoveTarget sends a retired target
  // away: the scene's real VisualLayer does both, so the tests only let time pass. These mark the
  // moments in the tests' story.
  static void Land(Target*, const std::vector<SinglePlate*>&) {}
  static void Land(Target*, Plate*, std::size_t) {}
  static void Leave(Target*) {}

  SingleDockSlot* Place(int d, int k) const {
    return docks[static_cast<std::size_t>(d)]->singleDockSlots[static_cast<std::size_t>(k)].get();
  }
  // The colour assigned to each place of dock d, NoColor for a free place.
  std::vector<ColorType> DockContents(int d) const {
    std::vector<ColorType> out;
    for (int k = 0; k < kPlacesPerDock; ++k) {
      SingleDockSlot* place = Place(d, k);
      out.push_back(place->isEmpty || !place->singlePlate ? ColorType::NoColor
                                                          : place->singlePlate->color);
    }
    return out;
  }
  int CountEvents(std::string_view name) const {
    int n = 0;
    for (auto& e : events) n += e == name ? 1 : 0;
    return n;
  }
  static int TakenSlots(const Target* target) {
    int n = 0;
    for (auto& slot : target->slots) n += slot->isEmpty ? 0 : 1;
    return n;
  }
  const std::vector<engine::AnalyticsReport>& Reports() const {
    return engine::Services::Recording().analytics.reports();
  }

  engine::Scene scene;
  std::shared_ptr<LevelInfo> info;
  LevelManager* levelManager = nullptr;
  CoreGameplay* core = nullptr;
  VisualLayer* visual = nullptr;
  engine::Transform* targetsParent = nullptr;
  std::vector<Docks*> docks;
  std::vector<std::string> events;  // every event fired, in order

 private:
  engine::Transform* Anchor(const char* name, glm::vec3 local) {
    engine::GameObject* anchor = scene.CreateGameObject(name, targetsParent);
    anchor->transform().SetLocalPosition(local);
    return &anchor->transform();
  }
};

}  // namespace game::testing
