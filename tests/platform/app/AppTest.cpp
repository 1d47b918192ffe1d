// The shared frame loop as a front-end drives it: events in, the scene stepped, passes drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/board/Plate.h"
#include "game/content/LevelFiles.h"
#include "game/level/LevelManager.h"
#include "game/presentation/CameraResponsiveness.h"
#include "game/scene/GameScene.h"
#include "game/ui/HintManager.h"
#include "game/ui/TutorialManager.h"
#include "platform/app/App.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts its draws and the framebuffer it was given, as a renderer would see them.
class CountingPass : public platform::FramePass {
 public:
  bool Init(std::string*) override { return true; }
  void Draw(engine::Scene&, int w, int h) override {
    ++draws;
    width = w;
    height = h;
  }
  int draws = 0, width = 0, height = 0;
};

struct AppRun {
  engine::MemoryKeyValueStore store;
  std::unique_ptr<platform::App> app;
  CountingPass pass;

  // `level`: the level the player has come to, of as many copies of the one small level.
  explicit AppRun(int width = 1080, int height = 1920, int level = 1) {
    std::vector<game::TextAsset> files;
    for (int n = 1; n <= level; ++n) {
      files.push_back({std::to_string(n) + ".json",
                       GameFixture::LevelJson(std::to_string(n), 3, 2, {{0, 0, 0}},
                                              {{1}, {1}, {3}, {3}}, {"Red", "Blue"})});
    }
    if (level > 1) {
      store.SetString("UserProgressData",
                      "{\"_currentLevel\":" + std::to_string(level) +
                          ",\"_currentLevelWithoutHardCount\":" + std::to_string(level) +
                          ",\"_tutorialProgress\":100,\"_levelProgressList\":[]}");
    }
    platform::AppSetup setup;
    setup.content = game::GameContent::FromTexts(std::move(files),
                                                 {"level_list.json", game::LevelListFor(level)});
    setup.store = &store;
    setup.dataPath = ::testing::TempDir();
    setup.screenWidth = width;
    setup.screenHeight = height;
    setup.seed = 1;
    app = std::make_unique<platform::App>(std::move(setup));
    app->AddPass(&pass);
  }
  ~AppRun() {
    app.reset();
    engine::Services::Reset();
    engine::Screen::Reset();
  }
  void Frames(int n, const platform::AppEvents& first = {}) {
    for (int i = 0; i < n; ++i) {
      app->Frame(i == 0 ? first : platform::AppEvents{}, kFrame, 540, 960);
    }
  }
  // Frames as a front-end plays them: stepped every time, drawn when the app says so.
  void Play(int n, const platform::AppEvents& first = {}) {
    for (int i = 0; i < n; ++i) {
      app->Step(i == 0 ? first : platform::AppEvents{}, kFrame);
      if (app->NeedsDraw()) app->Redraw(540, 960);
    }
  }
  game::Plate* Stack(int i) {
    return app->refs().levelManager->levelInfo->allPlates.at(static_cast<std::size_t>(i)).get();
  }
  glm::vec2 ScreenOf(game::Plate& plate) {
    glm::vec3 at = plate.transform()->TransformPoint(plate.b_collider->center);
    glm::vec3 screen = app->refs().camera->WorldToScreenPoint(at);
    return {screen.x, screen.y};
  }
};

glm::vec3 WaitingAnchor(AppRun& run) {
  return run.app->refs().levelManager->targetPosition2->position();
}

}  // namespace

TEST(AppTest, AFingerDownAndUpOnAStackPlaysItAndEveryFrameIsDrawn) {
  AppRun run;
  run.Frames(30);
  game::Plate* stack = run.Stack(0);
  ASSERT_NE(stack, nullptr);
  glm::vec2 at = run.ScreenOf(*stack);
  platform::AppEvents down, up;
  down.touches.push_back({0, at, engine::TouchPhase::Began});
  up.touches.push_back({0, at, engine::TouchPhase::Ended});
  run.Frames(1, down);
  run.Frames(1, up);
  run.Frames(10);
  EXPECT_TRUE(stack->isClicked);
  EXPECT_EQ(run.pass.draws, 42);
  EXPECT_EQ(run.pass.width, 540);
  EXPECT_EQ(run.pass.height, 960);
}

