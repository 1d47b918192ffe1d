/*
 * Wires one scene so that stacks can be built and tapped without loading a level. The constructor
 * fills the palette and templates, then adds the managers, which share one LevelInfo. MakeTray and
 * MakeStack build objects and enter them in that LevelInfo, so trays come first, then stacks, then
 * Link for twins. Played one-shots collect in a list that tests can read.
 */
#pragma once
// A small headless board for the stack tests: the managers a stack talks to, a palette, and
// stack and tray objects built the way the scene's templates and the level build make them.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/AllColors.h"
#include "game/content/AllPrefabs.h"
#include "game/content/LevelInfo.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/level/LevelManager.h"
#include "game/presentation/ParticleColorSetter.h"
#include "game/ui/TutorialManager.h"

namespace game::testing {

inline const engine::Color kRedLight{0.9f, 0.3f, 0.35f, 1.0f};
inline const engine::Color kRedDark{0.6f, 0.1f, 0.15f, 1.0f};
inline const engine::Color kBlueLight{0.3f, 0.5f, 0.95f, 1.0f};
inline const engine::Color kBlueDark{0.1f, 0.2f, 0.7f, 1.0f};
inline const glm::vec3 kPlateStep{0.02f, 0.15f, -0.01f};  // yOffsetTransform's local position

// The templates and the audio listener capture this object and the level manager points at its
// members, so a board must stay where it was constructed and not be copied or moved.
class BoardScene {
 public:
  engine::Scene scene;
  AllColors palette;
  AllPrefabs prefabs;
  // Held by both the level manager and the core gameplay, so a tray or stack added here is seen by
  // both.
  std::shared_ptr<LevelInfo> levelInfo = std::make_shared<LevelInfo>();
  // Every plate gets these same two materials, dark in slot 0 and light in slot 1, which are the
  // slots SlotColor reads.
  std::shared_ptr<engine::Material> plateDark = engine::Material::Create("plate dark", "Plate");
  std::shared_ptr<engine::Material> plateLight = engine::Material::Create("plate light", "Plate");
  std::shared_ptr<engine::Material> mystery = engine::Material::Create("mystery", "Dissolve");
  LevelManager* level = nullptr;
  CoreGameplay* core = nullptr;
  engine::ObjectTemplate stackPrefab;
  engine::ObjectTemplate upperPrefab;
  std::vector<std::string> sounds;  // every one-shot clip played, in order

  BoardScene() {
    plateDark->SetColor("_Color", {1, 1, 1, 1});
    plateLight->SetColor("_Color", {1, 1, 1, 1});
    mystery->SetColor("_MainColor", {0.5f, 0.5f, 0.5f, 1});
    mystery->SetFloat("_DissolveLevel", 1.0f);
    palette.colors = {{ColorType::Red, kRedLight, "red", kRedDark},
                      {ColorType::Blue, kBlueLight, "blue", kBlueDark}};
    // Called once both colours are in the list; an entry added afterwards would need another call.
    palette.SetData();
    upperPrefab = [this](engine::Scene& s, engine::Transform* parent) {
      return BuildPlate(s, parent, "Plate");
    };
    // The template only runs when a stack is instantiated, and builds in the scene it is handed.
    stackPrefab = [this](engine::Scene& s, engine::Transform* parent) {
      return BuildStack(s, parent);
    };
    prefabs.twinConnectorPrefab = [](engine::Scene& s, engine::Transform* parent) {
      return s.CreateGameObject("TwinConnector", parent);
    };

    engine::GameObject* managers = scene.CreateGameObject("Managers");
    level = managers->AddComponent<LevelManager>();
    level->SetEnabled(false);  // keeps its level build from starting; instance is set all the same
    level->allColors = &palette;
    level->allPrefabs = &prefabs;
    level->levelInfo = levelInfo;
    core = managers->AddComponent<CoreGameplay>();
    core->levelInfo = levelInfo;
    managers->AddComponent<TutorialManager>();
    auto* audio = managers->AddComponent<AudioManager>();
    // The only configured sound, without vibration. Playing another one logs a "Sound not found!"
    // warning and adds nothing to the list.
    audio->Sounds.push_back({SoundNames::PlateTap, Haptics::None, "tap", {}});
    listener_ = engine::AudioSource::AddListener(
        [this](const engine::AudioSource&, const engine::AudioEvent& e) {
          // Sounds started by other means, such as music, are left out of the list.
          if (e.kind == engine::AudioEvent::Kind::PlayOneShot) sounds.push_back(e.clip);
        });
  }
  // The listener list outlives this board, so an entry left there would write to a destroyed
  // vector.
  ~BoardScene() { engine::AudioSource::RemoveListener(listener_); }

