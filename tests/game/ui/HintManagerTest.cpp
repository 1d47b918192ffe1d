// The hint on the real headless scene: pressed through its control, answered by the solver from
// the board as it stands, followed by tapping the stack the hand points at.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Plate.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/level/LevelManager.h"
#include "game/progress/UserProfileConstant.h"
#include "game/solver/Solver.h"
#include "game/ui/HintManager.h"
#include "game/ui/TutorialManager.h"
#include "tests/game/ui/UiScenario.h"

using game::HintManager;
using testing_support::GameFixture;
using testing_support::GameSetup;
using Answer = HintManager::Answer;
using namespace ui_testing;

namespace {

HintManager& Hint() { return *HintManager::instance; }

bool OnScreen(GameFixture& f, const char* name) { return f.scene().Find(name) != nullptr; }

// Clicks a control the player sees; false when it is not on screen.
bool Click(GameFixture& f, const char* name) {
  engine::GameObject* o = f.scene().Find(name);
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!button || !button->IsInteractable()) return false;
  button->Click();
  return true;
}

// Presses the hint control and runs frames until the hint answers (at most 30 s of frames).
Answer AskHint(GameFixture& f) {
  if (!Click(f, "HintButton")) return Answer::None;
  for (int frame = 0; frame < 1800; ++frame) {
    f.Frame();
    const Answer a = Hint().answer();
    if (a != Answer::Waiting && a != Answer::Searching) return a;
  }
  return Hint().answer();
}

// Progress that starts at `level` with every milestone seen, so no panel covers the board.
void StartAt(engine::KeyValueStore& store, int level) {
  engine::Json progress = {
      {"_currentLevel", level},        {"_currentLevelWithoutHardCount", level},
      {"_tutorialProgress", 100},      {"_levelProgressList", engine::Json::array()},
      {"_mysteryPlateUnlocked", true}, {"_mysteryTrayUnlocked", true},
      {"_twinPlateUnlocked", true}};
  store.SetString(game::UserProfileConstant::KeyUserProgress, progress.dump());
}

struct Played {
  int wins = 0;
  int losses = 0;
  void OnWin() { ++wins; }
  void OnLose() { ++losses; }
};

// A bundled level started from the player's progress, the hard level's challenge taken.
class BundledLevel {
 public:
  explicit BundledLevel(int level) {
    StartAt(store_, level);
    GameSetup setup;
    setup.store = &store_;
    fixture_.emplace(setup);
    game::GameEvents::ActionGameWin.Subscribe(&played_, &Played::OnWin);
    game::GameEvents::ActionGameLose.Subscribe(&played_, &Played::OnLose);
    fixture_->Start();
    fixture_->Settle();
    if (Click(*fixture_, "PlayButton")) fixture_->Settle();
  }
  ~BundledLevel() {
    game::GameEvents::ActionGameWin.Unsubscribe(&played_, &Played::OnWin);
    game::GameEvents::ActionGameLose.Unsubscribe(&played_, &Played::OnLose);
  }
  GameFixture& f() { return *fixture_; }
  const Played& played() const { return played_; }

 private:
  engine::MemoryKeyValueStore store_;
  std::optional<GameFixture> fixture_;
  Played played_;
};

// Asks hint after hint and plays each hinted stack, until the level ends or a hint fails to
// point. Answers the number of hints followed.
int FollowHints(GameFixture& f, const Played& played, std::string& failure) {
  int hints = 0;
  while (played.wins == 0 && played.losses == 0) {
    const Answer answer = AskHint(f);
    if (answer != Answer::Pointing) {
      failure = "hint " + std::to_string(hints + 1) + " answered " +
                std::to_string(static_cast<int>(answer)) + " instead of pointing" +
                (OnScreen(f, "HintButton") ? "" : " (no hint control on screen)");
      return hints;
    }
    const int stack = Hint().hintedStack();
    if (game::TutorialManager::instance->pointedStack() != Hint().StandingAt(stack)) {
      failure = "the hand is not at the hinted stack " + std::to_string(stack);
      return hints;
    }
    // The stack itself takes the tap, as the model plays it; where a touch lands on a crowded
    // board is the input's own tests' business.
    if (!f.Hit(stack)) {
      failure = "stack " + std::to_string(stack) + " could not be played";
      return hints;
    }
    ++hints;
    f.Settle();
  }
  return hints;
}

// A fair sample of the bundled levels for every run: the first levels with a hint, the first of
// each new piece (mystery stacks, mystery trays, twins), hard levels and the largest boards.
const int kSampleLevels[] = {4, 5, 9, 12, 21, 26, 50, 100, 150, 200, 300};

}  // namespace

