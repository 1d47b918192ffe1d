/*
 * Supplies the non-template part of JSON reading and writing: number conversion and range checks
 * for the field codecs, and the parse step that comes before them. The helpers throw a bare
 * Problem without a location, which FromJson() catches and turns into a JsonReadError with the
 * file and key path. ParseJsonText() throws JsonReadError itself, since it runs before FromJson()
 * starts tracking a path.
 */
#include "engine/storage/Json.h"

#include <cmath>

#include "engine/storage/NumberText.h"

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

// The base class is built before the members, so the message is joined while the parameters still
// hold their text; the moves come afterwards.
JsonReadError::JsonReadError(std::string file, std::string path, std::string problem)
    : std::runtime_error(JoinMessage(file, path, problem)),
      file_(std::move(file)),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

namespace json_detail {

std::string Describe(const Json& value) { return DescribeJsonType(value.type()); }

void Expected(const char* what, const Json& value) {
  throw Problem{std::string("expected ") + what + ", found " + Describe(value)};
}

Json FloatToJson(float value) {
  // The shortest of 6 to 9 significant digits that reads back as the same float; 9 always does.
  if (!std::isfinite(value)) return static_cast<double>(value);
  std::string text;
  // For example, 16777216.0f needs eight digits: six and seven round it to 16777200 and 16777220,
  // which are different floats.
  for (int digits = 6; digits <= 9; ++digits) {
    text = FormatSignificant(value, digits);
    if (ParseDecimalFloat(text) == value) break;
  }
  return *ParseDecimal(text);
}

std::int64_t ReadInteger(const Json& value, std::int64_t min, std::int64_t max) {
  // Compared as unsigned before any conversion: 9223372036854775808 would turn negative as an
  // int64 and pass the check for a full-range field. Skipping `min` relies on it being zero or
  // less, as it is for the numeric limits the codecs pass.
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

Json ParseJsonText(std::string_view text, const JsonReadOptions& options) {
  if (text.size() > kMaxJsonTextBytes) {
    throw JsonReadError(options.file, "",
                        "refused: " + std::to_string(text.size()) + " bytes is above " +
                            std::to_string(kMaxJsonTextBytes) + ", the most a JSON text may hold");
  }
  try {
    return Json::parse(text);
  } catch (const JsonParseError& error) {
    // Only a number out of range is reported with the parser's key path; the other kinds name just
    // the file. Syntax leaves the switch for the throw after it, so this handler always ends in a
    // JsonReadError.
    switch (error.kind()) {
      case JsonParseError::Kind::TooDeep:
        throw JsonReadError(options.file, "", std::string("refused: ") + error.what());
      case JsonParseError::Kind::NumberOutOfRange:
        throw JsonReadError(options.file, error.path(),
                            std::string(error.what()) + " (beyond the range of a double)");
      case JsonParseError::Kind::Syntax:
        break;
    }
    throw JsonReadError(options.file, "", std::string("not valid JSON: ") + error.what());
  }
}

}  // namespace engine
