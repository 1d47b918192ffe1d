#pragma once
// JSON for plain records: every record is written as one object with one key per field, named
// exactly as the field, in declaration order; reading walks the same fields and reports the first
// problem with the file, the key path and what was wrong, e.g.
//   levels/12.json: allPlates[3].stackSize: expected an integer, found a string
//
// A record lists its fields once, in declaration order:
//
//   struct PlateInfo {
//     ColorType color = ColorType::NoColor;
//     std::int32_t stackSize = 0;
//     static constexpr auto kFields = std::make_tuple(
//         engine::Field("color", &PlateInfo::color), engine::Field("stackSize",
//         &PlateInfo::stackSize));
//   };
//
// Field types: bool, int32, int64 (full range), float, double, std::string, enumerations (their
// integer value), glm::vec3 as {"x","y","z"}, engine::Color (glm::vec4) as {"r","g","b","a"},
// std::vector of any of these, and nested records. Other types can be taught by specialising
// JsonCodec<T>.
//
// Reading rules: keys that name no field are ignored; a missing key is an error or keeps the
// field's current value (JsonReadOptions::missingKeys); an integer field refuses a number with a
// fraction and a value outside its type's range; a float field takes any JSON number.

#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/storage/JsonValue.h"

namespace engine {

// ---- field lists ----------------------------------------------------------------------------

template <class Owner, class T>
struct FieldInfo {
  const char* name;
  T Owner::*member;
  using Type = T;
};

template <class Owner, class T>
constexpr FieldInfo<Owner, T> Field(const char* name, T Owner::*member) {
  return {name, member};
}

// A record is a type that lists its fields in a static kFields tuple.
template <class T>
concept JsonRecord = requires {
  std::tuple_size<std::decay_t<decltype(T::kFields)>>::value;
};

// Optional bounds for an enumeration read from JSON: specialise with `static constexpr` members
// `min`, `max` (inclusive, as integers) and `name` so that an integer naming no member is an error
// instead of an out-of-range enumeration value.
template <class E>
struct JsonEnumRange;

template <class E>
concept BoundedEnum = requires {
  JsonEnumRange<E>::min;
  JsonEnumRange<E>::max;
  JsonEnumRange<E>::name;
};

// ---- errors and options ---------------------------------------------------------------------

enum class MissingKeys {
  Error,       // a missing key is reported as "missing key"
  KeepDefault  // a missing key leaves the field as it was
};

struct JsonReadOptions {
  std::string file;  // named in error messages; may be empty
  MissingKeys missingKeys = MissingKeys::Error;
};

// The first problem found while reading. what() is "file: path: problem", leaving out the parts
// that are empty.
class JsonReadError : public std::runtime_error {
 public:
  JsonReadError(std::string file, std::string path, std::string problem);
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }  // e.g. "allPlates[3].stackSize"; "" = top
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  std::string path_;
  std::string problem_;
};

