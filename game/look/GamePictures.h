#pragma once
// The interface's pictures, by the sprite names the scene gives its images (and the names of the
// objects that wear them, "NextButton", "HardLevelPanel"): each drawn by our own code out of
// signed-distance shapes, so they scale to any screen without a texture.
//
// Adding a picture: write a function `void Name(UiPainter&, const SpriteState&)` in
// GamePictures.cpp (icons it shares with others go in Icons.cpp) and add one row, sprite name and
// function, to the table in GamePictures(). The scene names the sprite on its engine::Image; the
// renderer needs nothing else.

#include "engine/draw/Look.h"

namespace game::look {

// The table, built once; every entry draws inside the painter's box.
const engine::draw::PictureTable& GamePictures();

}  // namespace game::look
