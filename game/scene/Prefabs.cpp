/*
 * Builds the game's plates, trays, racks, connectors and effects as object hierarchies, together
 * with the materials they share. Each template function returns a lambda, so no object exists
 * until that lambda is called with a scene and a parent. The lambdas hold pointers, not copies, to
 * the tuning and materials, so tuning values are read at each build. Small helpers add children,
 * renderers and bursts; the lambdas then store the parts they made in fields of the gameplay
 * components.
 */
#include "game/scene/Prefabs.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/presentation/ParticleColorSetter.h"
#include "game/scene/SelfDestruct.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

// Sets only "_Color". Materials that also need "_MainColor" or "_DissolveLevel" get them in
// PrefabMaterials::Create.
std::shared_ptr<engine::Material> MakeMaterial(const char* name, const char* shader,
                                               engine::Color color) {
  auto m = engine::Material::Create(name, shader);
  m->SetColor("_Color", color);
  return m;
}

// The order of `materials` matters: plates pass dark then light, racks pass body then trim. The
// pointers are shared, so objects built from one PrefabMaterials hold the same material instances.
engine::MeshRenderer* AddRenderer(GameObject* o, const char* mesh,
                                  std::vector<std::shared_ptr<engine::Material>> materials) {
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  r->SetSharedMaterials(std::move(materials));
  return r;
}

// `parent` must not be null, and `local` is relative to it. The layer is not set here, so a child
// that needs one, such as the tray's lid, gets it from its builder.
GameObject* Child(Scene& s, GameObject* parent, const char* name,
                  glm::vec3 local = glm::vec3(0.0f)) {
  GameObject* o = s.CreateGameObject(name, &parent->transform());
  o->transform().SetLocalPosition(local);
  return o;
}

// The rate is zero, so the burst is the only emission set up. Duration and particle lifetime add
// up to 1.1 seconds, which fits in the default effectLifetime of 2; a much shorter one would cut
// the burst off.
engine::ParticleSystem* AddBurst(GameObject* o, int burst) {
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->burstCount = burst;
  p->rateOverTime = 0.0f;
  p->duration = 0.5f;
  p->startLifetime = 0.6f;
  return p;
}

// The dissolve burst of a revealed stack: two layers tinted together, hidden until used.
GameObject* AddTintedBurst(Scene& s, GameObject* parent, const char* name) {
  // Comes back active; the plate template switches it off after the call. The setter holds both
  // layers, so each must exist before it is assigned.
  GameObject* fx = Child(s, parent, name);
  auto* setter = fx->AddComponent<ParticleColorSetter>();
  setter->particleSystem1 = AddBurst(Child(s, fx, "Layer1"), 12);
  setter->particleSystem2 = AddBurst(Child(s, fx, "Layer2"), 6);
  return fx;
}

// With the default collider a plate's top is at 0.15, so the mark at 0.2 floats just above it. It
// gets no material from PrefabMaterials and starts hidden.
GameObject* AddQuestionMark(Scene& s, GameObject* plate) {
  GameObject* mark = Child(s, plate, "QuestionMark", glm::vec3(0.0f, 0.2f, 0.0f));
  AddRenderer(mark, "question_mark", {});
  mark->SetActive(false);
  return mark;
}

// The part common to a stack's bottom plate and the plates above it: mesh, fading trail and
// question mark. It adds no collider and sets no layer; the Plate template does both for the
// bottom one.
SinglePlate* AddSinglePlate(Scene& s, GameObject* o, const PrefabMaterials* materials) {
  auto* renderer = AddRenderer(o, "plate", {materials->plateDark, materials->plateLight});
  auto* trail = o->AddComponent<engine::TrailRenderer>();
  trail->startColor = engine::Color(1.0f, 1.0f, 1.0f, 0.8f);
  trail->endColor = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
  auto* plate = o->AddComponent<SinglePlate>();
  plate->meshRenderer = renderer;
  plate->trail = trail;
  plate->questionMark = AddQuestionMark(s, o);
  return plate;
}

}  // namespace

