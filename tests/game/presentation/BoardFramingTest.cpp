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
#include "engine/ui/RectTransform.h"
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

// Where the docks and the racks' anchors are drawn, each with the way the tall screen's shift
// moves it on the screen (-1 the docks, down; +1 the racks, up).
struct InterfacePoint {
  glm::vec2 at;
  float shift;
};
std::vector<InterfacePoint> InterfaceOnScreen(const GameSceneRefs& refs) {
  std::vector<InterfacePoint> out;
  const engine::Camera& camera = *refs.camera;
  for (engine::Transform* dock : refs.boardFraming->docks->children()) {
    out.push_back(
        {glm::vec2(camera.WorldToScreenPoint(dock->TransformPoint({0.8f, 0.0f, 1.3f}))), -1.0f});
    out.push_back({glm::vec2(camera.WorldToScreenPoint(dock->position())), -1.0f});
  }
  for (auto* anchor :
       {refs.levelManager->targetPosition1.get(), refs.levelManager->targetPosition2.get(),
        refs.levelManager->targetSpawnPoint.get()}) {
    out.push_back(
        {glm::vec2(camera.WorldToScreenPoint(anchor->TransformPoint({-4.0f, 0.1f, 0.5f}))), 1.0f});
  }
  return out;
}

// Every bundled level on every supported screen shape: the board lies inside the play area
// (between the racks and the docks, inside the safe area), fills it in one direction at least
// (unless it is so small that it reached the largest stack spacing), and the racks and docks are
// drawn where the base view drew them, moved up and down by the tall screen's shift, on every
// level alike. On the phone, neighbouring stacks of every board up to eight stacks across stand
// at least 44 CSS px apart. Writes the phone's figures as a table to $TRAYFALL_FRAMING_TABLE when
// that is set.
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
    std::vector<InterfacePoint> firstLevelsInterface;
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

      const std::vector<InterfacePoint> framed = InterfaceOnScreen(refs);
      const float shift = framing.TallScreenShift();
      framing.Unframe();
      const std::vector<InterfacePoint> base = InterfaceOnScreen(refs);
      ASSERT_EQ(framed.size(), base.size());
      for (std::size_t i = 0; i < framed.size(); ++i) {
        EXPECT_NEAR(framed[i].at.x, base[i].at.x, 0.5f) << "interface point " << i;
        EXPECT_NEAR(framed[i].at.y, base[i].at.y + framed[i].shift * shift, 0.5f)
            << "interface point " << i;
      }
      if (firstLevelsInterface.empty()) firstLevelsInterface = framed;
      ASSERT_EQ(framed.size(), firstLevelsInterface.size());
      for (std::size_t i = 0; i < framed.size(); ++i) {
        EXPECT_NEAR(glm::distance(framed[i].at, firstLevelsInterface[i].at), 0.0f, 0.5f)
            << "interface point " << i << " moved from level " << firstLevel;
      }
      framing.FrameBoard();

      if (screen.width == kPhoneWidth && screen.height == kPhoneHeight) {
        const float css = spacing / kPhoneScale;
        // The 44 CSS px of a finger hold for boards up to eight stacks across; wider boards
        // fill the play area's width and are not held to it.
        const glm::ivec2 size = StacksAcrossAndDeep(f);
        if (size.x <= 8) {
          EXPECT_GE(css, 44.0f) << size.x << " x " << size.y;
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

// On every supported screen shape the racks and the docks, moved for a tall screen, keep clear
// of the controls and labels at the top (the level's name, the hint control and its name, the
// settings control) and inside the safe area; a tall screen's play area grows by the shift at
// either end, and the reference shape and wider ones keep the base view's places.
TEST(BoardFramingTest, OnATallScreenTheRacksRiseAndTheDocksSinkClearOfTheControls) {
  struct Case {
    const char* name;
    int width, height;
    bool tall;
  };
  const Case cases[] = {
      {"360 x 640", 360, 640, false}, {"540 x 960", 540, 960, false},
      {"9:16", 1080, 1920, false},    {"phone 390x844 @3", kPhoneWidth, kPhoneHeight, true},
      {"9:18", 1080, 2160, true},     {"9:19.5", 1080, 2340, true},
      {"9:21", 1080, 2520, true},     {"landscape", 2532, 1170, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSetup setup;
    // From this level on the hint control shows beside the level's name.
    setup.startLevel = 4;
    setup.screenWidth = c.width;
    setup.screenHeight = c.height;
    GameFixture f(setup);
    f.Start();
    GameSceneRefs& refs = f.game().refs();
    BoardFraming& framing = *refs.boardFraming;
    const float px = BoardFraming::PixelsPerReferencePixel();
    const float shift = framing.TallScreenShift();
    if (c.tall) {
      EXPECT_GT(shift, 0.0f);
    } else {
      EXPECT_EQ(shift, 0.0f);
    }

    const engine::Rect racks = framing.RacksScreenBounds();
    const engine::Rect docks = framing.DocksScreenBounds();
    const engine::Rect safe = engine::Screen::safeArea();
    const float gap = 8.0f * px;
    EXPECT_GE(docks.yMin(), safe.yMin() + gap);
    EXPECT_LE(racks.yMax(), safe.yMax() - gap);
    for (const char* control : {"LevelTextHolder", "SettingsButton", "HintButton", "HintName"}) {
      engine::GameObject* object = f.scene().Find(control);
      ASSERT_NE(object, nullptr) << control;
      const engine::Rect r = object->GetComponent<engine::RectTransform>()->screenRect();
      const bool clear =
          r.yMin() >= racks.yMax() + gap || r.xMax() <= racks.xMin() || r.xMin() >= racks.xMax();
      EXPECT_TRUE(clear) << control << " (" << r.x << ", " << r.y << ", " << r.width << " x "
                         << r.height << ") over the racks (top " << racks.yMax() << ")";
    }

    const engine::Rect play = framing.PlayArea();
    framing.Unframe();
    const engine::Rect basePlay = framing.PlayArea();
    EXPECT_NEAR(play.height, basePlay.height + 2.0f * shift, 1.0f);
  }
}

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
