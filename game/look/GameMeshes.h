#pragma once
// Every mesh the scene names, built in code from profiles and primitives, with what the renderer
// needs to know about its look: how a dissolve material shows on it and the footprint of its
// contact shadow.
//
// Names the scene gives its renderers: "plate", "tray", "tray_shell", "tray_cover", "rack",
// "twin_connector", "question_mark", "dock_base", "dock_place", "dock_lock".

#include <vector>

#include "engine/draw/Look.h"

namespace game::look {

// Built once at the renderer's start; each entry's name is the one the scene's renderers give.
std::vector<engine::draw::MeshLook> BuildGameMeshes();

// The plate's sizes, shared with tests that look for plates on screen.
inline constexpr float kPlateRadius = 0.44f;
inline constexpr float kPlateHeight = 0.12f;
// The height of the middle of a plate's well, below its raised rim.
inline constexpr float kPlateWell = 0.055f;
// The width of the coloured frame around a rack's light bed, and the height of its top.
inline constexpr float kRackFrame = 0.2f;
inline constexpr float kRackTop = 0.09f;

}  // namespace game::look