TEST(HintManagerTest, HintAfterHintFromTheStartWinsTheSampledLevels) {
  for (int level : kSampleLevels) {
    SCOPED_TRACE("level " + std::to_string(level));
    BundledLevel game(level);
    ASSERT_TRUE(OnScreen(game.f(), "HintButton"));
    std::string failure;
    const int hints = FollowHints(game.f(), game.played(), failure);
    EXPECT_EQ(failure, "");
    EXPECT_GT(hints, 0);
    EXPECT_EQ(game.played().wins, 1);
    EXPECT_EQ(game.played().losses, 0);
    for (const auto& line : game.f().log().lines())
      EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  }
}

// From boards reached by random taps the hint says what the solver says: it points and, followed,
// wins when a winning order exists; it opens the no-win panel when none does; and when the search
// runs out of states it claims nothing.
TEST(HintManagerTest, FromRandomBoardsTheHintWinsWheneverTheSolverCan) {
  int won = 0, noWin = 0;
  for (int level : {5, 21, 26, 50, 100}) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      BundledLevel game(level);
      GameFixture& f = game.f();
      std::mt19937 random(static_cast<std::mt19937::result_type>(seed * 7919 + level));
      const int taps = std::uniform_int_distribution<int>(1, 8)(random);
      for (int i = 0; i < taps && game.played().losses == 0; ++i) {
        const std::optional<game::solver::State> state = Hint().BoardState();
        ASSERT_TRUE(state.has_value());
        const std::vector<int> tappable = Hint().model()->Tappable(*state);
        if (tappable.empty()) break;
        f.Tap(tappable[std::uniform_int_distribution<std::size_t>(0, tappable.size() - 1)(random)]);
        f.Settle();
      }
      if (game.played().losses > 0) continue;
      const std::optional<game::solver::State> state = Hint().BoardState();
      ASSERT_TRUE(state.has_value());
      game::solver::SolveOptions options;
      options.maxStates = Hint().maxStates;
      const auto verdict = game::solver::Solve(*Hint().model(), *state, options).verdict;
      if (verdict == game::solver::Solution::Verdict::Won) {
        ++won;
        std::string failure;
        FollowHints(f, game.played(), failure);
        EXPECT_EQ(failure, "");
        EXPECT_EQ(game.played().wins, 1);
      } else if (verdict == game::solver::Solution::Verdict::NoWin) {
        ++noWin;
        EXPECT_EQ(AskHint(f), Answer::NoWin);
        EXPECT_TRUE(OnScreen(f, "HintPanel"));
      } else {
        EXPECT_EQ(AskHint(f), Answer::GaveUp);
        EXPECT_FALSE(OnScreen(f, "HintPanel"));
      }
    }
  }
  EXPECT_GT(won, 0) << "the sample reached no winnable board";
}

namespace {

// Single plates, two to a target, on three trays: four stacks (blue, blue, green, yellow) over
// four (red, red, green, yellow), and an open tray aside with the two purples of the last target.
// Played first, a purple takes a regular dock until the end, and the upper tray's three colours
// no longer find three regular docks: from there no order of taps wins, though the game is not
// lost yet.
std::string PurpleTrap() {
  constexpr int kRed = 1, kGreen = 2, kBlue = 3, kYellow = 4, kPurple = 5;
  return GameFixture::LevelJson("4", 1, 2, {{0, 0, 0}, {0, 0.75f, 0}, {4.5f, 0, 0}},
                                {{kRed, 1},
                                 {kRed, 1},
                                 {kGreen, 1},
                                 {kYellow, 1},
                                 {kBlue, 1},
                                 {kBlue, 1},
                                 {kGreen, 1},
                                 {kYellow, 1},
                                 {kPurple, 1},
                                 {kPurple, 1}},
                                {"Red", "Blue", "Green", "Yellow", "Purple"});
}

GameSetup TrapAt(int level) {
  GameSetup setup;
  for (int i = 0; i < 4; ++i) setup.levels.push_back(PurpleTrap());
  setup.startLevel = level;
  return setup;
}

}  // namespace

