// A closed tray's lid as drawn against the trays around it: where a tray of the layer above
// stands over part of it, the lid keeps below that tray's underside (else its top and its "?"
// show through between the upper tray's stacks), and it still stands over every plate it hides;
// where those reach higher than the tray above, it stands just over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/AllPrefabs.h"
#include "game/content/LevelInfo.h"
#include "game/level/LevelManager.h"
#include "game/look/GameMeshes.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::draw::MeshLook;
using testing_support::GameFixture;
using testing_support::GameSetup;

// A name that isn't found fails the test but still returns a valid reference, to a static empty
// mesh. With no vertices, Top then gives minus infinity and Bottom plus infinity. A found mesh is
// returned by reference, so the list must outlive it.
const engine::draw::MeshData& Mesh(const std::vector<MeshLook>& meshes, const std::string& name) {
  for (const MeshLook& m : meshes) {
    if (m.name == name) return m.data;
  }
  ADD_FAILURE() << "no mesh " << name;
  static const engine::draw::MeshData none;
  return none;
}

// The highest and lowest world height of a mesh drawn by `at`.
float Top(const engine::draw::MeshData& mesh, const engine::Transform& at) {
  // Starting at minus infinity lets the first vertex set the value. Each vertex is transformed
  // before comparing, so a tilted or scaled mesh is measured as it is drawn.
  float top = -std::numeric_limits<float>::infinity();
  for (const auto& v : mesh.vertices) top = std::max(top, at.TransformPoint(v.position).y);
  return top;
}
float Bottom(const engine::draw::MeshData& mesh, const engine::Transform& at) {
  float bottom = std::numeric_limits<float>::infinity();
  for (const auto& v : mesh.vertices) bottom = std::min(bottom, at.TransformPoint(v.position).y);
  return bottom;
}

TEST(MysteryLidTest, ALidUnderAnUpperTrayStaysBelowItsUndersideAndAboveItsOwnPlates) {
  const auto meshes = game::look::BuildGameMeshes();
  const auto& shell = Mesh(meshes, "tray_shell");
  const auto& trayMesh = Mesh(meshes, "tray");
  const auto& plateMesh = Mesh(meshes, "plate");
  int levels = 0;
  {
    // The inner scope destroys this fixture before the loop builds one for each level.
    GameFixture probe;
    levels = static_cast<int>(probe.game().content().prefabs.processedLevelDataFiles.size());
  }
  ASSERT_GT(levels, 0);
  int covered = 0, tallStacks = 0;
  for (int level = 1; level <= levels; ++level) {
    GameSetup setup;
    setup.startLevel = level;
    GameFixture f(setup);
    f.Start();
    const game::LevelInfo* info = f.levels().levelInfo.get();
    ASSERT_NE(info, nullptr);
    for (const auto& lidded : info->allTrays) {
      if (!lidded || !lidded->isMystery || !lidded->mysteryLid ||
          !lidded->mysteryLid->activeInHierarchy() || !lidded->trayRenderer)
        continue;
      const engine::Transform& shellAt = *lidded->trayRenderer->transform();
      // The lid is measured by placing the tray_shell mesh with the tray renderer's transform;
      // mysteryLid only tells whether the tray is still closed.
      const float lidTop = Top(shell, shellAt);
      const glm::vec3 at = lidded->transform()->position();
      SCOPED_TRACE("level file " + std::to_string(level) + ", closed tray at " +
                   std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                   std::to_string(at.z));
      EXPECT_GE(Bottom(shell, shellAt), at.y) << "the lid stands on its own tray";
      // Starting from the tray's own height keeps the value finite for a tray without plates; the
      // lid must then simply top the tray itself.
      float plates = at.y;
      for (const auto& stack : lidded->plates) {
        if (!stack) continue;
        for (const auto& plate : stack->singlePlates) {
          if (!plate) continue;
          plates = std::max(plates, Top(plateMesh, *plate->transform()));
        }
      }
      EXPECT_LT(plates, lidTop) << "a plate shows through the lid";
      for (const auto& other : info->allTrays) {
        if (!other || other.get() == lidded.get()) continue;
        const glm::vec3 o = other->transform()->position();
        // Trays 2 units apart on x or z only touch and don't count, while 1.5 apart on both does.
        // The 0.01 margin leaves out trays of the same layer.
        const bool over =
            o.y > at.y + 0.01f && std::abs(o.x - at.x) < 1.99f && std::abs(o.z - at.z) < 1.99f;
        if (!over) continue;
        ++covered;
        const float underside = Bottom(trayMesh, *other->transform());
        // With plates up to 1.00 and an underside at 0.95, the lid's top must lie between 1.00 and
        // 1.03. With plates up to 0.80 it must lie between 0.80 and 0.95.
        if (plates >= underside) {
          ++tallStacks;
          EXPECT_LT(lidTop, plates + 0.03f) << "the lid stands higher than its stacks need";
        } else {
          EXPECT_LT(lidTop, underside) << "the lid reaches above the underside of the tray at "
                                       << o.x << ", " << o.y << ", " << o.z;
        }
      }
    }
  }
  // Both counters count pairs of a lid and a tray above it, so a lid under two trays counts twice.
  // The strict comparison needs at least one pair with room under the upper tray; otherwise the
  // stricter rule would go untested.
  EXPECT_GT(covered, tallStacks) << "the bundled levels have closed trays under others";
  std::printf("closed trays under another: %d, with stacks reaching that tray's underside: %d\n",
              covered, tallStacks);
}

}  // namespace