// Each call makes a new set of materials, so templates share instances only when they are given
// the same PrefabMaterials.
PrefabMaterials PrefabMaterials::Create() {
  PrefabMaterials m;
  const engine::Color white(1.0f);
  m.plateDark = MakeMaterial("PlateDark", "Plate", white);
  m.plateLight = MakeMaterial("PlateLight", "Plate", white);
  m.plateMystery = MakeMaterial("PlateMystery", "Dissolve", white);
  m.plateMystery->SetColor("_MainColor", white);
  m.plateMystery->SetFloat("_DissolveLevel", 1.0f);
  m.tray = MakeMaterial("Tray", "Tray", engine::Color(0.93f, 0.9f, 0.85f, 1.0f));
  m.trayGray = MakeMaterial("TrayGray", "Tray", engine::Color(0.55f, 0.55f, 0.55f, 1.0f));
  m.trayMystery = MakeMaterial("TrayMystery", "Tray", engine::Color(0.4f, 0.35f, 0.6f, 1.0f));
  // Has the same colour as trayMystery; change both together or the lid's shell will no longer
  // match the tray.
  m.trayShell = MakeMaterial("TrayShell", "Dissolve", engine::Color(0.4f, 0.35f, 0.6f, 1.0f));
  m.trayShell->SetColor("_MainColor", white);
  m.trayShell->SetFloat("_DissolveLevel", 1.0f);
  m.trayCover = MakeMaterial("TrayCover", "Dissolve", white);
  m.trayCover->SetFloat("_DissolveLevel", -0.2f);
  m.rackBody = MakeMaterial("RackBody", "Rack", white);
  m.rackTrim = MakeMaterial("RackTrim", "Rack", white);
  m.rackSlotMark = MakeMaterial("RackSlotMark", "Dock", engine::Color(0.72f, 0.7f, 0.68f, 1.0f));
  m.twinConnector = MakeMaterial("TwinConnector", "Plate", engine::Color(0.9f, 0.8f, 0.3f, 1.0f));
  m.effect = MakeMaterial("Effect", "Particles", white);
  m.dockBase = MakeMaterial("DockBase", "Dock", engine::Color(0.96f, 0.94f, 0.9f, 1.0f));
  m.dockPlace = MakeMaterial("DockPlace", "Dock", engine::Color(0.86f, 0.84f, 0.82f, 1.0f));
  m.dockLock = MakeMaterial("DockLock", "Dock", engine::Color(0.98f, 0.76f, 0.3f, 1.0f));
  m.dockLocked = MakeMaterial("DockLocked", "Dock", engine::Color(0.56f, 0.58f, 0.68f, 1.0f));
  // The reserve: a warm warning red, so the last chance stands out from the other docks.
  m.dockReserve = MakeMaterial("DockReserve", "Dock", engine::Color(1.0f, 0.74f, 0.7f, 1.0f));
  m.dockReservePlace =
      MakeMaterial("DockReservePlace", "Dock", engine::Color(0.9f, 0.42f, 0.4f, 1.0f));
  return m;
}

engine::ObjectTemplate Prefabs::StackingPlate(const SceneTuning*,
                                              const PrefabMaterials* materials) {
  return [materials](Scene& s, Transform* parent) {
    GameObject* o = s.CreateGameObject("StackedPlate", parent);
    AddSinglePlate(s, o, materials);
    return o;
  };
}

