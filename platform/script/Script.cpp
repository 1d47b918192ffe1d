/*
 * Turns script text into a list of checked actions without running any of them. ActionTable is the
 * one description of the language: ParseScript finds the verb there, checks the argument count and
 * has Convert make typed JSON values, while the error messages and ActionHelp are worded from the
 * same entries. LoadScript gets the text from a file or standard input and passes it on to
 * ParseScript. Problems leave as a ScriptError, so a caller gets a whole valid Script or none. The
 * table is the one piece of lasting state.
 */
#include "platform/script/Script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/services/LocalDateTime.h"
#include "game/scene/GameContent.h"

namespace platform {

ScriptError::ScriptError(const std::string& source, int line, const std::string& problem)
    : std::runtime_error(source + ":" + (line > 0 ? std::to_string(line) + ": " : " ") + problem),
      line_(line) {}

// Built on the first call and kept until the program ends, so the pointers FindAction hands out
// stay valid. A verb added here also needs a method in ScriptRunner::FindVerb, or RunAction throws
// when it meets it. Entries list their fields in the order of ActionSyntax; a trailing false after
// the help text is startsGame.
const std::vector<ActionSyntax>& ActionTable() {
  static const std::vector<ActionSyntax> table = {
      {"tap",
       {{"index", ArgKind::StackIndex}},
       {},
       false,
       "touch and lift at built stack INDEX's screen position (the picking may choose a nearer "
       "stack)"},
      {"hit",
       {{"index", ArgKind::StackIndex}},
       {},
       false,
       "built stack INDEX's HitCallback, as a tap that reached it"},
      {"touch",
       {{"x", ArgKind::Pixels}, {"y", ArgKind::Pixels}},
       {},
       false,
       "finger 0 goes down at screen pixels X Y, origin bottom left (one frame)"},
      {"lift", {}, {}, false, "finger 0 lifts where it last touched (one frame)"},
      {"wait", {{"seconds", ArgKind::Seconds}}, {}, false, "advance the game by SECONDS"},
      {"settle",
       {},
       {},
       false,
       "advance until no tween, flight or delayed sequence is pending (at most 60 s)"},
      {"next", {}, {}, false, "the win panel's next control (refused while a level is played)"},
      {"replay", {}, {}, false, "the panels' replay control"},
      {"skip", {}, {}, false, "the level manager's SkipLevel"},
      {"play-hard", {}, {}, false, "the level manager's PlayHardLevel"},
      {"back", {}, {}, false, "the back key (one frame)"},
      {"settings", {}, {}, false, "the settings control: opens the settings panel"},
      {"toggle",
       {{"switch", ArgKind::Choice, {"sfx", "haptic", "music", "symbols"}},
        {"to", ArgKind::Choice, {"on", "off"}}},
       {},
       false,
       "a switch of the open settings panel (music: the stored switch, the panel has none; "
       "symbols: the colour symbols)"},
      {"resume", {}, {}, false, "the settings panel's resume control"},
      {"hint", {}, {}, false, "the hint control (shown from level 4 on): asks for a hint"},
      {"focus",
       {{"focused", ArgKind::Flag}},
       {},
       false,
       "the app gains (FOCUSED 1) or loses (0) the focus"},
      {"quit", {}, {}, false, "the quit control; the run ends after that frame"},
      {"clock",
       {{"at", ArgKind::Minute}},
       {},
       false,
       "set the local clock; AT is YYYY-MM-DDTHH:MM",
       false},
      {"screenshot",
       {{"file", ArgKind::PngFile}},
       {},
       false,
       "write the frame as the player sees it to FILE (.png); the window only"},
      {"screen",
       {{"width", ArgKind::Size},
        {"height", ArgKind::Size},
        {"safeX", ArgKind::Pixels},
        {"safeY", ArgKind::Pixels},
        {"safeWidth", ArgKind::Pixels},
        {"safeHeight", ArgKind::Pixels}},
       {2, 6},
       true,
       "screen size and safe area in pixels; only before the game runs",
       false},
  };
  return table;
}

// Exact, case-sensitive match; null for an unknown verb, which the callers have to test.
const ActionSyntax* FindAction(std::string_view verb) {
  for (const auto& syntax : ActionTable()) {
    if (verb == syntax.verb) return &syntax;
  }
  return nullptr;
}

namespace {

std::string Quoted(const std::string& word) { return "\"" + word + "\""; }

// Split at white space, as a stream's word reading does; written out so that the page, which
// links this file, carries no stream library.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  const auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  // Each pass skips blanks, then takes the run of other characters. A blank or empty line gives an
  // empty list, which ParseScript takes as nothing to do.
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && space(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !space(line[at])) ++at;
    // Trailing blanks leave an empty last run: in "tap 3  " the last pass starts and ends at 7,
    // and no word is added.
    if (at > start) words.emplace_back(line.substr(start, at - start));
  }
  return words;
}