// Outcome of the non-throwing readers: empty error = success.
struct JsonReadResult {
  std::string error;
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

namespace json_detail {

// Problem found at the current path; the reader adds file and path when it reaches the top.
struct Problem {
  std::string text;
};

// "a string", "an object", "null", ... for "found ..." messages.
std::string Describe(const Json& value);
[[noreturn]] void Expected(const char* what, const Json& value);
// A JSON number that reads back as exactly `value` when parsed as a float, in as few digits as
// possible (so 0.1f is written 0.1, not 0.10000000149011612).
Json FloatToJson(float value);
std::int64_t ReadInteger(const Json& value, std::int64_t min, std::int64_t max);
double ReadNumber(const Json& value);

struct ReadContext {
  const JsonReadOptions& options;
  std::string path;
};

// Appends ".key" / "[i]" to the path while alive. While a problem propagates the path is left as
// it is, so that the top can report where the problem was found.
class PathScope {
 public:
  PathScope(ReadContext& context, std::string_view key)
      : context_(context), size_(context.path.size()) {
    if (!context_.path.empty()) context_.path += '.';
    context_.path += key;
  }
  PathScope(ReadContext& context, std::size_t index)
      : context_(context), size_(context.path.size()) {
    context_.path += '[';
    context_.path += std::to_string(index);
    context_.path += ']';
  }
  ~PathScope() {
    if (std::uncaught_exceptions() == exceptions_) context_.path.resize(size_);
  }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  ReadContext& context_;
  std::size_t size_;
  int exceptions_ = std::uncaught_exceptions();
};

}  // namespace json_detail

// Reads and writes one field type. Specialise for types the built-in rules do not cover.
template <class T, class Enable = void>
struct JsonCodec;

template <class T>
Json ToJson(const T& value) {
  return JsonCodec<T>::Write(value);
}

namespace json_detail {
template <class T>
void Read(const Json& json, T& out, ReadContext& context) {
  JsonCodec<T>::Read(json, out, context);
}
}  // namespace json_detail

template <>
struct JsonCodec<bool> {
  static Json Write(bool value) { return value; }
  static void Read(const Json& json, bool& out, json_detail::ReadContext&) {
    if (!json.is_boolean()) json_detail::Expected("a boolean", json);
    out = json.get<bool>();
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>>> {
  static Json Write(T value) { return static_cast<std::int64_t>(value); }
  static void Read(const Json& json, T& out, json_detail::ReadContext&) {
    out = static_cast<T>(json_detail::ReadInteger(json, std::numeric_limits<T>::min(),
                                                  std::numeric_limits<T>::max()));
  }
};

template <>
struct JsonCodec<float> {
  static Json Write(float value) { return json_detail::FloatToJson(value); }
  static void Read(const Json& json, float& out, json_detail::ReadContext&) {
    double number = json_detail::ReadNumber(json);
    // Beyond the largest float plus half its spacing the conversion would round to infinity.
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    if (number >= limit || number <= -limit)
      throw json_detail::Problem{"number " + json.dump() + " is out of range for a float"};
    out = static_cast<float>(number);
  }
};

template <>
struct JsonCodec<double> {
  static Json Write(double value) { return value; }
  static void Read(const Json& json, double& out, json_detail::ReadContext&) {
    out = json_detail::ReadNumber(json);
  }
};

template <>
struct JsonCodec<std::string> {
  static Json Write(const std::string& value) { return value; }
  static void Read(const Json& json, std::string& out, json_detail::ReadContext&) {
    if (!json.is_string()) json_detail::Expected("a string", json);
    out = json.get<std::string>();
  }
};

template <class E>
struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  using Underlying = std::underlying_type_t<E>;
  static Json Write(E value) { return static_cast<std::int64_t>(static_cast<Underlying>(value)); }
  static void Read(const Json& json, E& out, json_detail::ReadContext&) {
    std::int64_t number = json_detail::ReadInteger(json, std::numeric_limits<Underlying>::min(),
                                                   std::numeric_limits<Underlying>::max());
    if constexpr (BoundedEnum<E>) {
      using Range = JsonEnumRange<E>;
      if (number < Range::min || number > Range::max) {
        throw json_detail::Problem{std::to_string(number) + " is not a " + Range::name +
                                   " value (" + std::to_string(Range::min) + " to " +
                                   std::to_string(Range::max) + ")"};
      }
    }
    out = static_cast<E>(number);
  }
};

// Components of a fixed-size float vector under fixed key names.
namespace json_detail {
template <class V, std::size_t N>
Json WriteComponents(const V& value, const char* const (&keys)[N]) {
  Json json = Json::object();
  for (std::size_t i = 0; i < N; ++i) json[keys[i]] = FloatToJson(value[static_cast<int>(i)]);
  return json;
}
template <class V, std::size_t N>
void ReadComponents(const Json& json, V& out, const char* const (&keys)[N], ReadContext& context) {
  if (!json.is_object()) Expected("an object", json);
  for (std::size_t i = 0; i < N; ++i) {
    PathScope scope(context, keys[i]);
    const Json* found = json.Find(keys[i]);
    if (!found) {
      if (context.options.missingKeys == MissingKeys::Error) throw Problem{"missing key"};
      continue;
    }
    JsonCodec<float>::Read(*found, out[static_cast<int>(i)], context);
  }
}
inline constexpr const char* kVec3Keys[] = {"x", "y", "z"};
inline constexpr const char* kColorKeys[] = {"r", "g", "b", "a"};
}  // namespace json_detail

template <>
struct JsonCodec<glm::vec3> {
  static Json Write(const glm::vec3& value) {
    return json_detail::WriteComponents(value, json_detail::kVec3Keys);
  }
  static void Read(const Json& json, glm::vec3& out, json_detail::ReadContext& context) {
    json_detail::ReadComponents(json, out, json_detail::kVec3Keys, context);
  }
};

// glm::vec4 is engine::Color throughout the engine, so it is written as a colour.
template <>
struct JsonCodec<glm::vec4> {
  static Json Write(const glm::vec4& value) {
    return json_detail::WriteComponents(value, json_detail::kColorKeys);
  }
  static void Read(const Json& json, glm::vec4& out, json_detail::ReadContext& context) {
    json_detail::ReadComponents(json, out, json_detail::kColorKeys, context);
  }
};

template <class T>
struct JsonCodec<std::vector<T>> {
  static Json Write(const std::vector<T>& values) {
    Json json = Json::array();
    for (const T& value : values) json.push_back(JsonCodec<T>::Write(value));
    return json;
  }
  static void Read(const Json& json, std::vector<T>& out, json_detail::ReadContext& context) {
    if (!json.is_array()) json_detail::Expected("an array", json);
    std::vector<T> values(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      json_detail::PathScope scope(context, i);
      json_detail::Read(json[i], values[i], context);
    }
    out = std::move(values);
  }
};

template <JsonRecord R>
struct JsonCodec<R> {
  static Json Write(const R& record) {
    Json json = Json::object();
    std::apply(
        [&](const auto&... field) { ((json[field.name] = ToJson(record.*(field.member))), ...); },
        R::kFields);
    return json;
  }
  static void Read(const Json& json, R& out, json_detail::ReadContext& context) {
    if (!json.is_object()) json_detail::Expected("an object", json);
    std::apply([&](const auto&... field) { (ReadField(json, out, field, context), ...); },
               R::kFields);
  }

