#pragma once
// The object templates of the game, authored in code from the tuning values: what an editor would
// hold as prefabs. Each returns an engine::ObjectTemplate that builds the hierarchy under a parent.
// The templates keep pointers to `tuning` and `materials`, which must outlive every scene built.

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "game/content/BoardRules.h"
#include "game/scene/SceneTuning.h"

namespace game {

// The shared materials of the templates. They are never changed in place: whatever recolours an
// object works on copies.
struct PrefabMaterials {
  std::shared_ptr<engine::Material> plateDark, plateLight, plateMystery;
  std::shared_ptr<engine::Material> tray, trayGray, trayMystery, trayShell, trayCover;
  std::shared_ptr<engine::Material> rackBody, rackTrim, twinConnector, effect;
  // Looks only: the docks' slabs, their places and the padlock over a locked dock.
  std::shared_ptr<engine::Material> dockBase, dockPlace, dockLock, dockLocked;
  std::shared_ptr<engine::Material> dockReserve, dockReservePlace, rackSlotMark;
  static PrefabMaterials Create();
};

struct Prefabs {
  static engine::ObjectTemplate Plate(const SceneTuning* tuning, const PrefabMaterials* materials);
  static engine::ObjectTemplate StackingPlate(const SceneTuning* tuning,
                                              const PrefabMaterials* materials);
  static engine::ObjectTemplate Tray(const SceneTuning* tuning, const PrefabMaterials* materials);
  static engine::ObjectTemplate Rack(const SceneTuning* tuning, const PrefabMaterials* materials);
  static engine::ObjectTemplate TwinConnector(const PrefabMaterials* materials);
  static engine::ObjectTemplate QuestionMark();
  // Effects: a particle burst that removes itself after `lifetime`. The tinted plate-fill burst
  // has two layers under a ParticleColorSetter.
  static engine::ObjectTemplate Effect(const char* name, float lifetime, bool twoLayers);
};

}  // namespace game
