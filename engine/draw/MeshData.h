#pragma once
// A triangle mesh in memory, before it goes to the GPU: positions, normals and, per vertex, the
// material slot it is painted with (a plate's underside and rim take slot 0, its top slot 1).
// Triangles wind clockwise seen from outside (the renderer culls with GL_CW as front): the world
// is left-handed (x right, y up, z forward), as is GL's clip space, so no flip happens between.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::draw {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float slot = 0.0f;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
  // Appends another mesh, its vertices moved by `offset`.
  void Append(const MeshData& other, const glm::vec3& offset = glm::vec3(0.0f));
  // The corners of the box around every vertex; zeros for an empty mesh.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
};

}  // namespace engine::draw
