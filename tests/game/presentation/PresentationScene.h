#pragma once
// A small scene for the animation layer: the level manager with a palette and the target anchor,
// the controller (for its game-over flag), the animation layer with its four effect templates and
// the dock alert, an audio manager that is listened to, one target with four slots and one dock of
// five places. Time is stepped in 1 ms frames so moments can be read off to the millisecond.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/board/SinglePlate.h"
#include "game/content/AllColors.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"
#include "game/presentation/ParticleColorSetter.h"
#include "game/presentation/VisualLayer.h"

namespace presentation_test {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

inline constexpr double kFrame = 0.001;
inline const glm::vec3 kAnchor{0.0f, 4.0f, 6.0f};       // where the current target stands
inline const glm::vec3 kTargetAway{12.0f, 4.0f, 6.0f};  // where the target object really is
inline const glm::vec3 kDockAt{-2.0f, 4.0f, -3.0f};
// Effect templates are authored turned, so "left as placed" and "no rotation" differ.
inline const glm::quat kTemplateTurn = engine::EulerToQuat({0.0f, 30.0f, 0.0f});

struct Heard {
  engine::AudioEvent::Kind kind;
  std::string clip;
  float volume;
};

class PresentationScene : public ::testing::Test {
 protected:
  void SetUp() override {
    palette.colors = {
        {game::ColorType::Red, {0.9f, 0.1f, 0.1f, 0.5f}, "red", {0.4f, 0.0f, 0.0f, 1.0f}},
        {game::ColorType::Blue, {0.1f, 0.2f, 0.9f, 1.0f}, "blue", {0.0f, 0.0f, 0.4f, 1.0f}}};
    palette.SetData();
    listener = engine::AudioSource::AddListener(
        [this](const engine::AudioSource&, const engine::AudioEvent& e) {
          heard.push_back({e.kind, e.clip, e.volume});
        });

    GameObject* managers = scene.CreateGameObject("Managers");
    level = managers->AddComponent<game::LevelManager>();
    level->allColors = &palette;
    level->targetPosition1 = &scene.CreateGameObject("TargetPosition1")->transform();
    level->targetPosition1->SetPosition(kAnchor);
    level->levelInfo = std::make_shared<game::LevelInfo>();
    level->levelInfo->stackSize = 5;
    level->levelInfo->matchQuantity = 1;
    core = managers->AddComponent<game::CoreGameplay>();
    audio = managers->AddComponent<game::AudioManager>();
    audio->Sounds = {{game::SoundNames::PlateTrail, game::Haptics::None, "trail", {}},
                     {game::SoundNames::PlatePlace, game::Haptics::None, "place", {}},
                     {game::SoundNames::TargetFill2, game::Haptics::None, "fill2", {}}};

    visual = managers->AddComponent<game::VisualLayer>();
    visual->plateFill = [](Scene& s, Transform* parent) {
      GameObject* o = Effect(s, "PlateFill", parent);
      auto* setter = o->AddComponent<game::ParticleColorSetter>();
      setter->particleSystem1 = Quiet(
          s.CreateGameObject("Layer1", &o->transform())->AddComponent<engine::ParticleSystem>());
      setter->particleSystem2 = Quiet(
          s.CreateGameObject("Layer2", &o->transform())->AddComponent<engine::ParticleSystem>());
      return o;
    };
    visual->dockSmoke = [](Scene& s, Transform* parent) {
      GameObject* o = Effect(s, "DockSmoke", parent);
      Quiet(o->AddComponent<engine::ParticleSystem>());
      return o;
    };
    visual->targetFill = [](Scene& s, Transform* parent) {
      return Effect(s, "TargetFill", parent);
    };
    visual->trayDestroySmoke = [](Scene& s, Transform* parent) {
      return Effect(s, "TrayDestroySmoke", parent);
    };
    GameObject* alertObject = scene.CreateGameObject("DockAlert");
    alert = alertObject->AddComponent<engine::SpriteRenderer>();
    alert->color = {1.0f, 0.8f, 0.2f, 1.0f};
    alertObject->SetActive(false);
    visual->dockAlert = alert;

    target = MakeTarget(kTargetAway);
    GameObject* dockObject = scene.CreateGameObject("Dock");
    dockObject->transform().SetPosition(kDockAt);
    dock = dockObject->AddComponent<game::Docks>();
    for (int i = 0; i < 5; ++i) {
      GameObject* place =
          scene.CreateGameObject("Place " + std::to_string(i), &dockObject->transform());
      place->transform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
      place->AddComponent<game::SingleDockSlot>();
    }
    scene.CreateGameObject("Label", &dockObject->transform());
    scene.Step(kFrame);  // starts: the dock finds its places
    heard.clear();
  }