engine::ObjectTemplate Prefabs::Plate(const SceneTuning* tuning, const PrefabMaterials* materials) {
  // Made once here and captured, so every plate built by this template receives the same template
  // for its upper plates.
  engine::ObjectTemplate upper = StackingPlate(tuning, materials);
  return [tuning, materials, upper](Scene& s, Transform* parent) {
    GameObject* o = s.CreateGameObject("Plate", parent);
    o->layer = engine::Layers::NameToLayer(kPlateLayer);
    AddSinglePlate(s, o, materials);
    auto* collider = o->AddComponent<engine::BoxCollider>();
    // The default height 0.15 with centre 0.075 makes the box run from 0 to 0.15, resting on the
    // plate's origin and one plateStep high.
    collider->size = tuning->plateColliderSize;
    collider->center = tuning->plateColliderCenter;
    auto* plate = o->AddComponent<game::Plate>();
    plate->b_collider = collider;
    // An empty child whose local position is the step from one plate to the next.
    plate->yOffsetTransform = &Child(s, o, "YOffset", tuning->plateStep)->transform();
    plate->twinConnectorParent =
        &Child(s, o, "TwinConnectorParent", tuning->twinConnectorParent)->transform();
    GameObject* dissolve = AddTintedBurst(s, o, "DissolveParticle");
    dissolve->SetActive(false);
    plate->dissolveParticle = dissolve;
    plate->mysteryMaterial = materials->plateMystery;
    plate->stackingPlatePrefab = upper;
    return o;
  };
}

engine::ObjectTemplate Prefabs::Tray(const SceneTuning* tuning, const PrefabMaterials* materials) {
  return [tuning, materials](Scene& s, Transform* parent) {
    GameObject* o = s.CreateGameObject("Tray", parent);
    o->layer = engine::Layers::NameToLayer(kTrayLayer);
    AddRenderer(o, "tray", {materials->tray});
    auto* collider = o->AddComponent<engine::BoxCollider>();
    collider->size = tuning->trayColliderSize;
    auto* tray = o->AddComponent<game::Tray>();
    const float d = tuning->placeOffset;
    // Row by row, the +z row first and -x before +x. With placeOffset 0.5, index 2 is at (-0.5,
    // 0.05, -0.5). The order becomes the index in tray->slots, so changing it moves whatever is
    // placed by index.
    const glm::vec3 places[4] = {{-d, tuning->placeHeight, d},
                                 {d, tuning->placeHeight, d},
                                 {-d, tuning->placeHeight, -d},
                                 {d, tuning->placeHeight, -d}};
    for (int i = 0; i < 4; ++i) {
      std::string name = "Place" + std::to_string(i);
      tray->slots.emplace_back(&Child(s, o, name.c_str(), places[i])->transform());
    }
    GameObject* particle = Child(s, o, "MysteryParticle", glm::vec3(0.0f, 0.5f, 0.0f));
    AddBurst(particle, 16);
    particle->SetActive(false);
    tray->mysteryParticle = particle;
    // The lid stands above the stacks and is picked before them (it is nearer the camera), so the
    // stacks of a closed tray cannot be tapped.
    GameObject* lid = Child(s, o, "MysteryLid", glm::vec3(0.0f, tuning->lidHeight, 0.0f));
    // On the plate layer, not the tray layer, so a pick limited to plates meets the lid as well.
    lid->layer = engine::Layers::NameToLayer(kPlateLayer);
    // The default 2 x 2 box covers all four stacks: a plate at 0.5 with half-width 0.45 reaches
    // 0.95, inside the box's 1.0. Larger plates or offsets need a larger lid.
    lid->AddComponent<engine::BoxCollider>()->size = tuning->lidColliderSize;
    tray->trayRenderer = AddRenderer(Child(s, lid, "Shell"), "tray_shell", {materials->trayShell});
    tray->coverRenderer = AddRenderer(Child(s, lid, "Cover"), "tray_cover", {materials->trayCover});
    // Hiding the lid object takes its collider, shell and cover with it, so an open tray's stacks
    // can be reached again.
    lid->SetActive(false);
    tray->mysteryLid = lid;
    GameObject* base = Child(s, o, "TrayBase", glm::vec3(0.0f, -0.12f, 0.0f));
    base->SetActive(false);
    tray->tray_base = base;
    tray->grayMaterial = materials->trayGray;
    tray->mysteryMaterial = materials->trayMystery;
    return o;
  };
}

