#include "game/presentation/BoardFraming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/board/Plate.h"
#include "game/content/AllPrefabs.h"
#include "game/gameplay/Docks.h"
#include "game/level/LevelManager.h"
#include "game/scene/GameScene.h"
#include "platform/app/App.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using testing_support::GameFixture;
using testing_support::GameSetup;

// A 390 x 844 CSS pixel phone at device scale 3.
constexpr int kPhoneWidth = 1170;
constexpr int kPhoneHeight = 2532;
constexpr float kPhoneScale = 3.0f;

int BundledLevelCount() {
  GameFixture probe;
  return static_cast<int>(probe.game().content().prefabs.processedLevelDataFiles.size());
}

struct Screen {
  const char* name;
  int width, height;
};

// Where the docks and the racks' anchors are drawn: the framing must leave them in place.
std::vector<glm::vec2> InterfaceOnScreen(const GameSceneRefs& refs) {
  std::vector<glm::vec2> out;
  const engine::Camera& camera = *refs.camera;
  for (engine::Transform* dock : refs.boardFraming->docks->children()) {
    out.push_back(glm::vec2(camera.WorldToScreenPoint(dock->TransformPoint({0.8f, 0.0f, 1.3f}))));
    out.push_back(glm::vec2(camera.WorldToScreenPoint(dock->position())));
  }
  for (auto* anchor :
       {refs.levelManager->targetPosition1.get(), refs.levelManager->targetPosition2.get(),
        refs.levelManager->targetSpawnPoint.get()}) {
    out.push_back(
        glm::vec2(camera.WorldToScreenPoint(anchor->TransformPoint({-4.0f, 0.1f, 0.5f}))));
  }
  return out;
}

// Every bundled level on every supported screen shape: the board lies inside the play area
// (between the racks and the docks, inside the safe area), fills it in one direction at least
// (unless it is so small that it reached the largest stack spacing), and the racks and docks are
// drawn where the base view drew them. On the phone, neighbouring stacks stand at least 44 CSS px
// apart. Writes the phone's figures as a table to $TRAYFALL_FRAMING_TABLE when that is set.
constexpr int kLevelsPerPart = 50;

class BoardFramingEveryLevelTest : public testing::TestWithParam<int> {};

// Stacks side by side (x) and one behind the other (z) on the board, counted by their places.
glm::ivec2 StacksAcrossAndDeep(GameFixture& f) {
  std::set<int> xs, zs;
  for (int i = 0; f.stack(i); ++i) {
    const glm::vec3 at = f.stack(i)->transform()->position();
    xs.insert(static_cast<int>(std::lround(at.x * 2.0f)));
    zs.insert(static_cast<int>(std::lround(at.z * 2.0f)));
  }
  return {static_cast<int>(xs.size()), static_cast<int>(zs.size())};
}

