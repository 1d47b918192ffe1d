#pragma once
// Primitives the game's meshes are made of, all generated in code.
//
// A profile is a list of points (r, y) in the plane of the axis, walked from the bottom centre
// outwards and up (anticlockwise seen with r to the right and y up), so the surface it sweeps
// faces outwards. Each point carries the slot its stretch of surface is painted with.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/draw/MeshData.h"

namespace engine::draw {

struct ProfilePoint {
  float r;
  float y;
  int slot;
};

// The profile turned around the y axis in `segments` steps. Sharp corners (where the direction
// turns by more than `creaseDegrees`) get separate normals on each side.
MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments, float creaseDegrees = 40.0f);
// The same around `centre` (x, z), at the given angles (radians, increasing, one turn), so its
// rim can meet another surface sampled at the same angles without a crack.
MeshData Lathe(const std::vector<ProfilePoint>& profile, glm::vec2 centre,
               const std::vector<float>& angles, float creaseDegrees = 40.0f);

// A closed outline in the xz plane (clockwise seen from above, +z up the page) swept along a
// vertical profile: each profile point (inset, y) places a copy of the outline moved inwards by
// `inset`. Gives rounded slabs, boxes with bevelled edges and shells.
struct SweepPoint {
  float inset;
  float y;
};
MeshData SweepOutline(const std::vector<glm::vec2>& outline, const std::vector<SweepPoint>& profile,
                      int slot, float creaseDegrees = 40.0f);

// A rounded rectangle outline centred on the origin: half sizes, corner radius, points per corner.
std::vector<glm::vec2> RoundedRect(glm::vec2 halfSize, float radius, int cornerSteps);

// A cap filling `outline` at height y, facing up (or down), by rings shrunk towards `centre`
// (every straight line from it to the outline must stay inside); `height(x, z)` may lift or sink
// each point (the tray's recesses), and the normals follow it.
MeshData Cap(const std::vector<glm::vec2>& outline, glm::vec2 centre, float y, bool up, int rings,
             int slot, const std::function<float(float, float)>& height = nullptr);

// The mesh without the triangles `drop` picks, given each triangle's centre and its unit face
// normal (facing the way its vertex normals do), and without triangles of no area. The vertices are
// kept as they are, so what remains is placed and shaded exactly as in the whole mesh.
MeshData WithoutFaces(
    const MeshData& mesh,
    const std::function<bool(const glm::vec3& centre, const glm::vec3& normal)>& drop);

// A tube of radius `radius` along a polyline (its end caps closed), for bars and glyph strokes.
MeshData Tube(const std::vector<glm::vec3>& path, float radius, int sides, int slot);

// A sphere, for dots and knobs.
MeshData Sphere(float radius, int rings, int sides, int slot);

}  // namespace engine::draw
