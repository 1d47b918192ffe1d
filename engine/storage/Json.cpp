#include "engine/storage/Json.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

std::string JoinMessage(const std::string& file, const std::string& path,
                        const std::string& problem) {
  std::string text;
  if (!file.empty()) text += file + ": ";
  if (!path.empty()) text += path + ": ";
  return text + problem;
}

}  // namespace

JsonReadError::JsonReadError(std::string file, std::string path, std::string problem)
    : std::runtime_error(JoinMessage(file, path, problem)),
      file_(std::move(file)),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

namespace json_detail {

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number with a fraction";
    default:
      return "a value of no JSON type";
  }
}

void Expected(const char* what, const Json& value) {
  throw Problem{std::string("expected ") + what + ", found " + Describe(value)};
}

Json FloatToJson(float value) {
  // The shortest of 6 to 9 significant digits that reads back as the same float; 9 always does.
  char text[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return std::strtod(text, nullptr);
}

std::int64_t ReadInteger(const Json& value, std::int64_t min, std::int64_t max) {
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(max)) {
      throw Problem{"integer " + value.dump() + " is out of range (" + std::to_string(min) +
                    " to " + std::to_string(max) + ")"};
    }
    return static_cast<std::int64_t>(number);
  }
  if (!value.is_number_integer()) Expected("an integer", value);
  auto number = value.get<std::int64_t>();
  if (number < min || number > max) {
    throw Problem{"integer " + value.dump() + " is out of range (" + std::to_string(min) + " to " +
                  std::to_string(max) + ")"};
  }
  return number;
}

double ReadNumber(const Json& value) {
  if (!value.is_number()) Expected("a number", value);
  return value.get<double>();
}

}  // namespace json_detail

namespace {

// Where the parser stands, as the reader's key path ("allPlates[3].stackSize"), kept up to date
// by the parser's callback. Used only to name the place of a number the parser refuses: those
// errors carry no position of their own.
class ParsePath {
 public:
  bool Step(int /*depth*/, Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        frames_.push_back({event == Json::parse_event_t::array_start, {}, 0});
        break;
      case Json::parse_event_t::key:
        frames_.back().key = parsed.get<std::string>();
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        frames_.pop_back();
        ElementDone();
        break;
      case Json::parse_event_t::value:
        ElementDone();
        break;
    }
    return true;
  }

  std::string Text() const {
    std::string path;
    for (const Frame& frame : frames_) {
      if (frame.isArray) {
        path += "[" + std::to_string(frame.index) + "]";
      } else if (!frame.key.empty()) {
        path += (path.empty() ? "" : ".") + frame.key;
      }
    }
    return path;
  }

 private:
  struct Frame {
    bool isArray;
    std::string key;
    std::size_t index;
  };
  void ElementDone() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
  }
  std::vector<Frame> frames_;
};

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 5: ...".
std::string WithoutExceptionId(const std::string& what) {
  auto start = what.find("] ");
  return start == std::string::npos ? what : what.substr(start + 2);
}

// The key path of the number that overflowed while parsing `text`, found by parsing again.
std::string PathOfRefusedNumber(std::string_view text) {
  ParsePath path;
  try {
    Json ignored = Json::parse(text.begin(), text.end(),
                               [&path](int depth, Json::parse_event_t event, Json& parsed) {
                                 return path.Step(depth, event, parsed);
                               });
  } catch (const Json::exception&) {
  }
  return path.Text();
}

// The first problem with the size or nesting of `text`, found without building anything: brackets
// are counted outside strings, skipping escaped characters as the parser does. Empty when there
// is none. On text that is not valid JSON the count may be off past the first fault, where the
// parser stops anyway.
std::string SizeOrDepthProblem(std::string_view text) {
  if (text.size() > kMaxJsonTextBytes) {
    return "refused: " + std::to_string(text.size()) + " bytes is above " +
           std::to_string(kMaxJsonTextBytes) + ", the most a JSON text may hold";
  }
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        return "refused: arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
               " levels (at byte " + std::to_string(i + 1) + ")";
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return "";
}

}  // namespace

Json ParseJsonText(std::string_view text, const JsonReadOptions& options) {
  if (std::string problem = SizeOrDepthProblem(text); !problem.empty())
    throw JsonReadError(options.file, "", problem);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& error) {
    throw JsonReadError(options.file, "", "not valid JSON: " + WithoutExceptionId(error.what()));
  } catch (const Json::out_of_range& error) {
    // A number beyond the range of a double ("1e400") is refused while parsing, not read.
    throw JsonReadError(options.file, PathOfRefusedNumber(text),
                        WithoutExceptionId(error.what()) + " (beyond the range of a double)");
  } catch (const Json::exception& error) {
    throw JsonReadError(options.file, "", "not valid JSON: " + WithoutExceptionId(error.what()));
  }
}

}  // namespace engine
