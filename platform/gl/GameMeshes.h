#pragma once
// Every mesh the scene names, built in code from profiles and primitives, with what the renderer
// needs to know about its look: how a dissolve material shows on it and the footprint of its
// contact shadow.
//
// Names the scene gives its renderers: "plate", "tray", "tray_shell", "tray_cover", "rack",
// "twin_connector", "question_mark", "dock_base", "dock_place", "dock_lock".

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/MeshData.h"

namespace platform::gl {

enum class DissolveLook {
  kReveal,   // what is dissolved away shows the surface in "_MainColor" (a mystery plate)
  kCutAway,  // what is dissolved away is gone (a lid dissolving out, a cover dissolving in)
};

struct GameMesh {
  std::string name;
  MeshData data;
  DissolveLook dissolve = DissolveLook::kCutAway;
  // A soft shadow is laid under the mesh on the nearest surface below: a rounded rectangle of
  // these half sizes (x, z) and corner radius, in the mesh's own units. No shadow when zero.
  glm::vec2 shadowHalfSize{0.0f};
  float shadowCorner = 0.0f;
  float shadowStrength = 0.0f;  // its darkness right under the mesh, 0 to 1
  float shadowBlur = 0.0f;      // the width of its soft edge
  // Whether other meshes' shadows fall on its top (trays, docks, racks).
  bool receivesShadows = false;
};

std::vector<GameMesh> BuildGameMeshes();

// The plate's sizes, shared with tests that look for plates on screen.
inline constexpr float kPlateRadius = 0.44f;
inline constexpr float kPlateHeight = 0.12f;
// The height of the middle of a plate's well, below its raised rim.
inline constexpr float kPlateWell = 0.055f;
// The width of the coloured frame around a rack's light bed, and the height of its top.
inline constexpr float kRackFrame = 0.2f;
inline constexpr float kRackTop = 0.09f;

}  // namespace platform::gl