TEST_P(BoardFramingEveryLevelTest, EveryBundledBoardFillsThePlayAreaAtEveryAspect) {
  const int levels = BundledLevelCount();
  ASSERT_GT(levels, 0);
  const int firstLevel = GetParam() * kLevelsPerPart + 1;
  const int lastLevel = std::min(levels, firstLevel + kLevelsPerPart - 1);
  if (firstLevel > levels) GTEST_SKIP() << "the bundled set has no level from " << firstLevel;
  const Screen screens[] = {{"phone 390x844 @3", kPhoneWidth, kPhoneHeight},
                            {"9:16", 1080, 1920},
                            {"9:21", 1080, 2520},
                            {"landscape", 2532, 1170}};
  // The table's head comes with the first part only: the parts append to one file.
  std::string table =
      firstLevel != 1
          ? ""
          : "| file | level | board width / play width | board height / play height | board area / "
            "play area | closest stacks (CSS px) | look down (deg) "
            "|\n|---|---|---|---|---|---|---|\n";
  for (const Screen& screen : screens) {
    for (int level = firstLevel; level <= lastLevel; ++level) {
      SCOPED_TRACE(std::string(screen.name) + ", level file " + std::to_string(level));
      GameSetup setup;
      setup.startLevel = level;
      setup.screenWidth = screen.width;
      setup.screenHeight = screen.height;
      GameFixture f(setup);
      f.Start();
      GameSceneRefs& refs = f.game().refs();
      BoardFraming& framing = *refs.boardFraming;
      ASSERT_TRUE(framing.isFramed());

      const engine::Rect play = framing.PlayArea();
      const engine::Rect board = framing.BoardScreenBounds();
      EXPECT_GE(board.xMin(), play.xMin());
      EXPECT_LE(board.xMax(), play.xMax());
      EXPECT_GE(board.yMin(), play.yMin());
      EXPECT_LE(board.yMax(), play.yMax());
      const float px = BoardFraming::PixelsPerReferencePixel();
      const float margin = 2.0f * framing.margin * px + 1.0f;
      const float spacing = framing.ClosestStackSpacing();
      const bool fillsWidth = board.width >= play.width - margin;
      const bool fillsHeight = board.height >= play.height - margin;
      const bool largest = spacing >= framing.maxStackSpacing * px * 0.8f;
      EXPECT_TRUE(fillsWidth || fillsHeight || largest)
          << "board " << board.width << " x " << board.height << " in play area " << play.width
          << " x " << play.height << ", stacks " << spacing << " px apart";

      const std::vector<glm::vec2> framed = InterfaceOnScreen(refs);
      framing.Unframe();
      const std::vector<glm::vec2> base = InterfaceOnScreen(refs);
      ASSERT_EQ(framed.size(), base.size());
      for (std::size_t i = 0; i < framed.size(); ++i) {
        EXPECT_NEAR(framed[i].x, base[i].x, 0.5f) << "interface point " << i;
        EXPECT_NEAR(framed[i].y, base[i].y, 0.5f) << "interface point " << i;
      }
      framing.FrameBoard();

      if (screen.width == kPhoneWidth && screen.height == kPhoneHeight) {
        const float css = spacing / kPhoneScale;
        // The 44 CSS px of a finger hold for boards up to eight stacks across and four deep.
        // Wider boards are not held to it. A board three trays deep (six stacks) cannot reach
        // it while the racks and docks keep their places: the play area between them is 265
        // CSS px tall, the board is drawn 6 units deep, and even at the steepest look the
        // margins leave (265 - 20) / 6 px to a unit. Those boards are held to what they reach,
        // so that they get no worse.
        const glm::ivec2 size = StacksAcrossAndDeep(f);
        if (size.x <= 8) {
          EXPECT_GE(css, size.y <= 4 ? 44.0f : 39.5f) << size.x << " x " << size.y;
        }
        char row[256];
        std::snprintf(row, sizeof row, "| %d | %s | %.0f %% | %.0f %% | %.0f %% | %.1f | %.0f |\n",
                      level, f.levels().GetCurrentLevelString().c_str(),
                      100.0f * board.width / play.width, 100.0f * board.height / play.height,
                      100.0f * board.width * board.height / (play.width * play.height), css,
                      framing.pitch());
        table += row;
      }
    }
  }
  if (const char* path = std::getenv("TRAYFALL_FRAMING_TABLE")) {
    if (FILE* file = std::fopen(path, firstLevel == 1 ? "w" : "a")) {
      std::fputs(table.c_str(), file);
      std::fclose(file);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardFramingEveryLevelTest, testing::Range(0, 8),
                         [](const testing::TestParamInfo<int>& info) {
                           return "From" + std::to_string(info.param * kLevelsPerPart + 1);
                         });

// A new screen size frames the board again from the base view of that screen: starting on one
// shape and turning the phone gives the view a start on the other shape gives.
TEST(BoardFramingTest, AResizeFramesTheBoardAsAStartOnThatScreenWould) {
  struct View {
    glm::vec3 camera;
    float size;
    engine::Rect board;
  };
  auto start = [](int width, int height, bool turn) {
    engine::MemoryKeyValueStore store;
    platform::AppSetup setup;
    setup.content = game::GameContent::Load(game::GameContentPaths::Bundled());
    setup.store = &store;
    setup.dataPath = ::testing::TempDir();
    setup.screenWidth = turn ? height : width;
    setup.screenHeight = turn ? width : height;
    setup.seed = 1;
    platform::App app(std::move(setup));
    app.Frame({}, 1.0 / 60.0, width, height);
    if (turn) {
      platform::AppEvents resize;
      resize.screen = platform::ScreenChange{width, height, std::nullopt};
      app.Frame(resize, 1.0 / 60.0, width, height);
    }
    View view{app.refs().camera->transform()->position(), app.refs().camera->orthographicSize,
              app.refs().boardFraming->BoardScreenBounds()};
    engine::Services::Reset();
    engine::Screen::Reset();
    return view;
  };
  const View fresh = start(1170, 2532, false);
  const View turned = start(1170, 2532, true);
  EXPECT_NEAR(turned.size, fresh.size, 1e-4f);
  EXPECT_NEAR(glm::distance(turned.camera, fresh.camera), 0.0f, 1e-3f);
  EXPECT_NEAR(turned.board.x, fresh.board.x, 0.5f);
  EXPECT_NEAR(turned.board.width, fresh.board.width, 0.5f);
}

}  // namespace
}  // namespace game