  void TearDown() override { engine::AudioSource::RemoveListener(listener); }

  static GameObject* Effect(Scene& s, const char* name, Transform* parent) {
    GameObject* o = s.CreateGameObject(name, parent);
    o->transform().SetLocalRotation(kTemplateTurn);
    return o;
  }
  static engine::ParticleSystem* Quiet(engine::ParticleSystem* p) {
    p->playOnAwake = false;
    return p;
  }

  game::Target* MakeTarget(glm::vec3 at) {
    GameObject* o = scene.CreateGameObject("Target");
    o->transform().SetPosition(at);
    auto* t = o->AddComponent<game::Target>();
    for (int i = 0; i < 5; ++i) {
      GameObject* slot = scene.CreateGameObject("Slot " + std::to_string(i), &o->transform());
      slot->transform().SetLocalPosition({0.5f * static_cast<float>(i) - 1.0f, 0.0f, 0.0f});
      t->slots.emplace_back(slot->AddComponent<game::Slot>());
    }
    return t;
  }

  // A plate with its trail, turned and shrunk as a plate on the board or in a dock may be.
  game::SinglePlate* MakePlate(glm::vec3 at, game::ColorType color = game::ColorType::Red,
                               Transform* parent = nullptr) {
    GameObject* o = scene.CreateGameObject("SinglePlate", parent);
    o->transform().SetPosition(at);
    o->transform().SetRotation(engine::EulerToQuat({0.0f, 90.0f, 0.0f}));
    o->transform().SetLocalScale(glm::vec3(0.6f));
    auto* plate = o->AddComponent<game::SinglePlate>();
    plate->color = color;
    plate->trail = o->AddComponent<engine::TrailRenderer>();
    return plate;
  }

  // Blue dock plates standing visibly on the places `filled`.
  std::vector<game::SinglePlate*> FillPlaces(std::initializer_list<int> filled) {
    std::vector<game::SinglePlate*> plates;
    for (int i : filled) {
      game::SingleDockSlot* place = Place(i);
      game::SinglePlate* plate =
          MakePlate(place->transform()->position(), game::ColorType::Blue, place->transform());
      place->singlePlate = plate;
      place->isEmpty = false;
      place->plateVisibleOnDock = plate;
      plates.push_back(plate);
    }
    return plates;
  }

  Transform* SlotOf(int i) const { return target->slots[static_cast<std::size_t>(i)]->transform(); }
  game::SingleDockSlot* Place(int i) const {
    return dock->singleDockSlots[static_cast<std::size_t>(i)].get();
  }
  // Where a plate on slot i comes to rest: the slot's offset from the target's anchor.
  glm::vec3 RestOn(int i) const { return kAnchor + SlotOf(i)->localPosition(); }

  // Steps frames until `done` holds (at most `limit` seconds); answers the seconds it took, or a
  // negative number when it never held.
  double Until(const std::function<bool()>& done, double limit = 3.0) {
    for (double t = kFrame; t <= limit + kFrame / 2; t += kFrame) {
      scene.Step(kFrame);
      if (done()) return t;
    }
    return -1.0;
  }
  void Run(double seconds) {
    for (double t = 0.0; t < seconds - kFrame / 2; t += kFrame) scene.Step(kFrame);
  }

  std::vector<GameObject*> Named(const std::string& name) const {
    std::vector<GameObject*> out;
    for (GameObject* o : scene.objects()) {
      if (o->name == name && !o->isDestroying()) out.push_back(o);
    }
    return out;
  }
  int Count(engine::AudioEvent::Kind kind, const std::string& clip) const {
    int n = 0;
    for (auto& h : heard) n += h.kind == kind && h.clip == clip ? 1 : 0;
    return n;
  }
  int Whooshes() const { return Count(engine::AudioEvent::Kind::PlayOneShot, "trail"); }

  Scene scene;
  game::AllColors palette;
  game::LevelManager* level = nullptr;
  game::CoreGameplay* core = nullptr;
  game::AudioManager* audio = nullptr;
  game::VisualLayer* visual = nullptr;
  engine::SpriteRenderer* alert = nullptr;
  game::Target* target = nullptr;
  game::Docks* dock = nullptr;
  std::vector<Heard> heard;
  int listener = 0;
};

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation, whichever sign the quaternion carries.
inline bool SameRotation(const glm::quat& a, const glm::quat& b) {
  return std::abs(glm::dot(a, b)) > 0.9999f;
}

}  // namespace presentation_test
