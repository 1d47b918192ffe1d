#pragma once
// The game's whole look, as the renderer takes it: the meshes of GameMeshes, the world sprites
// and the interface pictures of GamePictures, and how the effects' particles fly. Nothing here
// draws; the renderer (platform/gl) submits what the frame builders make of it.

#include "engine/draw/Look.h"

namespace game::look {

engine::draw::Look GameLook();

// A puff flung outwards and up from where the particle was born, slowing, then sinking a little,
// shrinking and fading: the burst of a filled target or a landing. Its direction comes from the
// particle's seed, so the same particle is in the same place from frame to frame.
engine::draw::BillboardInstance PuffMotion(const engine::Particle& particle);

}  // namespace game::look
