#pragma once
// What the game's pieces look like, handed to the frame builders as data by the game (game/look):
// the meshes its renderers name, with their dissolve look and contact shadows; the pictures of
// its world sprites and interface images by sprite name; how its particles move. The builders
// decide nothing about the game: a name they do not find is drawn as a plain stand-in and warned
// about once.

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/draw/FrameData.h"
#include "engine/draw/MeshData.h"
#include "engine/draw/UiPainter.h"
#include "engine/render/Particle.h"

namespace engine::draw {

enum class DissolveLook {
  kReveal,   // what is dissolved away shows the surface in "_MainColor" (a mystery plate)
  kCutAway,  // what is dissolved away is gone (a lid dissolving out, a cover dissolving in)
};

// A stand-in applies while the direction to the camera, seen from the instance in the mesh's own
// frame, lies within acos(minCos) of `towardsCamera` and, when `whenCovered`, another instance
// covers it (see MeshLook::coverReach).
struct StandIn {
  std::string mesh;
  glm::vec3 towardsCamera{0.0f, 1.0f, 0.0f};  // unit, in the mesh's own frame
  float minCos = 1.0f;
  bool whenCovered = false;
};

struct MeshLook {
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

  // Cheaper meshes drawn in its place where they show the same picture, the first that applies;
  // each is another mesh of the look made from this one's vertices with faces left out that
  // cannot show in its case (MeshBuilder's WithoutFaces), so it is shaded exactly alike.
  std::vector<StandIn> standIns;
  // What "covered" means for a stand-in: another instance of this mesh stands on this one, its
  // centre between 0 and `coverReach` above along this one's up axis, at most `coverSlack` across
  // it, turned the same way up (a plate stacked on a plate).
  float coverReach = 0.0f;
  float coverSlack = 0.0f;
};

// What a world sprite (engine::SpriteRenderer) is drawn as: a camera-facing quad of this shape.
enum class BillboardShape { kSoftDot = 0, kAlertBadge = 1 };

// Where a live particle shows this frame, how large and in what colour, from its birth place,
// age and seed: the effect's motion. Fills `centre` and `color` (shape is a soft dot).
using ParticleMotion = BillboardInstance (*)(const engine::Particle& particle);

// What a picture may show besides its name: the state of the control it belongs to.
struct SpriteState {
  bool isOn = true;      // a toggle's switch
  bool pressed = false;  // a finger is down on the control: it sinks onto its lip
  // The whole screen, pixels: a modal backdrop dims all of it, notch and rounded corners included,
  // though its panel is laid out in the safe area.
  engine::Rect screen;
};

// Draws one interface picture in the painter's box (an engine::Image's sprite).
using Picture = void (*)(UiPainter& painter, const SpriteState& state);
using PictureTable = std::unordered_map<std::string, Picture>;

struct Look {
  std::vector<MeshLook> meshes;
  // World sprites by name; any other name is a soft dot.
  std::unordered_map<std::string, BillboardShape> worldSprites;
  // Without one, particles stand where they were born, full size, fading with age.
  ParticleMotion particleMotion = nullptr;
  // Interface images by sprite name; any other name is a plain box.
  PictureTable pictures;
};

}  // namespace engine::draw
