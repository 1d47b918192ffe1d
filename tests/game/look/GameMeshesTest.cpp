// The game's meshes and their stand-ins: each stand-in is its mesh with faces left out, so where
// the renderer draws it instead the picture is the one the whole mesh makes.

#include "game/look/GameMeshes.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

using engine::draw::MeshLook;

// The result points into the vector passed in, so it is valid only while that vector lives
// unchanged. Null means no mesh has that name.
const MeshLook* Find(const std::vector<MeshLook>& meshes, const std::string& name) {
  for (const MeshLook& m : meshes) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

TEST(GameMeshesTest, EveryStandInIsItsMeshWithFewerOfTheSameTriangles) {
  const auto meshes = game::look::BuildGameMeshes();
  int standIns = 0;
  for (const MeshLook& full : meshes) {
    std::set<std::array<std::uint32_t, 3>> triangles;
    for (std::size_t i = 0; i + 2 < full.data.indices.size(); i += 3) {
      // Index triples are kept in order, so a triangle that starts at another corner or is wound
      // the other way would not match.
      triangles.insert({full.data.indices[i], full.data.indices[i + 1], full.data.indices[i + 2]});
    }
    for (const auto& standIn : full.standIns) {
      ++standIns;
      const MeshLook* cheap = Find(meshes, standIn.mesh);
      ASSERT_NE(cheap, nullptr) << standIn.mesh;
      EXPECT_TRUE(cheap->standIns.empty()) << standIn.mesh << " has stand-ins of its own";
      EXPECT_EQ(cheap->dissolve, full.dissolve) << standIn.mesh;
      // Equal vertex lists, in the same order, are what make the index comparison below
      // meaningful: the same three numbers then name the same three corners.
      ASSERT_EQ(cheap->data.vertices.size(), full.data.vertices.size()) << standIn.mesh;
      for (std::size_t v = 0; v < full.data.vertices.size(); ++v) {
        ASSERT_EQ(cheap->data.vertices[v].position, full.data.vertices[v].position);
        ASSERT_EQ(cheap->data.vertices[v].normal, full.data.vertices[v].normal);
      }
      EXPECT_LT(cheap->data.triangleCount(), full.data.triangleCount()) << standIn.mesh;
      for (std::size_t i = 0; i + 2 < cheap->data.indices.size(); i += 3) {
        const std::array<std::uint32_t, 3> t = {cheap->data.indices[i], cheap->data.indices[i + 1],
                                                cheap->data.indices[i + 2]};
        EXPECT_TRUE(triangles.count(t)) << standIn.mesh << " has a triangle its mesh lacks";
      }
    }
  }
  EXPECT_GE(standIns, 2) << "plates and trays have stand-ins";
}

}  // namespace
