#pragma once
// Runs a parsed script against a program's game (ScriptHost): the one meaning of every action,
// for the simulator and the window alike. A tap is a real touch at the stack's screen position
// through the host's input path; a hit calls the stack's HitCallback; the level controls run
// inside a frame, as the interface's own controls do.

#include <cstddef>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/script/Script.h"
#include "platform/script/ScriptHost.h"
#include "platform/script/StackBook.h"

namespace game {
class Plate;
}

namespace platform {

class ScriptRunner {
 public:
  explicit ScriptRunner(ScriptHost& host) : host_(host) {}

  // Hands the set-up actions at the head of the script to the host, before the game is built.
  // Answers the index of the first action that is not one. Throws ScriptError when the host
  // refuses one.
  std::size_t RunSetUp(const Script& script);
  // Runs the actions from `first` on, in order, until the script ends or the game quits; starts
  // the game before the first action that needs it. Throws ScriptError, naming the line, for an
  // action that cannot be run on the level as built (a stack index past its last stack).
  void RunFrom(const Script& script, std::size_t first);
  // Starts the game when no action has.
  void EnsureStarted();
  // The host calls this after each of its frames, so the book follows the board.
  void AfterFrame();

  const StackBook& stacks() const { return book_; }
  bool started() const { return started_; }
  bool quit() const { return quit_; }
  // The screen position a tap of that stack touches: the centre of its pick collider.
  glm::vec2 ScreenPositionOf(const game::Plate& plate);

  // What the actions do, for programs that play without a script (the tools, the tests). A
  // stack is entry `index` of the book: stack `index` of the level as built, or the stack left
  // standing in its place by a part-way placement.
  // A touch at the stack's screen position and the lift one frame later, through the real
  // picking. False, touching nothing, when no stack stands for that entry.
  bool TapStack(int index);
  // That stack's HitCallback, as a tap that reached it. False when no stack stands there.
  bool HitStack(int index);
  // Frames for `seconds` of game time.
  void Advance(double seconds);
  // Frames until no tween runs and no delayed sequence is pending, at most `maxSeconds`.
  // Answers whether the game came to rest.
  bool Settle(double maxSeconds = kSettleLimit);
  bool Busy();

  static constexpr double kSettleLimit = 60.0;

 private:
  using Run = void (ScriptRunner::*)(const Script&, const ScriptAction&);
  struct Verb {
    const char* verb;
    Run run;
  };
  static const Verb* FindVerb(const std::string& verb);

  void RunAction(const Script& script, const ScriptAction& action);
  int CheckedStack(const Script& script, const ScriptAction& action);
  // Runs `call` inside the next frame, with no touch passed to the board, then frames until
  // the level it asks for is built (when `awaitNewBuild`).
  void InFrame(std::function<void()> call, bool awaitNewBuild);
  void ClickButton(const char* verb, const std::string& name);
  // A warning about an action that did nothing, under the host's prefix.
  void Note(const std::string& text);

  void Tap(const Script&, const ScriptAction&);
  void Hit(const Script&, const ScriptAction&);
  void TouchDown(const Script&, const ScriptAction&);
  void Lift(const Script&, const ScriptAction&);
  void Wait(const Script&, const ScriptAction&);
  void SettleAction(const Script&, const ScriptAction&);
  void Next(const Script&, const ScriptAction&);
  void Replay(const Script&, const ScriptAction&);
  void Skip(const Script&, const ScriptAction&);
  void PlayHard(const Script&, const ScriptAction&);
  void Back(const Script&, const ScriptAction&);
  void Settings(const Script&, const ScriptAction&);
  void Hint(const Script&, const ScriptAction&);
  void Toggle(const Script&, const ScriptAction&);
  void Resume(const Script&, const ScriptAction&);
  void Focus(const Script&, const ScriptAction&);
  void Quit(const Script&, const ScriptAction&);
  void Clock(const Script&, const ScriptAction&);
  void Screenshot(const Script&, const ScriptAction&);
  void Screen(const Script&, const ScriptAction&);

  ScriptHost& host_;
  StackBook book_;
  bool started_ = false;
  bool quit_ = false;
  glm::vec2 lastTouch_{0.0f};
};

}  // namespace platform