TEST(AppTest, AtRestNothingIsDrawnWhileTheGameStepsOnAndInputOrMovementDrawsAgain) {
  // Past the tutorial's level: its hand's tap is movement of its own while it shows.
  AppRun run(1080, 1920, 2);
  run.Play(1);
  EXPECT_EQ(run.pass.draws, 1) << "the first frame is drawn";
  run.Play(240);  // whatever the level opens with has ended
  const int settled = run.pass.draws;
  const double before = run.app->scene().clock().time;
  run.Play(120);
  EXPECT_EQ(run.pass.draws, settled) << "two seconds at rest, nothing drawn";
  EXPECT_FALSE(run.app->NeedsDraw());
  EXPECT_NEAR(run.app->scene().clock().time - before, 120 * kFrame, 1e-6) << "the game steps on";

  // A tap on a stack: every frame while its plates fly is drawn, and the one where they land.
  game::Plate* stack = run.Stack(0);
  glm::vec2 at = run.ScreenOf(*stack);
  platform::AppEvents down, up;
  down.touches.push_back({0, at, engine::TouchPhase::Began});
  up.touches.push_back({0, at, engine::TouchPhase::Ended});
  run.Play(1, down);
  run.Play(1, up);
  EXPECT_TRUE(stack->isClicked);
  int moving = 0;
  while (run.app->NeedsDraw() && moving < 600) {
    const int drawn = run.pass.draws;
    run.Play(1);
    EXPECT_EQ(run.pass.draws, drawn + (run.app->NeedsDraw() ? 1 : 0));
    ++moving;
  }
  EXPECT_GT(moving, 10) << "the flight is drawn frame by frame";
  EXPECT_LT(moving, 600) << "and comes to rest";
  const int rested = run.pass.draws;
  run.Play(60);
  EXPECT_EQ(run.pass.draws, rested);

  // Each of these draws one frame at rest, and only one.
  struct Case {
    const char* name;
    platform::AppEvents events;
  };
  std::vector<Case> cases(4);
  cases[0] = {"a touch elsewhere", {}};
  cases[0].events.touches.push_back({0, {5.0f, 5.0f}, engine::TouchPhase::Began});
  cases[1] = {"a new screen size", {}};
  cases[1].events.screen = platform::ScreenChange{540, 960, std::nullopt};
  cases[2] = {"the focus back", {}};
  cases[2].events.focusChanges.push_back(true);
  cases[3] = {"a lost picture", {}};
  cases[3].events.redraw = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.Play(60);
    const int drawn = run.pass.draws;
    run.Play(1, c.events);
    EXPECT_EQ(run.pass.draws, drawn + 1);
    if (c.events.touches.empty()) {
      run.Play(30);
      EXPECT_EQ(run.pass.draws, drawn + 1);
    }
  }

  // A caption shown or hidden at once, with nothing tweening (the hint's "no hint this time" comes
  // and goes so), is drawn in the next frame, and only that one.
  engine::GameObject& caption = *run.app->refs().hintManager->noHintText;
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "a caption shown" : "a caption hidden");
    run.Play(60);
    const int drawn = run.pass.draws;
    caption.SetActive(shown);
    run.Play(30);
    EXPECT_EQ(run.pass.draws, drawn + 1);
  }
}

TEST(AppTest, ClosingTheWindowGoesTheWayOfTheQuitControl) {
  AppRun run;
  run.Frames(5);
  EXPECT_FALSE(run.app->quitRequested());
  platform::AppEvents close;
  close.closeRequested = true;
  run.Frames(1, close);
  EXPECT_TRUE(run.app->quitRequested());
}