std::optional<double> ParseNumber(const std::string& word) {
  if (word.empty()) return std::nullopt;
  const char* begin = word.c_str();
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  double value = std::strtod(begin, &end);
  // The whole word has to be used up: "1.5s" stops at the s and is refused. strtod also reads
  // "inf" and "nan", which isfinite turns away, and "1e999" fails with ERANGE.
  if (end != begin + word.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> ParseWhole(const std::string& word) {
  // At most 12 characters stay far inside long long, so the stoll below cannot throw for overflow.
  if (word.empty() || word.size() > 12) return std::nullopt;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // A minus counts as a sign only in front of something, so a lone "-" is refused, and so is
    // "+5". Negative numbers pass here; Convert's minimum rejects them.
    bool sign = i == 0 && word[i] == '-' && word.size() > 1;
    if (!sign && (word[i] < '0' || word[i] > '9')) return std::nullopt;
  }
  return std::stoll(word);
}

// The text completes "expected ..., found ..." in ParseScript's message, so it has to agree with
// what Convert accepts. Choices are joined as "on|off".
std::string Describe(const ArgSyntax& arg) {
  switch (arg.kind) {
    case ArgKind::StackIndex:
      return "a stack index (a whole number, 0 or more)";
    case ArgKind::Seconds:
      return "seconds (a number, 0 or more)";
    case ArgKind::Pixels:
      return "screen pixels (a number)";
    case ArgKind::Size:
      return "a size in pixels (a whole number, 1 or more)";
    case ArgKind::Flag:
      return "0 or 1";
    case ArgKind::Minute:
      return "a local time YYYY-MM-DDTHH:MM";
    case ArgKind::PngFile:
      return "a file name ending in .png";
    case ArgKind::Choice: {
      std::string words;
      for (const auto& c : arg.choices) words += (words.empty() ? "" : "|") + c;
      return words;
    }
  }
  return "?";
}

// The argument's JSON value, or null when `word` is not of its kind.
engine::Json Convert(const ArgSyntax& arg, const std::string& word) {
  switch (arg.kind) {
    case ArgKind::StackIndex:
    case ArgKind::Size: {
      auto n = ParseWhole(word);
      long long min = arg.kind == ArgKind::Size ? 1 : 0;
      // The upper limit of 1000000 keeps the narrowing to int below lossless.
      if (!n || *n < min || *n > 1000000) return nullptr;
      return static_cast<int>(*n);
    }
    case ArgKind::Seconds:
    case ArgKind::Pixels: {
      auto x = ParseNumber(word);
      if (!x || (arg.kind == ArgKind::Seconds && *x < 0.0)) return nullptr;
      return *x;
    }
    case ArgKind::Flag:
      // Returns a JSON bool. "0" becomes false, which is not null, so ParseScript does not mistake
      // it for a failed conversion.
      if (word == "0" || word == "1") return word == "1";
      return nullptr;
    case ArgKind::Choice:
      for (const auto& c : arg.choices) {
        if (word == c) return word;
      }
      return nullptr;
    case ArgKind::PngFile:
      // More than four characters are needed, so a bare ".png" is refused. The comparison is
      // case-sensitive and "a.PNG" fails too.
      if (word.size() > 4 && word.compare(word.size() - 4, 4, ".png") == 0) return word;
      return nullptr;
    case ArgKind::Minute: {
      // The script gives minutes and the parser is handed seconds as well, hence the added ":00".
      // The length test holds the word to the 16 characters of YYYY-MM-DDTHH:MM.
      auto at = engine::LocalDateTime::ParseIso(word + ":00");
      if (word.size() != 16 || !at) return nullptr;
      return at->ToIsoString();
    }
  }
  return nullptr;
}

std::string CountText(const ActionSyntax& syntax) {
  if (syntax.allowedCounts.empty()) {
    std::size_t n = syntax.args.size();
    return n == 0 ? "no arguments" : std::to_string(n) + (n == 1 ? " argument" : " arguments");
  }
  // Joins the counts as a phrase: {2, 6} gives "2 or 6 arguments", and {1, 2, 6} would give "1, 2
  // or 6 arguments".
  std::string text;
  for (std::size_t i = 0; i < syntax.allowedCounts.size(); ++i) {
    text += (i == 0                                 ? ""
             : i + 1 == syntax.allowedCounts.size() ? " or "
                                                    : ", ") +
            std::to_string(syntax.allowedCounts[i]);
  }
  return text + " arguments";
}

bool CountAllowed(const ActionSyntax& syntax, std::size_t count) {
  // An empty list means all arguments are required. A listed count must not exceed args.size(),
  // because ParseScript indexes args up to the count accepted here.
  if (syntax.allowedCounts.empty()) return count == syntax.args.size();
  for (int n : syntax.allowedCounts) {
    if (static_cast<std::size_t>(n) == count) return true;
  }
  return false;
}

std::string KnownVerbs() {
  std::string verbs;
  for (const auto& syntax : ActionTable())
    verbs += (verbs.empty() ? "" : ", ") + std::string(syntax.verb);
  return verbs;
}

}  // namespace

