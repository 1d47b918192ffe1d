#pragma once
// The hint: a control on the board from level 4 on that points, with the tutorial's hand, at the
// next tap of a winning order from the board as it stands. The order comes from the solver
// (game/solver) run on the model of the level as built and the state of the board at rest; the
// search is spread over frames, a budget of states per frame, so no frame waits for it. Between
// frames, a front-end may give it the time it has to spare (SearchInSpareTime), in slices short
// enough that a touch is still answered at once.
//
// Its answers are honest: a winning order found points at its first tap; a search that covered
// every order and found none opens the no-win panel with Retry; a search that ran out of its state
// budget says only that there is no hint this time, never that the level cannot be won.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/scene/SceneTuning.h"
#include "game/solver/Solver.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Plate;
class Tray;

class HintManager : public engine::Component {
 public:
  static HintManager* instance;
  // The first level that shows the hint control.
  static constexpr int kFirstHintLevel = 4;

  enum class Answer : std::uint8_t {
    None,       // nothing asked, or the last answer is over (its stack was played)
    Waiting,    // asked while the board was moving: the search starts once it is at rest
    Searching,  // the search is running, a budget of states each frame
    Pointing,   // the hand points at hintedStack()
    NoWin,      // no winning order from here: the no-win panel with Retry is open
    GaveUp,     // the search ran out of states: "no hint this time" shows for a moment
  };

  engine::Ref<engine::GameObject> hintButton;
  engine::Ref<engine::GameObject> noWinPanel;
  engine::Ref<engine::GameObject> noHintText;
  // The scene's tuning, for laying the level out as its build did.
  SceneTuning tuning;
  // States the search visits per frame, and in all before it gives up (bench/HintBench.cpp
  // measures both on the bundled levels).
  static constexpr std::uint64_t kStatesPerFrame = 1500;
  static constexpr std::uint64_t kMaxStates = 250'000;
  std::uint64_t statesPerFrame = kStatesPerFrame;
  std::uint64_t maxStates = kMaxStates;
  // The search the hint runs (its budget and order), for the benchmarks to run the same one.
  static solver::SolveOptions SearchOptions(std::uint64_t maxStates = kMaxStates);
  // A clock in milliseconds for a per-frame time budget: the window and the page set the
  // platform's, and each frame then searches until searchMillisPerFrame have passed (at least
  // kStatesPerClockRead states). Without one, as headless, each frame visits statesPerFrame
  // states, so a run repeats exactly. Either way the search visits the same states in the same
  // order and answers alike.
  // One state of a large board can take milliseconds on a slow phone (all its taps are tried), and
  // a clock read costs far less, so the clock is read after every state.
  static constexpr double kSearchMillisPerFrame = 4.0;
  // With a clock, a search also gives up once this long has passed since it was asked, however
  // many states are left: on a slow phone a player gets "no hint this time" after a few seconds
  // rather than a wait of most of a minute. Headless runs keep to the state budget alone.
  static constexpr double kMaxSearchMillis = 3000.0;
  double maxSearchMillis = kMaxSearchMillis;
  static constexpr std::uint64_t kStatesPerClockRead = 1;
  std::function<double()> searchClock;
  double searchMillisPerFrame = kSearchMillisPerFrame;
  // One frame's share of `search`, as the hint spends it; answers whether the search is done.
  static bool SearchFrame(solver::SolveInSteps& search, std::uint64_t statesPerFrame,
                          const std::function<double()>& clock, double millisPerFrame);
  // The states the last search asked for has visited so far (all of them once it answered).
  std::uint64_t searchedStates() const { return searched_; }
  // Whether a search is under way that time between frames would bring on.
  bool WantsSpareTime() const { return search_ && !search_->done() && searchClock; }
  // Goes on with a search under way for `millis` of searchClock's time, between frames; answers
  // whether it still wants more. Its answer is shown by the next frame, as a frame's own share's
  // is. Nothing without a clock (headless runs search by frames only, so that they repeat).
  bool SearchInSpareTime(double millis);

  // The hint control's click: asks for a hint from the board as it stands (or as it settles).
  // Nothing while an answer is on its way or on screen, nor when the control is not shown.
  void HintButtonCallback();
  // The no-win panel's Retry: the level starts over, as the settings' Retry does.
  void RetryCallback();
  // The no-win panel's close control.
  void CloseNoWinPanel();

  Answer answer() const { return answer_; }
  // The stack the hand points at, by its index in the level as built (the model's numbering, as
  // scripts number stacks); -1 unless Pointing.
  int hintedStack() const { return answer_ == Answer::Pointing ? hinted_ : -1; }
  // The level as the model sees it; null before a level started or for one it cannot lay out.
  const solver::Model* model() const { return model_.get(); }
  // The board as the model's state: taken only at rest (no flight, drain, tray removal or check
  // under way) while the level is in play; nothing otherwise.
  std::optional<solver::State> BoardState() const;
  // The stack standing for entry `index` of the level as built (a stack left part-way stands in
  // its predecessor's place and number); null once played.
  Plate* StandingAt(int index) const;
  // Whether the level being played shows the hint control.
  bool IsOffered() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  bool wantsUpdate() const override { return true; }

 private:
  void OnStartGame();
  void OnLevelOver();
  // Drops any answer: the hand, the panel, the caption, a running search.
  void Clear();
  void StartSearch(solver::State state);
  // The frame's share of the search, and its answer once it is done.
  void SearchOnce();
  // Whether the search has had its time (never without a clock).
  bool OutOfTime() const;
  void Deliver();
  // The hand at the first of `taps` on the board `board`; keeps the rest as the plan. False when
  // that stack cannot be pointed at.
  bool Point(const solver::State& board, std::vector<int> taps);
  void ShowControl(bool shown);

  std::unique_ptr<solver::Model> model_;
  std::vector<engine::Ref<Tray>> trays_;  // the trays as built, in the model's order
  bool inPlay_ = false;
  Answer answer_ = Answer::None;
  int hinted_ = -1;
  std::optional<solver::State> asked_;  // the board the search ran on, and the hand points on
  // The rest of the winning order last found, and the board it is for: a player who plays the
  // hinted stack gets the next hint from it at once, without a search.
  std::vector<int> plan_;
  std::optional<solver::State> planBoard_;
  std::unique_ptr<solver::SolveInSteps> search_;
  std::uint64_t searched_ = 0;
  double searchStarted_ = 0.0;  // searchClock's time when the search started
  double noHintUntil_ = 0.0;
};

}  // namespace game