TEST(HintManagerTest, NoWinningOrderOpensThePanelAndRetryStartsTheLevelOver) {
  GameFixture f(TrapAt(4));
  f.Start();
  f.Settle();
  ASSERT_EQ(AskHint(f), Answer::Pointing) << "the level is winnable from its start";
  EXPECT_NE(Hint().hintedStack(), 8);
  EXPECT_NE(Hint().hintedStack(), 9);

  f.Tap(8);
  f.Settle();
  f.Frame();  // the hint looks at the board in the frame after it came to rest
  EXPECT_FALSE(game::TutorialManager::instance->isPointing()) << "another stack was played";
  EXPECT_EQ(Hint().answer(), Answer::None);
  ASSERT_EQ(AskHint(f), Answer::NoWin);
  EXPECT_TRUE(OnScreen(f, "HintPanel"));
  EXPECT_FALSE(game::TutorialManager::instance->isPointing());
  Click(f, "HintButton");
  f.Frame();
  EXPECT_EQ(Hint().answer(), Answer::NoWin) << "asking again changes nothing while it shows";

  ASSERT_TRUE(Click(f, "HintRetryButton"));
  f.Settle();
  EXPECT_FALSE(OnScreen(f, "HintPanel"));
  ASSERT_NE(f.stack(8), nullptr);
  EXPECT_FALSE(f.stack(8)->isClicked) << "the level starts over with every stack in place";
  EXPECT_EQ(AskHint(f), Answer::Pointing);
}

TEST(HintManagerTest, TheNoWinPanelClosesBackToTheBoard) {
  GameFixture f(TrapAt(4));
  f.Start();
  f.Settle();
  f.Tap(9);
  f.Settle();
  ASSERT_EQ(AskHint(f), Answer::NoWin);
  ASSERT_TRUE(Click(f, "HintCloseButton"));
  f.Settle();
  EXPECT_FALSE(OnScreen(f, "HintPanel"));
  EXPECT_EQ(Hint().answer(), Answer::None);
  EXPECT_TRUE(f.stack(4) && !f.stack(4)->isClicked) << "the board is as it was";
}

// A search that runs out of states, or on a device out of time, answers that there is no hint this
// time, and says nothing of whether the level can be won.
TEST(HintManagerTest, ASearchOutOfStatesOrTimeClaimsNothing) {
  for (const bool outOfTime : {false, true}) {
    SCOPED_TRACE(outOfTime ? "out of time" : "out of states");
    GameFixture f(TrapAt(4));
    f.Start();
    f.Settle();
    double now = 0.0;
    if (outOfTime) {
      // Each read of the clock moves it on by a millisecond: a couple of states in, the search
      // has had its time.
      Hint().searchClock = [&now] { return now += 1.0; };
      Hint().searchMillisPerFrame = 1.0;
      Hint().maxSearchMillis = 2.0;
    } else {
      Hint().maxStates = 2;
    }
    EXPECT_EQ(AskHint(f), Answer::GaveUp);
    EXPECT_LE(Hint().searchedStates(), 2u);
    EXPECT_TRUE(OnScreen(f, "NoHintText"));
    EXPECT_FALSE(OnScreen(f, "HintPanel"));
    EXPECT_FALSE(game::TutorialManager::instance->isPointing());
    f.Advance(3.0);
    EXPECT_FALSE(OnScreen(f, "NoHintText"));
    EXPECT_EQ(Hint().answer(), Answer::None);
  }
}

// Pressed while plates fly, the hint answers for the board they leave once it has settled.
TEST(HintManagerTest, AskedWhileTheBoardMovesItAnswersOnceItSettles) {
  GameFixture f(TrapAt(4));
  f.Start();
  f.Settle();
  f.Tap(4);
  ASSERT_FALSE(game::CoreGameplay::instance->IsBoardAtRest());
  ASSERT_TRUE(Click(f, "HintButton"));
  f.Frame();
  EXPECT_EQ(Hint().answer(), Answer::Waiting);
  f.Settle();
  for (int i = 0; i < 60 && Hint().answer() != Answer::Pointing; ++i) f.Frame();
  ASSERT_EQ(Hint().answer(), Answer::Pointing);
  EXPECT_NE(Hint().hintedStack(), 4) << "stack 4 has been played";
  EXPECT_FALSE(f.stack(Hint().hintedStack())->isClicked);
}

TEST(HintManagerTest, TheControlShowsFromLevelFourOn) {
  struct Case {
    int level;
    bool shown;
  };
  for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{4, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    GameFixture f(TrapAt(c.level));
    f.Start();
    f.Settle();
    EXPECT_EQ(OnScreen(f, "HintButton"), c.shown);
    EXPECT_EQ(Hint().IsOffered(), c.shown);
  }
}

TEST(HintManagerTest, TheControlGoesWithTheLevelsEnd) {
  BundledLevel game(4);
  GameFixture& f = game.f();
  ASSERT_TRUE(OnScreen(f, "HintButton"));
  std::string failure;
  FollowHints(f, game.played(), failure);
  ASSERT_EQ(game.played().wins, 1);
  EXPECT_FALSE(OnScreen(f, "HintButton")) << "no hint over the win panel";
}

