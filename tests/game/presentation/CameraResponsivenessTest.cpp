/*
 * Checks how the camera, the board root and the waiting-target anchor are placed for different
 * screen shapes, and how a safe area becomes rectangle anchors. The fixture sets the global screen
 * size, builds a small scene, wires the fitting, steps once and then hands over the anchor.
 * Expected values are worked out from a 1080 x 1920 reference, and Info log lines tell which path
 * the fitting took. The perspective and safe-area tests build a scene per case, and one test runs
 * the whole game scene.
 */
#include "game/presentation/CameraResponsiveness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelManager.h"
#include "game/presentation/BoardFraming.h"
#include "game/presentation/SafeAreaHandler.h"
#include "game/scene/GameScene.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

constexpr glm::vec3 kCameraStart{0.0f, 25.0f, -10.0f};
constexpr glm::vec3 kBoardStart{0.0f, 0.0f, 2.0f};
constexpr glm::vec3 kAnchorStart{3.0f, 1.0f, 9.0f};

// The camera fitting in a scene of its own: a canvas scaled to keep its height (so a narrower
// screen gives a narrower canvas), the game camera, the board root and the waiting-target anchor.
class CameraResponsivenessTest : public ::testing::Test {
 protected:
  // Screen and log settings are process-wide, so they are set before each test and put back after
  // it, or one test's screen would leak into the next.
  void SetUp() override {
    engine::Screen::Reset();
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override {
    engine::Screen::Reset();
    engine::Log::SetStderrEnabled(true);
  }

  // Builds the scene for a screen of `w` x `h` pixels and runs the start hooks.
  void Start(int w, int h, bool orthographic, float orthographicSize = 12.0f,
             bool isHeightFix = false, float canvasMatch = 1.0f) {
    // Set before the first step, because the canvas is sized from the screen. With canvasMatch 1,
    // a 1080 x 2400 screen gives a canvas 1920 * 1080 / 2400 = 864 wide.
    engine::Screen::Set(w, h);
    engine::GameObject* canvasObject = scene.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->matchWidthOrHeight = canvasMatch;
    auto* canvasRect = canvasObject->AddComponent<engine::RectTransform>();

    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->transform().SetPosition(kCameraStart);
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = orthographic;
    camera->orthographicSize = orthographicSize;
    camera->fieldOfView = 60.0f;

    board = &scene.CreateGameObject("Board")->transform();
    board->SetPosition(kBoardStart);
    anchor = &scene.CreateGameObject("TargetPosition2")->transform();
    anchor->SetPosition(kAnchorStart);

    // The references go in before the step below, which is when the fitting adjusts the view. The
    // anchor is handed over after it, when the camera has the final view size that the left edge
    // is measured from.
    fitting = scene.CreateGameObject("Camera Fitting")->AddComponent<CameraResponsiveness>();
    fitting->mainCamera = camera;
    fitting->canvasRectTransform = canvasRect;
    fitting->gameContents = board;
    fitting->isHeightFix = isHeightFix;
    scene.Step(1.0 / 60.0);
    // The level manager hands over the waiting-target anchor from its own start hook.
    fitting->SetXOffsetForWideDevice(anchor);
  }

  std::vector<std::string> InfoLines() const { return log.Of(engine::LogLevel::Info); }

  engine::RecordingLogSink log;
  engine::Scene scene;
  engine::Camera* camera = nullptr;
  engine::Transform* board = nullptr;
  engine::Transform* anchor = nullptr;
  CameraResponsiveness* fitting = nullptr;
};

TEST_F(CameraResponsivenessTest, ReferenceScreenKeepsTheViewAndMovesTheWaitingRackToTheLeftEdge) {
  Start(1080, 1920, true);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  // Compared exactly, so that even a rounding change from a needless recalculation of the view
  // fails the test.
  EXPECT_EQ(camera->orthographicSize, 12.0f);
  EXPECT_EQ(camera->transform()->position(), kCameraStart);
  EXPECT_EQ(board->position(), kBoardStart);
  EXPECT_TRUE(InfoLines().empty());
  // Half the view is 12 * 1080 / 1920 = 6.75 wide; the rack reaches 4.05 left of its anchor.
  EXPECT_FLOAT_EQ(anchor->position().x, -6.75f + fitting->rackLeftReach);
  EXPECT_EQ(anchor->position().y, kAnchorStart.y);
  EXPECT_EQ(anchor->position().z, kAnchorStart.z);
  // Checks the same placement through the camera's projection: with a reach of 4.05 the anchor
  // sits at -6.75 + 4.05 = -2.7, and the point 4.05 to its left falls on pixel 0.
  const glm::vec3 rackLeftEnd = anchor->position() - glm::vec3(fitting->rackLeftReach, 0.0f, 0.0f);
  EXPECT_NEAR(camera->WorldToScreenPoint(rackLeftEnd).x, 0.0f, 1e-3f)
      << "the rack's left end on the screen's left edge, the whole rack in view";
}

// The waiting target never goes behind the current one: it stops where its rack is clear of the
// current rack, and one that already stands further left stays.
TEST_F(CameraResponsivenessTest, TheWaitingRackStopsClearOfTheCurrentOne) {
  Start(1080, 1920, true);
  engine::Transform* current = &scene.CreateGameObject("TargetPosition1")->transform();
  current->SetPosition({-4.0f, 0.0f, 9.0f});
  fitting->currentTargetAnchor = current;
  // Start has already moved the anchor to the screen edge with no current rack known, so it goes
  // back to its starting place before the call that has to respect the rack.
  anchor->SetPosition(kAnchorStart);
  fitting->SetXOffsetForWideDevice(anchor);
  EXPECT_FLOAT_EQ(anchor->position().x, -4.0f + fitting->rackLength + fitting->rackGap);
  // -6 is already left of both the screen-edge place at -2.7 and the limit beside the current
  // rack, so the call must not pull the anchor back to the right.
  anchor->SetPosition({-6.0f, 1.0f, 9.0f});
  fitting->SetXOffsetForWideDevice(anchor);
  EXPECT_FLOAT_EQ(anchor->position().x, -6.0f);
}

TEST_F(CameraResponsivenessTest, NarrowScreenWidensTheViewAndSlidesTowardTheReferencePoint) {
  Start(1080, 2400, true);  // canvas 864 x 1920
  const float s0 = 12.0f;
  const float y0 = kCameraStart.y;
  EXPECT_FLOAT_EQ(camera->orthographicSize, s0 * 1.25f * 1.25f) << "the square of 1080 / 864";

  // The size has grown from 12 to 18.75, so the line gives y1 = 17.25 + (18.75 - 9.375) * 7.75 /
  // 2.625, about 44.93. The camera rises by about 19.93, which takes the board from z 2 to about
  // 21.93.
  const float s1 = camera->orthographicSize;
  const float y1 = camera->transform()->position().y;
  // (s1, y1) lies on the line through the starting point and (9.375, 17.25).
  EXPECT_NEAR((y1 - 17.25f) / (s1 - 9.375f), (y0 - 17.25f) / (s0 - 9.375f), 1e-4f);
  EXPECT_GT(y1, y0) << "a wider view is seen from higher up";
  EXPECT_EQ(camera->transform()->position().x, kCameraStart.x);
  EXPECT_EQ(camera->transform()->position().z, kCameraStart.z);

  // The board moves along z by the camera's change of height.
  EXPECT_NEAR(board->position().z, kBoardStart.z + (y1 - y0), 1e-4f);
  EXPECT_EQ(board->position().x, kBoardStart.x);
  EXPECT_EQ(board->position().y, kBoardStart.y);

  EXPECT_EQ(InfoLines(), std::vector<std::string>{"current aspect lower than standard"});
  EXPECT_EQ(anchor->position(), kAnchorStart) << "only screens at least as wide as the reference";
}

// The slope would divide by 9.375 - 9.375 = 0. The size still grows, to about 14.65, while the
// camera and the board stay put.
TEST_F(CameraResponsivenessTest, CameraStartingOnTheReferenceSizeKeepsItsHeight) {
  // The line toward (9.375, 17.25) is undefined when the camera already has that size.
  Start(1080, 2400, true, 9.375f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 9.375f * 1.5625f);
  EXPECT_EQ(camera->transform()->position(), kCameraStart);
  EXPECT_EQ(board->position(), kBoardStart);
  EXPECT_EQ(InfoLines(), std::vector<std::string>{"current aspect lower than standard"});
  EXPECT_TRUE(log.Of(engine::LogLevel::Warning).empty());
  EXPECT_TRUE(log.Of(engine::LogLevel::Error).empty());
}

// Wider than the reference, yet without isHeightFix only the rack moves. Half the view is 12 *
// 1440 / 1920 = 9 wide, which puts the anchor at -9 + 4.05 = -4.95.
TEST_F(CameraResponsivenessTest, WideScreenMovesTheOrthographicCameraOnlyWithHeightFix) {
  Start(1440, 1920, true);
  EXPECT_EQ(camera->orthographicSize, 12.0f);
  EXPECT_EQ(camera->transform()->position(), kCameraStart);
  EXPECT_EQ(board->position(), kBoardStart);
  EXPECT_TRUE(InfoLines().empty());
  EXPECT_FLOAT_EQ(anchor->position().x, -12.0f * 1440.0f / 1920.0f + fitting->rackLeftReach);
}

// Matching the width gives a canvas 1080 across and 1080 * 1920 / 1440 = 1440 high. Only the
// camera's z is scaled, by 1920 / 1440, from -10 to about -13.33.
TEST_F(CameraResponsivenessTest, HeightFixScalesTheCameraDistanceByTheCanvasHeight) {
  // A canvas that keeps its width is 1440 units tall on this screen.
  Start(1440, 1920, true, 12.0f, /*isHeightFix=*/true, /*canvasMatch=*/0.0f);
  EXPECT_FLOAT_EQ(camera->transform()->position().z, kCameraStart.z * 1920.0f / 1440.0f);
  EXPECT_EQ(camera->transform()->position().y, kCameraStart.y);
  EXPECT_EQ(camera->orthographicSize, 12.0f);
  EXPECT_EQ(board->position(), kBoardStart);
  EXPECT_EQ(InfoLines(), std::vector<std::string>{"current aspect higher than standard"});
}

// The angle grows with the canvas width: 60 * 1440 / 1080 = 80. On the narrow screen the canvas is
// 864 wide and the same scaling would give 48, so the expected 60 shows that the angle is not
// reduced there.
TEST_F(CameraResponsivenessTest, PerspectiveFieldOfViewGrowsOnlyOnWiderScreens) {
  struct Case {
    int w, h;
    float fov;
  };
  const Case cases[] = {{1080, 2400, 60.0f}, {1080, 1920, 60.0f}, {1440, 1920, 80.0f}};
  for (const Case& c : cases) {
    // Each case needs a fresh scene, because the fitting adjusts the view when it starts.
    // gameContents stays unset, so this path has to work without a board.
    engine::Scene own;
    engine::Screen::Set(c.w, c.h);
    engine::GameObject* canvasObject = own.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->matchWidthOrHeight = 1.0f;
    auto* canvasRect = canvasObject->AddComponent<engine::RectTransform>();
    auto* cam = own.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    cam->orthographic = false;
    cam->fieldOfView = 60.0f;
    auto* fit = own.CreateGameObject("Camera Fitting")->AddComponent<CameraResponsiveness>();
    fit->mainCamera = cam;
    fit->canvasRectTransform = canvasRect;
    own.Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(cam->fieldOfView, c.fov) << c.w << " x " << c.h;
    EXPECT_EQ(cam->transform()->position(), glm::vec3(0.0f))
        << "a perspective camera does not move";
  }
}

TEST(CameraResponsivenessSceneTest, RealSceneOnTheReferenceScreenStaysAsAuthored) {
  testing_support::GameFixture f;
  // The expected values come from the game's own tuning, so retuning the scene does not break this
  // test.
  const game::SceneTuning& tuning = f.game().content().tuning;
  f.Start();
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  engine::Camera* camera = f.game().refs().camera;
  // The fitting's own view: the level's framing (BoardFraming) starts from it.
  f.game().refs().boardFraming->Unframe();
  EXPECT_EQ(camera->orthographicSize, tuning.cameraOrthographicSize);
  EXPECT_EQ(camera->transform()->position(), tuning.cameraPosition);
  EXPECT_EQ(f.levels().gameContents->position(), tuning.gameContents);
  EXPECT_FALSE(f.log().Contains(engine::LogLevel::Info, "current aspect"));
}

// Same screen set-up and clean-up.
using SafeAreaHandlerTest = CameraResponsivenessTest;

// The lower anchor is the safe area's origin divided by the screen size, the upper one its origin
// plus size. On 1170 x 2532 the top is (102 + 2380) / 2532; in the landscape case 63 + 1107 = 1170
// is the full height, so the anchor is 1.
TEST_F(SafeAreaHandlerTest, SafeAreaBecomesTheAnchorsOfItsRectangle) {
  struct Case {
    int w, h;
    engine::Rect safe;
    glm::vec2 min, max;
  };
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, {0.0f, 0.0f}, {1.0f, 1.0f}},
      {1170, 2532, {0, 102, 1170, 2380}, {0.0f, 102.0f / 2532.0f}, {1.0f, 2482.0f / 2532.0f}},
      {2532,
       1170,
       {141, 63, 2250, 1107},
       {141.0f / 2532.0f, 63.0f / 1170.0f},
       {2391.0f / 2532.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    engine::Scene own;
    engine::Screen::Set(c.w, c.h);
    engine::Screen::SetSafeArea(c.safe);
    engine::GameObject* canvasObject = own.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::RectTransform>();
    // Anchors are fractions of the parent rectangle, so the panel has to be a child of the canvas.
    // With a zero sizeDelta it covers exactly the area between its anchors.
    engine::GameObject* panel = own.CreateGameObject("SafeArea", &canvasObject->transform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {0.0f, 0.0f};
    panel->AddComponent<SafeAreaHandler>();
    own.Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(rect->anchorMin.x, c.min.x) << c.w << " x " << c.h;
    EXPECT_FLOAT_EQ(rect->anchorMin.y, c.min.y) << c.w << " x " << c.h;
    EXPECT_FLOAT_EQ(rect->anchorMax.x, c.max.x) << c.w << " x " << c.h;
    EXPECT_FLOAT_EQ(rect->anchorMax.y, c.max.y) << c.w << " x " << c.h;
    EXPECT_EQ(rect->sizeDelta, glm::vec2(0.0f)) << "offsets are left as they are";
    const engine::Rect onScreen = rect->screenRect();
    EXPECT_NEAR(onScreen.x, c.safe.x, 0.01f);
    EXPECT_NEAR(onScreen.y, c.safe.y, 0.01f);
    EXPECT_NEAR(onScreen.width, c.safe.width, 0.01f);
    EXPECT_NEAR(onScreen.height, c.safe.height, 0.01f);
  }
}

}  // namespace
}  // namespace game