 private:
  template <class F>
  static void ReadField(const Json& json, R& out, const F& field,
                        json_detail::ReadContext& context) {
    json_detail::PathScope scope(context, field.name);
    const Json* found = json.Find(field.name);
    if (!found) {
      if (context.options.missingKeys == MissingKeys::Error)
        throw json_detail::Problem{"missing key"};
      return;
    }
    json_detail::Read(*found, out.*(field.member), context);
  }
};

// ---- entry points ---------------------------------------------------------------------------

// Compact text has no white space at all; pretty text is indented by two spaces.
template <class T>
std::string ToJsonText(const T& value, bool pretty = false) {
  return pretty ? ToJson(value).dump(2) : ToJson(value).dump();
}

// Reads `json` into `out`. Throws JsonReadError on the first problem; `out` is then unchanged.
// With MissingKeys::KeepDefault a missing key keeps the value `out` had.
template <class T>
void FromJson(const Json& json, T& out, const JsonReadOptions& options = {}) {
  json_detail::ReadContext context{options, {}};
  T value = out;
  try {
    json_detail::Read(json, value, context);
  } catch (const json_detail::Problem& problem) {
    throw JsonReadError(options.file, context.path, problem.text);
  }
  out = std::move(value);
}

// Limits on every JSON text read from outside the code (content files, stored records). The
// parser and the value tree recurse once per level of nesting, so a text nested thousands deep
// would exhaust the stack; none of our formats nests beyond a handful of levels. The largest
// bundled file is a few kilobytes; a text beyond the size limit is refused without being parsed
// (a 200 MB number would take a gigabyte and half a minute).
inline constexpr int kMaxJsonDepth = Json::kMaxDepth;  // arrays and objects, one in another
inline constexpr std::size_t kMaxJsonTextBytes = 4 * 1024 * 1024;  // 4 MiB

// Parses `text` as JSON. Throws JsonReadError when it is not valid JSON, is longer than
// kMaxJsonTextBytes or nests arrays and objects deeper than kMaxJsonDepth.
Json ParseJsonText(std::string_view text, const JsonReadOptions& options = {});

// Parses `text` and reads it into `out`, as FromJson.
template <class T>
void FromJsonText(std::string_view text, T& out, const JsonReadOptions& options = {}) {
  FromJson(ParseJsonText(text, options), out, options);
}

// As FromJsonText, reporting the problem in the result instead of throwing.
template <class T>
JsonReadResult TryFromJsonText(std::string_view text, T& out, const JsonReadOptions& options = {}) {
  try {
    FromJsonText(text, out, options);
  } catch (const JsonReadError& error) {
    return {error.what()};
  }
  return {};
}

}  // namespace engine