Script ParseScript(std::string_view text, const std::string& source) {
  Script script{source, {}};
  bool gameHasRun = false;
  int lineNumber = 0;
  std::size_t start = 0;
  // The test is <= so that text ending in a newline, or empty text, gets a last pass over an empty
  // line, which then leaves through the break.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so messages carry the line number an
    // editor shows.
    ++lineNumber;
    // The cut comes before the split into words and there is no quoting, so an argument can hold
    // neither a # nor a blank.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto words = Words(line);
    if (words.empty()) {
      if (end == text.size()) break;
      continue;
    }
    const ActionSyntax* syntax = FindAction(words[0]);
    if (!syntax) {
      throw ScriptError(source, lineNumber,
                        "unknown action " + Quoted(words[0]) + " (known: " + KnownVerbs() + ")");
    }
    std::size_t count = words.size() - 1;
    if (!CountAllowed(*syntax, count)) {
      throw ScriptError(
          source, lineNumber,
          words[0] + ": expected " + CountText(*syntax) + ", found " + std::to_string(count));
    }
    // Order is checked while parsing, with gameHasRun standing in for the running game: a `screen`
    // line after `wait 1` fails here, before anything has run.
    if (syntax->beforeStart && gameHasRun) {
      throw ScriptError(source, lineNumber,
                        words[0] + ": must come before every action that runs the game");
    }
    if (syntax->startsGame) gameHasRun = true;
    ScriptAction action{syntax->verb, lineNumber, engine::Json::object()};
    for (std::size_t i = 0; i < count; ++i) {
      const ArgSyntax& arg = syntax->args[i];
      // Word 0 is the verb, so argument i is word i + 1. Arguments are matched by position and
      // stored by name.
      auto value = Convert(arg, words[i + 1]);
      if (value.is_null()) {
        throw ScriptError(source, lineNumber,
                          words[0] + ": " + arg.name + ": expected " + Describe(arg) + ", found " +
                              Quoted(words[i + 1]));
      }
      action.args[arg.name] = std::move(value);
    }
    script.actions.push_back(std::move(action));
    if (end == text.size()) break;
  }
  return script;
}

Script LoadScript(const std::string& path) {
  if (path == "-") {
    std::string text;
    char buffer[4096];
    // Reads blocks until fread returns 0, so input of any length is taken whole before parsing
    // begins.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
      text.append(buffer, n);
    return ParseScript(text, "-");
  }
  auto text = game::ReadTextFile(path);
  if (!text) throw ScriptError(path, 0, "cannot be read");
  return ParseScript(*text, path);
}

std::string ActionHelp() {
  std::string help;
  for (const auto& syntax : ActionTable()) {
    std::string head = std::string("  ") + syntax.verb;
    // The first allowed count is taken as the required one, so allowedCounts has to be in
    // ascending order.
    std::size_t required =
        syntax.allowedCounts.empty() ? syntax.args.size() : syntax.allowedCounts.front();
    for (std::size_t i = 0; i < syntax.args.size(); ++i) {
      std::string name = syntax.args[i].name;
      // toupper is undefined for negative values, which a plain char may hold, hence the cast.
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The bracket opens at the first optional argument: `screen` shows WIDTH HEIGHT [SAFEX SAFEY
      // SAFEWIDTH SAFEHEIGHT].
      head += (i == required ? " [" : " ") + name;
    }
    if (required < syntax.args.size()) head += "]";
    // Help texts line up at column 22; a longer head gets a single blank instead.
    head.resize(std::max<std::size_t>(head.size() + 1, 22), ' ');
    help += head + syntax.help + "\n";
  }
  return help;
}

}  // namespace platform
