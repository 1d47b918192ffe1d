#pragma once
// The action language of scripted runs, shared by the simulator and the window: one action per
// line, words separated by blanks, `#` to the end of the line a comment. Parsing checks every line
// against the action table (the verb, the number and kind of its arguments) so a bad script fails
// before anything runs, naming the line.
//
//   tap 3        # a touch at stack 3's screen position and the lift, through the real picking
//   wait 0.5
//   settle

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonValue.h"

namespace platform {

// One parsed line. `args` holds the arguments by name, already converted (see ActionSyntax).
struct ScriptAction {
  std::string verb;
  int line = 0;  // 1-based line of the script it came from
  engine::Json args = engine::Json::object();
};

struct Script {
  std::string source;  // the file name used in messages ("-" for standard input)
  std::vector<ScriptAction> actions;
};

// "<source>:<line>: <problem>"; line 0 when the problem is not on one line (an unreadable file).
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& source, int line, const std::string& problem);
  int line() const { return line_; }

 private:
  int line_;
};

// The kinds of argument an action takes; each converts to one JSON value.
enum class ArgKind {
  StackIndex,  // a whole number, 0 or more
  Seconds,     // a finite number, 0 or more
  Pixels,      // a finite number
  Size,        // a whole number, 1 or more
  Choice,      // one of the words in `choices`
  Flag,        // 0 or 1, as a bool
  Minute,      // YYYY-MM-DDTHH:MM, kept as "YYYY-MM-DDTHH:MM:00"
  PngFile,     // a file name ending in .png
};

struct ArgSyntax {
  const char* name;
  ArgKind kind;
  std::vector<std::string> choices = {};  // Choice only
};

struct ActionSyntax {
  const char* verb;
  std::vector<ArgSyntax> args;
  // How many of `args` a line may give; empty: exactly all of them.
  std::vector<int> allowedCounts = {};
  // Configures the game before its first frame and is refused once the game has run.
  bool beforeStart = false;
  const char* help = "";
  // Runs the game's first frame first, when it has not run yet. False for actions that only set
  // something up and may come before the start as well as after it.
  bool startsGame = true;
};

// Every action a script may use, in the order the usage lists them.
const std::vector<ActionSyntax>& ActionTable();
const ActionSyntax* FindAction(std::string_view verb);

// Throws ScriptError on the first bad line.
Script ParseScript(std::string_view text, const std::string& source);
// Reads `path` ("-": standard input) and parses it; throws ScriptError when it cannot be read.
Script LoadScript(const std::string& path);

// The usage lines of the action table ("  tap I            ...").
std::string ActionHelp();

}  // namespace platform