// With a clock, as in the window and the page, a frame searches for its time budget and no
// longer; the hand then points where the state budget of a headless run points it. The clock is
// the platform's fake: each read moves it on by a quarter of a millisecond, as a search would.
TEST(HintManagerTest, AFrameSearchesForItsTimeBudgetAndTheAnswerIsTheSame) {
  constexpr double kRead = 0.25;
  struct Run {
    int stack = -1;
    std::uint64_t states = 0;
    std::uint64_t mostInAFrame = 0;
  };
  const auto ask = [](double millisPerFrame) {
    BundledLevel game(71);  // its start takes a few hundred states
    GameFixture& f = game.f();
    double now = 0.0;
    if (millisPerFrame > 0.0) {
      Hint().searchClock = [&now] { return now += kRead; };
      Hint().searchMillisPerFrame = millisPerFrame;
    } else {
      Hint().statesPerFrame = HintManager::kStatesPerClockRead;
    }
    Run run;
    if (!Click(f, "HintButton")) return run;
    for (int frame = 0; frame < 1800; ++frame) {
      const std::uint64_t before = Hint().searchedStates();
      f.Frame();
      const Answer a = Hint().answer();
      if (a == Answer::Waiting) continue;
      const std::uint64_t searched = Hint().searchedStates() - before;
      run.mostInAFrame = std::max(run.mostInAFrame, searched);
      run.states = Hint().searchedStates();
      if (a != Answer::Searching) {
        run.stack = Hint().hintedStack();
        break;
      }
    }
    return run;
  };
  const Run fixed = ask(0.0);
  ASSERT_NE(fixed.stack, -1);
  ASSERT_GT(fixed.states, 20 * HintManager::kStatesPerClockRead)
      << "the level's start takes too few states to spread over frames";
  for (double millis : {0.1, 1.0, 4.0}) {
    SCOPED_TRACE("budget " + std::to_string(millis) + " ms");
    const Run timed = ask(millis);
    EXPECT_EQ(timed.stack, fixed.stack);
    // The clock is read once at the frame's start and after each share of states.
    const auto shares = static_cast<std::uint64_t>(millis / kRead) + 1;
    EXPECT_LE(timed.mostInAFrame, shares * HintManager::kStatesPerClockRead);
    EXPECT_EQ(timed.states, fixed.states);
  }
}

// Between frames the search takes the time a front-end has to spare. It visits the same states as
// the frames alone would and points at the same stack, sooner; its answer waits for the next frame,
// which is what draws it. Headless, without a clock, there is no such time to take.
TEST(HintManagerTest, SpareTimeBetweenFramesBringsTheSameAnswerSooner) {
  constexpr double kRead = 0.25;
  struct Run {
    int stack = -1;
    std::uint64_t states = 0;
    int frames = 0;
  };
  const auto ask = [](double spareMillis) {
    BundledLevel game(71);  // its start takes a few hundred states
    GameFixture& f = game.f();
    double now = 0.0;
    Hint().searchClock = [&now] { return now += kRead; };
    Hint().searchMillisPerFrame = 1.0;
    Run run;
    if (!Click(f, "HintButton")) return run;
    for (int frame = 0; frame < 1800; ++frame) {
      f.Frame();
      ++run.frames;
      const Answer a = Hint().answer();
      if (a != Answer::Waiting && a != Answer::Searching) {
        run.stack = Hint().hintedStack();
        run.states = Hint().searchedStates();
        break;
      }
      if (spareMillis > 0.0 && a == Answer::Searching && Hint().WantsSpareTime() &&
          !Hint().SearchInSpareTime(spareMillis)) {
        EXPECT_EQ(Hint().answer(), Answer::Searching) << "the answer waits for a frame";
        EXPECT_FALSE(Hint().WantsSpareTime());
      }
    }
    return run;
  };
  const Run framesOnly = ask(0.0);
  const Run withSpare = ask(10.0);
  ASSERT_NE(framesOnly.stack, -1);
  EXPECT_EQ(withSpare.stack, framesOnly.stack);
  EXPECT_EQ(withSpare.states, framesOnly.states);
  EXPECT_LT(withSpare.frames * 4, framesOnly.frames) << "11 ms a frame against 1 ms";

  BundledLevel headless(71);
  Hint().statesPerFrame = HintManager::kStatesPerClockRead;
  ASSERT_TRUE(Click(headless.f(), "HintButton"));
  headless.f().Frame();
  ASSERT_EQ(Hint().answer(), Answer::Searching);
  EXPECT_FALSE(Hint().WantsSpareTime());
  EXPECT_FALSE(Hint().SearchInSpareTime(10.0));
}