engine::ObjectTemplate Prefabs::Rack(const SceneTuning* tuning, const PrefabMaterials* materials) {
  return [tuning, materials](Scene& s, Transform* parent) {
    GameObject* o = s.CreateGameObject("Rack", parent);
    auto* renderer = AddRenderer(o, "rack", {materials->rackBody, materials->rackTrim});
    auto* target = o->AddComponent<Target>();
    target->rackRenderer = renderer;
    GameObject* trail = Child(s, o, "Trail", glm::vec3(-0.8f, 0.2f, 0.0f));
    // Rate and burst are both zero, so the streak emits nothing until other code changes that.
    auto* streak = trail->AddComponent<engine::ParticleSystem>();
    streak->rateOverTime = 0.0f;
    streak->burstCount = 0;
    target->trail = trail;
    // The rack's bed is centred this far left of its anchor (game/look's rack mesh).
    target->bedCentreX = -2.1f;
    target->slotSpacing = tuning->rackSlotSpacing;
    // Zero or a negative rackSlots still gives one slot, which lands at x = 0.
    const int count = std::max(1, tuning->rackSlots);
    for (int i = 0; i < count; ++i) {
      // Centres the row on the rack's origin. With 24 slots spaced 0.32, slot 0 is at (0 - 11.5) *
      // 0.32 = -3.68 and slot 23 at +3.68. Dividing as float keeps the half step of an even count.
      float x =
          (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * tuning->rackSlotSpacing;
      std::string name = "Slot" + std::to_string(i);
      GameObject* place = Child(s, o, name.c_str(), glm::vec3(x, 0.1f, 0.0f));
      auto* slot = place->AddComponent<game::Slot>();
      // Types repeat 0, 1, 2 along the row, so 24 slots hold eight of each. The cast relies on
      // SlotType having those three values.
      slot->type = static_cast<SlotType>(i % 3);
      // The place's mark on the rack's bed: the rack shows how many plates it takes, and the
      // marks vanish under the plates as they land.
      AddRenderer(Child(s, place, Target::kSlotMarkName, glm::vec3(0.0f, -0.01f, 0.0f)),
                  "dock_place", {materials->rackSlotMark});
      // Appended in order of rising x, so a slot's index follows its place in the row.
      target->slots.emplace_back(slot);
    }
    return o;
  };
}

engine::ObjectTemplate Prefabs::TwinConnector(const PrefabMaterials* materials) {
  return [materials](Scene& s, Transform* parent) {
    GameObject* o = s.CreateGameObject("TwinConnector", parent);
    AddRenderer(o, "twin_connector", {materials->twinConnector});
    return o;
  };
}

// Unlike the mark AddQuestionMark puts on a plate, this one starts visible and has no offset of
// its own.
engine::ObjectTemplate Prefabs::QuestionMark() {
  return [](Scene& s, Transform* parent) {
    GameObject* o = s.CreateGameObject("QuestionMark", parent);
    AddRenderer(o, "question_mark", {});
    return o;
  };
}

engine::ObjectTemplate Prefabs::Effect(const char* name, float lifetime, bool twoLayers) {
  // Copied into a string because the lambda may run long after the caller's `name` pointer has
  // gone.
  std::string objectName = name;
  return [objectName, lifetime, twoLayers](Scene& s, Transform* parent) {
    GameObject* o = s.CreateGameObject(objectName, parent);
    if (twoLayers) {
      auto* setter = o->AddComponent<ParticleColorSetter>();
      setter->particleSystem1 = AddBurst(Child(s, o, "Layer1"), 10);
      setter->particleSystem2 = AddBurst(Child(s, o, "Layer2"), 5);
    } else {
      AddBurst(o, 10);
    }
    // SelfDestruct reads its lifetime once, in Start, so it must be set before then; changing it
    // later does not alter the wait.
    o->AddComponent<SelfDestruct>()->lifetime = lifetime;
    return o;
  };
}

}  // namespace game