TEST(AppTest, AStalledFrameStepsTheGameByAtMostTheCap) {
  AppRun run;
  run.Frames(1);
  double before = run.app->scene().clock().time;
  run.app->Frame({}, 5.0, 540, 960);
  EXPECT_NEAR(run.app->scene().clock().time - before, platform::App::kMaxFrameSeconds, 1e-9);
}

// Each resize fits the camera from the camera as built, so going back to the first size brings
// back the first view, and a stack still sits under the point a tap would touch.
TEST(AppTest, AResizeRefitsTheCameraAndResizingBackRestoresTheView) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {{"taller", 1080, 2400}, {"wider", 1600, 1200}, {"small", 540, 960}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppRun run(1080, 2400);
    run.Frames(30);
    auto& camera = *run.app->refs().camera;
    const float size0 = camera.orthographicSize;
    const glm::vec3 pos0 = camera.transform()->position();
    const glm::vec2 stack0 = run.ScreenOf(*run.Stack(0));
    const glm::vec3 anchor0 = WaitingAnchor(run);

    platform::AppEvents resize;
    resize.screen = platform::ScreenChange{c.width, c.height, std::nullopt};
    run.Frames(2, resize);
    EXPECT_EQ(engine::Screen::width(), c.width);
    EXPECT_EQ(engine::Screen::height(), c.height);
    glm::vec2 moved = run.ScreenOf(*run.Stack(0));
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_LT(moved.x, static_cast<float>(c.width)) << "the board stays on screen";
    EXPECT_GT(moved.y, 0.0f);
    EXPECT_LT(moved.y, static_cast<float>(c.height));
    if (c.width > c.height) {
      // A wide screen: the next target waits on screen, its rack clear of the current one's.
      glm::vec3 anchor = run.app->refs().camera->WorldToScreenPoint(WaitingAnchor(run));
      EXPECT_GT(anchor.x, 0.0f);
      EXPECT_LT(anchor.x, static_cast<float>(c.width));
      // Both anchors stand under the targets' root, which the board's framing may scale.
      const auto* fit = run.app->refs().cameraResponsiveness;
      const auto* levels = run.app->refs().levelManager;
      EXPECT_GE(
          levels->targetPosition2->localPosition().x - levels->targetPosition1->localPosition().x,
          fit->rackLength);
    }

    resize.screen = platform::ScreenChange{1080, 2400, std::nullopt};
    run.Frames(2, resize);
    EXPECT_FLOAT_EQ(camera.orthographicSize, size0);
    EXPECT_NEAR(camera.transform()->position().y, pos0.y, 1e-4);
    glm::vec2 back = run.ScreenOf(*run.Stack(0));
    EXPECT_NEAR(glm::distance(WaitingAnchor(run), anchor0), 0.0f, 1e-4f)
        << "the waiting target's place is back where it was";
    EXPECT_NEAR(back.x, stack0.x, 0.5);
    EXPECT_NEAR(back.y, stack0.y, 0.5);
  }
}

// A window usually gains the focus as it opens, before the game's first frame: the reminders are
// then scheduled after the start hooks registered their channel.
TEST(AppTest, AFocusGainedWithTheFirstFrameSchedulesOnTheRegisteredChannel) {
  AppRun run;
  engine::RecordingLogSink log;
  platform::AppEvents first;
  first.focusChanges.push_back(true);
  run.Frames(1, first);
  EXPECT_FALSE(engine::Services::Notifications().Scheduled().empty());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "unregistered channel"));
}

