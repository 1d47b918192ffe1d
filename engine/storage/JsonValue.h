#pragma once
// A JSON value: null, boolean, integer (signed or unsigned 64-bit), double, string, array, or an
// object that keeps its keys in the order they were added or read. Parsed by Json::parse (and by
// ParseJsonText in Json.h, which adds the limits for text from outside the code); written by
// dump.
//
// The member names are the usual ones for a JSON value in C++ (is_object, get<T>, items(), dump,
// contains, at, operator[], push_back), so code reads the same as with any such library.
//
// Numbers: a text integer that fits an int64 (negative) or a uint64 (otherwise) is kept exactly;
// one beyond both, and any number with a fraction or exponent, is a double. A double is written
// in the fewest digits that read back as the same double, always with a fraction or an exponent
// ("1.0", "0.1", "1e-05", "1.5e+300"); infinities and NaN are written as null.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct JsonMember;

// Asked for a value of the wrong type (get<int>() of a string, at() of a missing key, dump of a
// string that is not UTF-8 in strict mode).
class JsonTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that is not JSON, nests deeper than Json::kMaxDepth or holds a number beyond a double.
// what() says what and where: "line 3, column 7: expected ',' or '}' after a member, found 'x'"
// (columns count bytes), "arrays and objects nest deeper than 64 levels (at byte 65)", "number
// overflow parsing '1e400'".
class JsonParseError : public std::runtime_error {
 public:
  enum class Kind { Syntax, TooDeep, NumberOutOfRange };
  JsonParseError(Kind kind, std::string message, std::size_t byte, std::string path)
      : std::runtime_error(std::move(message)), kind_(kind), byte_(byte), path_(std::move(path)) {}
  Kind kind() const { return kind_; }
  std::size_t byte() const { return byte_; }  // 0-based offset of the offending byte
  // Where the refused number stood as a key path ("leaves[1].count"); empty for the other kinds.
  const std::string& path() const { return path_; }

 private:
  Kind kind_;
  std::size_t byte_;
  std::string path_;
};

class Json {
 public:
  enum class Type : std::uint8_t { Null, Object, Array, String, Boolean, Integer, Unsigned, Float };
  // How dump treats a string that is not UTF-8: strict throws JsonTypeError, replace writes
  // U+FFFD for each bad sequence, ignore leaves the bad bytes out.
  enum class error_handler_t { strict, replace, ignore };
  using type_error = JsonTypeError;
  using parse_error = JsonParseError;
  using Array = std::vector<Json>;
  using Object = std::vector<JsonMember>;

  template <class J, class M>
  class Iterator;
  using iterator = Iterator<Json, JsonMember>;
  using const_iterator = Iterator<const Json, const JsonMember>;

  Json() noexcept : type_(Type::Null) {}
  Json(std::nullptr_t) noexcept : type_(Type::Null) {}
  Json(bool value) noexcept : type_(Type::Boolean) { boolean_ = value; }
  template <class T,
            std::enable_if_t<
                std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>, int> = 0>
  Json(T value) noexcept : type_(Type::Integer) {
    integer_ = value;
  }
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                          std::is_unsigned_v<T>,
                                      int> = 0>
  Json(T value) noexcept : type_(Type::Unsigned) {
    unsigned_ = value;
  }
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  Json(T value) noexcept : type_(Type::Float) {
    float_ = static_cast<double>(value);
  }
  Json(const char* text) : type_(Type::String) { new (&string_) std::string(text); }
  Json(std::string_view text) : type_(Type::String) { new (&string_) std::string(text); }
  Json(const std::string& text) : type_(Type::String) { new (&string_) std::string(text); }
  Json(std::string&& text) noexcept : type_(Type::String) {
    new (&string_) std::string(std::move(text));
  }
  template <class T>
  Json(const std::vector<T>& values) : Json(array()) {
    array_.reserve(values.size());
    for (const T& value : values) array_.emplace_back(value);
  }
  // {{"key", value}, ...} is an object when every element is a two-element array starting with a
  // string, as in the usual JSON libraries; any other list is an array.
  Json(std::initializer_list<Json> list);
  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(const Json& other);
  Json& operator=(Json&& other) noexcept;
  ~Json();

