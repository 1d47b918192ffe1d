#pragma once
// The values an editor would set on the scene and its templates: sizes, offsets and anchor
// positions. Defaults live here; assets/tuning.json may override any of them.
//
// The layout rules the level files rely on follow from these numbers (README, "Making levels"):
// a tray is 2 x 2 with its places at (+-placeOffset, placeHeight, +-placeOffset) and a collider of
// trayColliderSize on "TrayLayer"; trays of one layer stand 2 units apart and layers 0.75 apart,
// so a tray covers exactly the stacks of the layer below whose places it overlaps, and the box of
// half-extent 1 around a tray reaches its neighbours and no further.

#include <glm/glm.hpp>
#include <string>
#include <tuple>

#include "engine/storage/Json.h"

namespace game {

struct SceneTuning {
  // Stacks.
  glm::vec3 plateColliderSize{0.9f, 0.15f, 0.9f};
  glm::vec3 plateColliderCenter{0.0f, 0.075f, 0.0f};
  glm::vec3 plateStep{0.0f, 0.15f, 0.0f};  // yOffsetTransform: from one plate to the next
  glm::vec3 twinConnectorParent{0.0f, 0.0f, 0.0f};
  // Trays.
  float placeOffset = 0.5f;
  float placeHeight = 0.05f;
  glm::vec3 trayColliderSize{2.2f, 0.2f, 2.2f};
  float lidHeight = 0.9f;
  glm::vec3 lidColliderSize{2.0f, 0.2f, 2.0f};
  // Targets.
  int rackSlots = 24;
  float rackSlotSpacing = 0.32f;
  glm::vec3 targetSpawnPoint{-12.0f, 0.0f, 7.0f};
  glm::vec3 targetPosition1{-1.5f, 0.0f, 7.0f};
  glm::vec3 targetPosition2{2.5f, 0.0f, 7.0f};
  // Docks.
  int dockCount = 5;
  int dockPlaces = 5;
  glm::vec3 firstDock{-4.0f, 0.0f, -6.0f};
  float dockSpacing = 2.0f;
  float dockPlaceSpacing = 0.4f;
  // Board and camera.
  glm::vec3 gameContents{0.0f, 0.0f, 0.0f};
  glm::vec3 cameraPosition{0.0f, 17.25f, -9.5f};
  float cameraPitch = 60.0f;  // degrees down from the horizon
  bool cameraOrthographic = true;
  float cameraOrthographicSize = 10.0f;
  float cameraFieldOfView = 40.0f;
  // Effects live this long before they remove themselves.
  float effectLifetime = 2.0f;

  static constexpr auto kFields =
      std::make_tuple(engine::Field("plateColliderSize", &SceneTuning::plateColliderSize),
                      engine::Field("plateColliderCenter", &SceneTuning::plateColliderCenter),
                      engine::Field("plateStep", &SceneTuning::plateStep),
                      engine::Field("twinConnectorParent", &SceneTuning::twinConnectorParent),
                      engine::Field("placeOffset", &SceneTuning::placeOffset),
                      engine::Field("placeHeight", &SceneTuning::placeHeight),
                      engine::Field("trayColliderSize", &SceneTuning::trayColliderSize),
                      engine::Field("lidHeight", &SceneTuning::lidHeight),
                      engine::Field("lidColliderSize", &SceneTuning::lidColliderSize),
                      engine::Field("rackSlots", &SceneTuning::rackSlots),
                      engine::Field("rackSlotSpacing", &SceneTuning::rackSlotSpacing),
                      engine::Field("targetSpawnPoint", &SceneTuning::targetSpawnPoint),
                      engine::Field("targetPosition1", &SceneTuning::targetPosition1),
                      engine::Field("targetPosition2", &SceneTuning::targetPosition2),
                      engine::Field("dockCount", &SceneTuning::dockCount),
                      engine::Field("dockPlaces", &SceneTuning::dockPlaces),
                      engine::Field("firstDock", &SceneTuning::firstDock),
                      engine::Field("dockSpacing", &SceneTuning::dockSpacing),
                      engine::Field("dockPlaceSpacing", &SceneTuning::dockPlaceSpacing),
                      engine::Field("gameContents", &SceneTuning::gameContents),
                      engine::Field("cameraPosition", &SceneTuning::cameraPosition),
                      engine::Field("cameraPitch", &SceneTuning::cameraPitch),
                      engine::Field("cameraOrthographic", &SceneTuning::cameraOrthographic),
                      engine::Field("cameraOrthographicSize", &SceneTuning::cameraOrthographicSize),
                      engine::Field("cameraFieldOfView", &SceneTuning::cameraFieldOfView),
                      engine::Field("effectLifetime", &SceneTuning::effectLifetime));
};

}  // namespace game