// A hint is searched for in the frames after it is asked; the frame that brings its answer (the
// hand beside the stack to play) is drawn, though nothing tweens then.
TEST(AppTest, AHintsAnswerIsDrawnWhenItComes) {
  AppRun run(1080, 1920, game::HintManager::kFirstHintLevel);
  run.Play(240);
  const int settled = run.pass.draws;
  game::HintManager& hint = *run.app->refs().hintManager;
  EXPECT_TRUE(hint.searchClock) << "on a device the hint searches for a time a frame";
  hint.HintButtonCallback();
  int frames = 0, before = 0;
  while (hint.answer() != game::HintManager::Answer::Pointing && frames < 600) {
    before = run.pass.draws;
    run.Play(1);
    ++frames;
  }
  ASSERT_EQ(hint.answer(), game::HintManager::Answer::Pointing);
  ASSERT_TRUE(run.app->refs().tutorialManager->isPointing());
  EXPECT_EQ(run.pass.draws, before + 1) << "the frame that brought the hand was not drawn";
  EXPECT_GT(run.pass.draws, settled);
}

// The hand's tap (press and lift, looping) is drawn: while the tutorial's or a hint's hand shows,
// every frame the app steps is drawn and shows the hand's pose of that frame. Once the stack it
// points at is played the hand goes, and the board comes to rest again with nothing drawn.
TEST(AppTest, TheHandsLoopingTapIsDrawnWhileItShowsAndOnlyThen) {
  struct Case {
    const char* name;
    int level;
    bool askHint;
  };
  for (const Case c :
       {Case{"the tutorial", 1, false}, Case{"a hint", game::HintManager::kFirstHintLevel, true}}) {
    SCOPED_TRACE(c.name);
    AppRun run(1080, 1920, c.level);
    run.Play(240);
    game::TutorialManager& tutorial = *run.app->refs().tutorialManager;
    if (c.askHint) {
      game::HintManager& hint = *run.app->refs().hintManager;
      hint.HintButtonCallback();
      for (int i = 0; i < 600 && hint.answer() != game::HintManager::Answer::Pointing; ++i)
        run.Play(1);
      ASSERT_TRUE(tutorial.isPointing());
    } else {
      ASSERT_TRUE(tutorial.isTutorialActive());
    }
    ASSERT_TRUE(tutorial.tutorialHand->activeInHierarchy());

    // Three seconds: two and a half taps of the hand.
    std::vector<float> drawnScales;
    constexpr int kFrames = 180;
    for (int i = 0; i < kFrames; ++i) {
      run.app->Step({}, kFrame);
      if (!run.app->NeedsDraw()) continue;
      run.app->Redraw(540, 960);
      drawnScales.push_back(tutorial.tutorialHand->transform().localScale().x);
    }
    EXPECT_EQ(drawnScales.size(), static_cast<std::size_t>(kFrames))
        << "every frame of the tap is drawn";
    int presses = 0;
    bool wasPressed = false;
    float smallest = 1.0f;
    for (float scale : drawnScales) {
      const bool pressed = scale < 0.9f;
      if (pressed && !wasPressed) ++presses;
      wasPressed = pressed;
      smallest = std::min(smallest, scale);
    }
    EXPECT_LT(smallest, 0.9f) << "a pressed hand is drawn";
    EXPECT_GE(presses, 2) << "and lifted and pressed again";

    // The pointed stack played: the hand goes, and with it the drawing.
    game::Plate* pointed = tutorial.pointedStack();
    ASSERT_NE(pointed, nullptr);
    const glm::vec2 at = run.ScreenOf(*pointed);
    platform::AppEvents down, up;
    down.touches.push_back({0, at, engine::TouchPhase::Began});
    up.touches.push_back({0, at, engine::TouchPhase::Ended});
    run.Play(1, down);
    run.Play(1, up);
    ASSERT_TRUE(pointed->isClicked);
    run.Play(600);
    EXPECT_FALSE(tutorial.tutorialHand->activeInHierarchy());
    const int rested = run.pass.draws;
    run.Play(120);
    EXPECT_EQ(run.pass.draws, rested) << "at rest without the hand, nothing drawn";
  }
}