  static Json array(std::initializer_list<Json> list = {});
  static Json object();
  // Parses a whole text (UTF-8, nesting at most kMaxDepth deep). Throws JsonParseError.
  static Json parse(std::string_view text);
  static constexpr int kMaxDepth = 64;

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Boolean; }
  bool is_number() const { return is_number_integer() || type_ == Type::Float; }
  bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
  bool is_number_unsigned() const { return type_ == Type::Unsigned; }
  bool is_number_float() const { return type_ == Type::Float; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }
  bool is_primitive() const { return !is_array() && !is_object(); }
  bool is_structured() const { return is_array() || is_object(); }
  // "null", "object", "array", "string", "boolean" or "number", for messages.
  const char* type_name() const;

  // The value as T: bool, any arithmetic type (numbers convert, as static_cast), std::string,
  // Json, or a std::vector of these. Throws JsonTypeError for the wrong type.
  template <class T>
  T get() const;
  // The string itself, not a copy (R is const std::string&).
  template <class R>
  R get_ref() const {
    static_assert(std::is_same_v<R, const std::string&>, "Json::get_ref: only const std::string&");
    return GetString();
  }
  template <class T>
  void get_to(T& out) const {
    out = get<T>();
  }

  // Elements of an array, members' values of an object; empty for anything else.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;
  Json& front();
  Json& back();
  const Json& back() const;

  // The members of an object, in order, as {key, value} (structured bindings, or key()/value()).
  // Empty for null; throws JsonTypeError for anything else.
  Object& items();
  const Object& items() const;

  // Object access. operator[] on null makes it an object; the non-const form adds a missing key
  // (null) at the end. at() and the const operator[] throw JsonTypeError for a missing key.
  Json& operator[](std::string_view key);
  const Json& operator[](std::string_view key) const { return at(key); }
  Json& at(std::string_view key);
  const Json& at(std::string_view key) const;
  bool contains(std::string_view key) const { return Find(key) != nullptr; }
  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;
  // Removes `key`; returns how many members were removed (0 or 1).
  std::size_t erase(std::string_view key);
  // The member's value as T, or `fallback` when the object has no such key. Throws
  // JsonTypeError when this is not an object or the value has another type.
  template <class T>
  T value(std::string_view key, const T& fallback) const {
    const Json* found = FindInObjectForValue(key);
    return found ? found->get<T>() : fallback;
  }
  std::string value(std::string_view key, const char* fallback) const {
    return value<std::string>(key, fallback);
  }

  // Array access. operator[] on null makes it an array; the non-const form grows the array to
  // hold `index`. at() and the const operator[] throw JsonTypeError past the end.
  template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  Json& operator[](I index) {
    return Element(static_cast<std::size_t>(index));
  }
  template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  const Json& operator[](I index) const {
    return At(static_cast<std::size_t>(index));
  }
  template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  const Json& at(I index) const {
    return At(static_cast<std::size_t>(index));
  }
  template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  Json& at(I index) {
    return const_cast<Json&>(At(static_cast<std::size_t>(index)));
  }
  // Appends to an array (null becomes one). Throws JsonTypeError for any other type.
  void push_back(Json value);
  template <class... A>
  Json& emplace_back(A&&... args) {
    push_back(Json(std::forward<A>(args)...));
    return back();
  }
  void clear();

  // Compact text with indent < 0 (no white space at all); otherwise one element or member per
  // line, indented `indent` characters per level, with ": " after keys.
  std::string dump(int indent = -1, char indentChar = ' ', bool ensureAscii = false,
                   error_handler_t errors = error_handler_t::strict) const;

  // Numbers compare by value across integer and double; objects compare their keys whatever their
  // order.
  friend bool operator==(const Json& a, const Json& b);

  // Used by the parser and the record machinery; not for general use.
  const Json* Find(std::string_view key) const;
  Object& MutableObject() { return object_; }
  Array& MutableArray() { return array_; }

 private:
  void Destroy() noexcept;
  void CopyFrom(const Json& other);
  void MoveFrom(Json& other) noexcept;
  const Json& At(std::size_t index) const;
  Json& Element(std::size_t index);
  const Json* FindInObjectForValue(std::string_view key) const;
  [[noreturn]] void TypeError(const char* what) const;
  bool GetBool() const;
  std::int64_t GetInt64() const;
  std::uint64_t GetUint64() const;
  double GetDouble() const;
  const std::string& GetString() const;

  Type type_;
  union {
    bool boolean_;
    std::int64_t integer_;
    std::uint64_t unsigned_;
    double float_;
    std::string string_;
    Array array_;
    Object object_;
  };
};

struct JsonMember {
  std::string first;
  Json second;
  const std::string& key() const { return first; }
  Json& value() { return second; }
  const Json& value() const { return second; }
};

// Walks an array's elements or an object's members' values (key() names the member).
template <class J, class M>
class Json::Iterator {
 public:
  using value_type = Json;
  using reference = J&;
  using pointer = J*;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::forward_iterator_tag;

  Iterator() = default;
  Iterator(J* owner, std::size_t index) : owner_(owner), index_(index) {}
  J& operator*() const { return value(); }
  J* operator->() const { return &value(); }
  J& value() const { return owner_->is_object() ? Members()[index_].second : Elements()[index_]; }
  const std::string& key() const { return Members()[index_].first; }
  Iterator& operator++() {
    ++index_;
    return *this;
  }
  Iterator operator++(int) {
    Iterator before = *this;
    ++index_;
    return before;
  }
  bool operator==(const Iterator& other) const {
    return owner_ == other.owner_ && index_ == other.index_;
  }
  bool operator!=(const Iterator& other) const { return !(*this == other); }
  operator Iterator<const Json, const JsonMember>() const { return {owner_, index_}; }

 private:
  M* Members() const { return const_cast<Json*>(owner_)->MutableObject().data(); }
  J* Elements() const { return const_cast<Json*>(owner_)->MutableArray().data(); }
  J* owner_ = nullptr;
  std::size_t index_ = 0;
};

inline bool operator!=(const Json& a, const Json& b) { return !(a == b); }

template <class T>
T Json::get() const {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, Json>) {
    return *this;
  } else if constexpr (std::is_same_v<U, bool>) {
    return GetBool();
  } else if constexpr (std::is_integral_v<U> && std::is_unsigned_v<U>) {
    return static_cast<U>(GetUint64());
  } else if constexpr (std::is_integral_v<U>) {
    return static_cast<U>(GetInt64());
  } else if constexpr (std::is_floating_point_v<U>) {
    return static_cast<U>(GetDouble());
  } else if constexpr (std::is_same_v<U, std::string>) {
    return GetString();
  } else {
    static_assert(std::is_same_v<U, std::vector<typename U::value_type>>,
                  "Json::get: no conversion to this type");
    if (!is_array()) TypeError("an array");
    U out;
    out.reserve(array_.size());
    for (const Json& element : array_) out.push_back(element.get<typename U::value_type>());
    return out;
  }
}

// A value's type as messages name it: "null", "an object", "an integer", "a string" ...
const char* DescribeJsonType(Json::Type type);

}  // namespace engine