  // Counts by clip name, so it must match the clip given to PlateTap in the constructor.
  int taps() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), "tap")); }

  // A tray of four places at `position` (places at (+-0.5, 0.05, +-0.5), place 0 at (-x, +z)).
  Tray* MakeTray(glm::vec3 position) {
    engine::GameObject* object = scene.CreateGameObject("Tray");
    object->transform().SetPosition(position);
    auto* tray = object->AddComponent<Tray>();
    const glm::vec3 places[4] = {
        {-0.5f, 0.05f, 0.5f}, {0.5f, 0.05f, 0.5f}, {-0.5f, 0.05f, -0.5f}, {0.5f, 0.05f, -0.5f}};
    for (const glm::vec3& p : places) {
      engine::GameObject* place = scene.CreateGameObject("Place", &object->transform());
      place->transform().SetLocalPosition(p);
      // The order matters: a stack's place number indexes this list. Places are children of the
      // tray, so with the tray at (2, 0, 0) place 0 is at (1.5, 0.05, 0.5).
      tray->slots.push_back(&place->transform());
    }
    levelInfo->allTrays.push_back(tray);
    return tray;
  }

  // A stack built and placed as the level build does it.
  Plate* MakeStack(Tray* tray, int place, ColorType color, int size, bool isMystery = false) {
    // The place must be an index of the tray's slots, 0 to 3 for a tray from MakeTray; it is used
    // unchecked. The scene owns the stack, and the returned pointer is only for use.
    engine::GameObject* object = scene.Instantiate(stackPrefab, tray->transform());
    Plate* plate = object->GetComponent<Plate>();
    plate->plateInfo = PlateInfo{color, size, isMystery, false};
    // Takes no arguments, so the plate's colour, size and mystery flag have to be set before it.
    plate->InitProperties();
    plate->parentTray = tray;
    plate->traySlotIdx = place;
    object->transform().SetParent(tray->slots[static_cast<std::size_t>(place)].get(), true);
    // Puts the stack exactly on its place, whatever position the change of parent left it with. On
    // a tray at (2, 0, 0), place 3 gives (2.5, 0.05, -0.5).
    object->transform().SetLocalPosition(glm::vec3(0.0f));
    tray->plates.push_back(plate);
    levelInfo->allPlates.push_back(plate);
    return plate;
  }

  // Joins two stacks as the level build joins twins.
  static void Link(Plate* a, Plate* b) {
    a->isTwin = b->isTwin = true;
    b->twin = a;
    // Called last and on one side only, when both flags and the link back from b are already set.
    a->SetTwinPlate(b);
  }

  static engine::Renderer* RendererOf(const SinglePlate* plate) {
    return plate->meshRenderer.get();
  }
  // A slot the renderer lacks throws from at() instead of reading past the list. This reads
  // "_Color"; the mystery material has its colour under "_MainColor".
  static engine::Color SlotColor(const SinglePlate* plate, int slot) {
    return plate->meshRenderer->sharedMaterials()
        .at(static_cast<std::size_t>(slot))
        ->GetColor("_Color");
  }

 private:
  // Makes a single plate, used both for the upper plates and as the base of a stack. The question
  // mark starts hidden.
  engine::GameObject* BuildPlate(engine::Scene& s, engine::Transform* parent, const char* name) {
    engine::GameObject* root = s.CreateGameObject(name, parent);
    auto* renderer = root->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({plateDark, plateLight});
    auto* single = root->AddComponent<SinglePlate>();
    single->meshRenderer = renderer;
    single->trail = root->AddComponent<engine::TrailRenderer>();
    engine::GameObject* mark = s.CreateGameObject("QuestionMark", &root->transform());
    mark->SetActive(false);
    single->questionMark = mark;
    return root;
  }

  engine::GameObject* BuildStack(engine::Scene& s, engine::Transform* parent) {
    // The root is itself a plate, so SinglePlate and Plate sit on the same object, as do the
    // renderer and the collider.
    engine::GameObject* root = BuildPlate(s, parent, "Stack");
    root->layer = engine::Layers::NameToLayer("PlateLayer");
    auto* collider = root->AddComponent<engine::BoxCollider>();
    // Half the height of 0.15, so the box reaches from the object's origin up to 0.15, the same
    // rise as kPlateStep's y.
    collider->center = {0.0f, 0.075f, 0.0f};
    collider->size = {0.9f, 0.15f, 0.9f};
    auto* plate = root->AddComponent<Plate>();
    plate->b_collider = collider;
    engine::GameObject* step = s.CreateGameObject("YOffset", &root->transform());
    step->transform().SetLocalPosition(kPlateStep);
    plate->yOffsetTransform = &step->transform();
    engine::GameObject* connectorParent =
        s.CreateGameObject("TwinConnectorParent", &root->transform());
    connectorParent->transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
    plate->twinConnectorParent = &connectorParent->transform();
    engine::GameObject* particle = s.CreateGameObject("Dissolve", &root->transform());
    auto* tint = particle->AddComponent<ParticleColorSetter>();
    tint->particleSystem1 = particle->AddComponent<engine::ParticleSystem>();
    // Hidden until something activates it; its components are already in place by then.
    particle->SetActive(false);
    plate->dissolveParticle = particle;
    plate->mysteryMaterial = mystery;
    // Copied when a stack is built, so upperPrefab must be filled by then, as the constructor
    // does.
    plate->stackingPlatePrefab = upperPrefab;
    return root;
  }

  int listener_ = 0;
};

}  // namespace game::testing
