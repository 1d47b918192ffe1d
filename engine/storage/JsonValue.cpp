/*
 * Holds a JSON value as a type tag, type_, over storage shared by the possible contents, and
 * writes it out as text. The life cycle functions keep the tag in step with the content that is
 * alive, and the other methods rely on that tag before touching the storage. Objects are vectors
 * of members in insertion order, searched from the front, and several methods turn a null value
 * into a container on first use. dump runs a Writer over the tree recursively, with doubles going
 * through the grisu functions for their digits.
 */
#include "engine/storage/JsonValue.h"

#include "engine/storage/JsonUtf8.h"
#include "engine/storage/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

// The wording carries its article so that it fits after "found" in TypeError's message. Both
// integer types read the same, as the difference is one of storage.
const char* DescribeJsonType(Json::Type type) {
  switch (type) {
    case Json::Type::Null:
      return "null";
    case Json::Type::Object:
      return "an object";
    case Json::Type::Array:
      return "an array";
    case Json::Type::String:
      return "a string";
    case Json::Type::Boolean:
      return "a boolean";
    case Json::Type::Integer:
    case Json::Type::Unsigned:
      return "an integer";
    case Json::Type::Float:
      return "a number with a fraction";
  }
  return "a value of no JSON type";
}

// ---- life cycle -----------------------------------------------------------------------------

Json::Json(std::initializer_list<Json> list) : type_(Type::Null) {
  bool isObject = true;
  for (const Json& element : list) {
    if (!element.is_array() || element.array_.size() != 2 || !element.array_[0].is_string()) {
      isObject = false;
      break;
    }
  }
  if (isObject && list.size() > 0) {
    // The tag must be set before the loop, because Find returns null for anything that is not an
    // object, and repeated keys would then go unnoticed.
    type_ = Type::Object;
    new (&object_) Object();
    object_.reserve(list.size());
    for (const Json& element : list) {
      const std::string& key = element.array_[0].string_;
      // As in the parser, a repeated key keeps its first place and takes its last value.
      if (Json* existing = const_cast<Json*>(Find(key))) {
        *existing = element.array_[1];
      } else {
        object_.push_back({key, element.array_[1]});
      }
    }
  } else {
    type_ = Type::Array;
    new (&array_) Array(list.begin(), list.end());
  }
}

Json::Json(const Json& other) : type_(Type::Null) { CopyFrom(other); }

Json::Json(Json&& other) noexcept : type_(Type::Null) { MoveFrom(other); }

Json& Json::operator=(const Json& other) {
  if (this != &other) {
    // The copy is made before anything is destroyed. If it throws, this value is unchanged, and
    // `other` may be a part of this value that Destroy is about to free.
    Json copy(other);
    Destroy();
    MoveFrom(copy);
  }
  return *this;
}

Json& Json::operator=(Json&& other) noexcept {
  if (this != &other) {
    // `other` may live inside this value (j = std::move(j["a"])): take it out first.
    Json taken;
    taken.MoveFrom(other);
    Destroy();
    MoveFrom(taken);
  }
  return *this;
}

Json::~Json() { Destroy(); }

// The contents need explicit destructor calls because they were built by placement new. Ending as
// null makes a second call harmless and leaves the storage ready for CopyFrom or MoveFrom.
void Json::Destroy() noexcept {
  switch (type_) {
    case Type::String:
      string_.~basic_string();
      break;
    case Type::Array:
      array_.~vector();
      break;
    case Type::Object:
      object_.~vector();
      break;
    default:
      break;
  }
  type_ = Type::Null;
}

// This must hold no live string, array or object, since the new content is built straight over the
// storage.
void Json::CopyFrom(const Json& other) {
  switch (other.type_) {
    case Type::String:
      new (&string_) std::string(other.string_);
      break;
    case Type::Array:
      new (&array_) Array(other.array_);
      break;
    case Type::Object:
      new (&object_) Object(other.object_);
      break;
    default:
      // The scalars share storage with unsigned_, so one assignment carries whichever is held, and
      // type_ tells how to read it.
      unsigned_ = other.unsigned_;
      break;
  }
  // The tag is set last: if building the content throws, this value is still tagged null and
  // nothing unbuilt gets destroyed.
  type_ = other.type_;
}

void Json::MoveFrom(Json& other) noexcept {
  switch (other.type_) {
    case Type::String:
      new (&string_) std::string(std::move(other.string_));
      break;
    case Type::Array:
      new (&array_) Array(std::move(other.array_));
      break;
    case Type::Object:
      new (&object_) Object(std::move(other.object_));
      break;
    default:
      unsigned_ = other.unsigned_;
      break;
  }
  type_ = other.type_;
  // A moved-from string or vector is still an object that needs its destructor. Destroy runs it
  // and leaves the source null.
  other.Destroy();
}

// The result is an array whatever the list looks like: Json::array({{"a", 1}, {"b", 2}}) stays an
// array of two pairs, where the list constructor would make an object.
Json Json::array(std::initializer_list<Json> list) {
  Json json;
  json.type_ = Type::Array;
  new (&json.array_) Array(list.begin(), list.end());
  return json;
}

Json Json::object() {
  Json json;
  json.type_ = Type::Object;
  new (&json.object_) Object();
  return json;
}

// ---- reading values -------------------------------------------------------------------------

void Json::TypeError(const char* what) const {
  throw JsonTypeError(std::string("expected ") + what + ", found " + DescribeJsonType(type_));
}

bool Json::GetBool() const {
  if (!is_boolean()) TypeError("a boolean");
  return boolean_;
}

std::int64_t Json::GetInt64() const {
  switch (type_) {
    case Type::Integer:
      return integer_;
    case Type::Unsigned:
      return static_cast<std::int64_t>(unsigned_);
    case Type::Float:
      // The fraction is dropped toward zero, so 2.9 gives 2 and -2.9 gives -2.
      return static_cast<std::int64_t>(float_);
    default:
      TypeError("a number");
  }
}

std::uint64_t Json::GetUint64() const {
  switch (type_) {
    case Type::Integer:
      // A negative value wraps modulo 2^64, so -1 becomes 18446744073709551615. Different integers
      // still give different results.
      return static_cast<std::uint64_t>(integer_);
    case Type::Unsigned:
      return unsigned_;
    case Type::Float:
      return static_cast<std::uint64_t>(float_);
    default:
      TypeError("a number");
  }
}

double Json::GetDouble() const {
  switch (type_) {
    case Type::Integer:
      // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
      return static_cast<double>(integer_);
    case Type::Unsigned:
      return static_cast<double>(unsigned_);
    case Type::Float:
      return float_;
    default:
      TypeError("a number");
  }
}

const std::string& Json::GetString() const {
  if (!is_string()) TypeError("a string");
  return string_;
}

// Coarser than DescribeJsonType: the three number types share one name.
const char* Json::type_name() const {
  switch (type_) {
    case Type::Null:
      return "null";
    case Type::Object:
      return "object";
    case Type::Array:
      return "array";
    case Type::String:
      return "string";
    case Type::Boolean:
      return "boolean";
    default:
      return "number";
  }
}

// ---- containers -----------------------------------------------------------------------------

std::size_t Json::size() const {
  if (is_array()) return array_.size();
  if (is_object()) return object_.size();
  // Strings count as 0 here too; this is a number of elements, not a length.
  return 0;
}

// A position is this value plus an index, which serves arrays and objects alike. For null and
// scalars size() is 0, so begin and end coincide.
Json::iterator Json::begin() { return {this, 0}; }
Json::iterator Json::end() { return {this, size()}; }
Json::const_iterator Json::begin() const { return {this, 0}; }
Json::const_iterator Json::end() const { return {this, size()}; }

Json& Json::front() {
  if (empty()) TypeError("an array or object with an element");
  return *begin();
}

Json& Json::back() { return const_cast<Json&>(static_cast<const Json*>(this)->back()); }

const Json& Json::back() const {
  if (is_array() && !array_.empty()) return array_.back();
  // For an object this is the value of the member added last, as members keep insertion order.
  if (is_object() && !object_.empty()) return object_.back().second;
  TypeError("an array or object with an element");
}

Json::Object& Json::items() { return const_cast<Object&>(static_cast<const Json*>(this)->items()); }

const Json::Object& Json::items() const {
  static const Object kNone;
  // Null reads as an object without members, so a loop over it does nothing; any other non-object
  // throws. The empty object is static so that the returned reference stays valid.
  if (is_null()) return kNone;
  if (!is_object()) TypeError("an object");
  return object_;
}

// Never throws for a wrong type: a non-object simply has no such key. The pointer goes stale once
// the object's vector grows or loses members.
const Json* Json::Find(std::string_view key) const {
  if (!is_object()) return nullptr;
  for (const JsonMember& member : object_) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

const Json* Json::FindInObjectForValue(std::string_view key) const {
  if (!is_object()) TypeError("an object");
  return Find(key);
}

// Looking up a missing key adds it with a null value, and a null value becomes an object first. A
// reference returned earlier may dangle after such an addition, because the vector can reallocate.
Json& Json::operator[](std::string_view key) {
  if (is_null()) *this = object();
  if (!is_object()) TypeError("an object");
  if (const Json* found = Find(key)) return const_cast<Json&>(*found);
  object_.push_back({std::string(key), Json()});
  return object_.back().second;
}

const Json& Json::at(std::string_view key) const {
  if (!is_object()) TypeError("an object");
  if (const Json* found = Find(key)) return *found;
  throw JsonTypeError("key \"" + std::string(key) + "\" not found");
}

Json& Json::at(std::string_view key) {
  return const_cast<Json&>(static_cast<const Json*>(this)->at(key));
}

Json::iterator Json::find(std::string_view key) {
  // Unlike at, this answers a wrong type with end() and does not throw.
  if (is_object()) {
    for (std::size_t i = 0; i < object_.size(); ++i) {
      if (object_[i].first == key) return {this, i};
    }
  }
  return end();
}

Json::const_iterator Json::find(std::string_view key) const {
  return const_cast<Json*>(this)->find(key);
}

std::size_t Json::erase(std::string_view key) {
  if (!is_object()) TypeError("an object");
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (it->first == key) {
      // Later members move down one place and keep their order, so pointers and indexes from here
      // on no longer name the same members.
      object_.erase(it);
      return 1;
    }
  }
  return 0;
}

const Json& Json::At(std::size_t index) const {
  if (!is_array()) TypeError("an array");
  if (index >= array_.size()) {
    throw JsonTypeError("index " + std::to_string(index) + " is past the end of an array of " +
                        std::to_string(array_.size()));
  }
  return array_[index];
}

Json& Json::Element(std::size_t index) {
  if (is_null()) *this = array();
  if (!is_array()) TypeError("an array");
  // The gap is filled with default values: Element(2) on a null value makes an array of three.
  // Growing can invalidate references to earlier elements.
  if (index >= array_.size()) array_.resize(index + 1);
  return array_[index];
}

// The argument is taken by value, so pushing an element of this same array works: the copy exists
// before the vector reallocates.
void Json::push_back(Json value) {
  if (is_null()) *this = array();
  if (!is_array()) TypeError("an array");
  array_.push_back(std::move(value));
}

// Empties the content but keeps the type: a string becomes "", a number 0 and a boolean false. The
// default case covers both integer types and null.
void Json::clear() {
  switch (type_) {
    case Type::String:
      string_.clear();
      break;
    case Type::Array:
      array_.clear();
      break;
    case Type::Object:
      object_.clear();
      break;
    case Type::Boolean:
      boolean_ = false;
      break;
    case Type::Float:
      float_ = 0.0;
      break;
    default:
      unsigned_ = 0;
      break;
  }
}

bool operator==(const Json& a, const Json& b) {
  using Type = Json::Type;
  if (a.is_number() && b.is_number()) {
    if (a.is_number_integer() && b.is_number_integer()) {
      // Two values of the same integer type can be compared as unsigned, since the conversion maps
      // different int64 values to different results.
      if (a.type() == b.type()) return a.get<std::uint64_t>() == b.get<std::uint64_t>();
      const Json& s = a.type() == Type::Integer ? a : b;
      const Json& u = a.type() == Type::Integer ? b : a;
      // The sign is tested first, because the conversion alone would make Integer -1 equal to
      // Unsigned 18446744073709551615.
      return s.get<std::int64_t>() >= 0 && s.get<std::uint64_t>() == u.get<std::uint64_t>();
    }
    // With a double on either side both are compared as doubles, so 1 equals 1.0.
    return a.get<double>() == b.get<double>();
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Type::Null:
      return true;
    case Type::Boolean:
      return a.get<bool>() == b.get<bool>();
    case Type::String:
      return a.get<std::string>() == b.get<std::string>();
    case Type::Array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i])) return false;
      }
      return true;
    }
    case Type::Object: {
      if (a.size() != b.size()) return false;
      // Member order does not matter. With equal sizes and no repeated keys, finding every member
      // of `a` in `b` is enough.
      for (const JsonMember& member : a.items()) {
        const Json* other = b.Find(member.first);
        if (!other || !(member.second == *other)) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- writing --------------------------------------------------------------------------------

namespace {

// Shortest digits for a double by Grisu2 (Loitsch, "Printing floating-point numbers quickly and
// accurately with integers", 2010): digits that read back as the same double, almost always the
// fewest. Saved files and tool output were written with these exact digits, so they must stay
// the same (a correctly rounded shortest form writes 251.41113 where Grisu2 wrote
// 251.41113000000001).
namespace grisu {

// Stands for f * 2^e, with no sign and no hidden bit.
struct DiyFp {
  std::uint64_t f;
  int e;
};

// Both must have the same exponent, and x.f must not be below y.f, or the difference wraps.
DiyFp Sub(DiyFp x, DiyFp y) { return {x.f - y.f, x.e}; }

// The upper 64 bits of the 128-bit product, rounded half up.
DiyFp Mul(DiyFp x, DiyFp y) {
  const std::uint64_t uLo = x.f & 0xFFFFFFFFu, uHi = x.f >> 32;
  const std::uint64_t vLo = y.f & 0xFFFFFFFFu, vHi = y.f >> 32;
  const std::uint64_t p0 = uLo * vLo, p1 = uLo * vHi, p2 = uHi * vLo, p3 = uHi * vHi;
  // q sums the column of bits 32 to 63. Three 32-bit terms and the rounding half stay under 2^34,
  // so nothing overflows, and the carry reaches the result through q >> 32.
  std::uint64_t q = (p0 >> 32) + (p1 & 0xFFFFFFFFu) + (p2 & 0xFFFFFFFFu);
  q += std::uint64_t{1} << 31;
  return {p3 + (p2 >> 32) + (p1 >> 32) + (q >> 32), x.e + y.e + 64};
}

// x.f must not be zero, or the top bit never gets set and the loop does not end.
DiyFp Normalize(DiyFp x) {
  while ((x.f >> 63) == 0) {
    x.f <<= 1;
    --x.e;
  }
  return x;
}

// f * 2^e approximates 10^k. The entry for k = 4 is 0x9C40 << 48 with e = -50, which is 40000 / 4
// = 10000.
struct CachedPower {
  std::uint64_t f;
  int e;
  int k;
};

// 10^k for k = -300, -292, ..., 324 as 64-bit significands rounded to nearest, with their binary
// exponents.
constexpr CachedPower kCachedPowers[] = {
    {0xAB70FE17C79AC6CA, -1060, -300}, {0xFF77B1FCBEBCDC4F, -1034, -292},
    {0xBE5691EF416BD60C, -1007, -284}, {0x8DD01FAD907FFC3C, -980, -276},
    {0xD3515C2831559A83, -954, -268},  {0x9D71AC8FADA6C9B5, -927, -260},
    {0xEA9C227723EE8BCB, -901, -252},  {0xAECC49914078536D, -874, -244},
    {0x823C12795DB6CE57, -847, -236},  {0xC21094364DFB5637, -821, -228},
    {0x9096EA6F3848984F, -794, -220},  {0xD77485CB25823AC7, -768, -212},
    {0xA086CFCD97BF97F4, -741, -204},  {0xEF340A98172AACE5, -715, -196},
    {0xB23867FB2A35B28E, -688, -188},  {0x84C8D4DFD2C63F3B, -661, -180},
    {0xC5DD44271AD3CDBA, -635, -172},  {0x936B9FCEBB25C996, -608, -164},
    {0xDBAC6C247D62A584, -582, -156},  {0xA3AB66580D5FDAF6, -555, -148},
    {0xF3E2F893DEC3F126, -529, -140},  {0xB5B5ADA8AAFF80B8, -502, -132},
    {0x87625F056C7C4A8B, -475, -124},  {0xC9BCFF6034C13053, -449, -116},
    {0x964E858C91BA2655, -422, -108},  {0xDFF9772470297EBD, -396, -100},
    {0xA6DFBD9FB8E5B88F, -369, -92},   {0xF8A95FCF88747D94, -343, -84},
    {0xB94470938FA89BCF, -316, -76},   {0x8A08F0F8BF0F156B, -289, -68},
    {0xCDB02555653131B6, -263, -60},   {0x993FE2C6D07B7FAC, -236, -52},
    {0xE45C10C42A2B3B06, -210, -44},   {0xAA242499697392D3, -183, -36},
    {0xFD87B5F28300CA0E, -157, -28},   {0xBCE5086492111AEB, -130, -20},
    {0x8CBCCC096F5088CC, -103, -12},   {0xD1B71758E219652C, -77, -4},
    {0x9C40000000000000, -50, 4},      {0xE8D4A51000000000, -24, 12},
    {0xAD78EBC5AC620000, 3, 20},       {0x813F3978F8940984, 30, 28},
    {0xC097CE7BC90715B3, 56, 36},      {0x8F7E32CE7BEA5C70, 83, 44},
    {0xD5D238A4ABE98068, 109, 52},     {0x9F4F2726179A2245, 136, 60},
    {0xED63A231D4C4FB27, 162, 68},     {0xB0DE65388CC8ADA8, 189, 76},
    {0x83C7088E1AAB65DB, 216, 84},     {0xC45D1DF942711D9A, 242, 92},
    {0x924D692CA61BE758, 269, 100},    {0xDA01EE641A708DEA, 295, 108},
    {0xA26DA3999AEF774A, 322, 116},    {0xF209787BB47D6B85, 348, 124},
    {0xB454E4A179DD1877, 375, 132},    {0x865B86925B9BC5C2, 402, 140},
    {0xC83553C5C8965D3D, 428, 148},    {0x952AB45CFA97A0B3, 455, 156},
    {0xDE469FBD99A05FE3, 481, 164},    {0xA59BC234DB398C25, 508, 172},
    {0xF6C69A72A3989F5C, 534, 180},    {0xB7DCBF5354E9BECE, 561, 188},
    {0x88FCF317F22241E2, 588, 196},    {0xCC20CE9BD35C78A5, 614, 204},
    {0x98165AF37B2153DF, 641, 212},    {0xE2A0B5DC971F303A, 667, 220},
    {0xA8D9D1535CE3B396, 694, 228},    {0xFB9B7CD9A4A7443C, 720, 236},
    {0xBB764C4CA7A44410, 747, 244},    {0x8BAB8EEFB6409C1A, 774, 252},
    {0xD01FEF10A657842C, 800, 260},    {0x9B10A4E5E9913129, 827, 268},
    {0xE7109BFBA19C0C9D, 853, 276},    {0xAC2820D9623BF429, 880, 284},
    {0x80444B5E7AA7CF85, 907, 292},    {0xBF21E44003ACDD2D, 933, 300},
    {0x8E679C2F5E44FF8F, 960, 308},    {0xD433179D9C8CB841, 986, 316},
    {0x9E19DB92B4E31BA9, 1013, 324},
};

// The range serves DigitGen: with an exponent of -32 or less the integer part fits in 32 bits, and
// with -60 or more the fraction stays below 2^60, so ten times it fits in 64 bits.
constexpr int kAlpha = -60;  // the scaled exponent stays in [-60, -32]

CachedPower CachedPowerFor(int e) {
  const int f = kAlpha - e - 1;
  // Division truncates toward zero, which already rounds a negative quotient up; only a positive f
  // needs the extra one. For the value 1.0, e is -63, so f = 2 and k = 1.
  const int k = (f * 78913) / (1 << 18) + (f > 0);  // ceil(f * log10(2))
  // The table steps by 8 from -300, and the 7 rounds up to the next entry. k = 1 gives 308 / 8 =
  // 38, the entry for 10^4, and the scaled exponent becomes -63 - 50 + 64 = -49.
  const int index = (300 + k + 7) / 8;
  return kCachedPowers[index];
}

// Returns the count of decimal digits in n and sets pow10 to the weight of the first: 1234 gives 4
// and 1000, and 0 gives 1 and 1.
int LargestPow10(std::uint32_t n, std::uint32_t& pow10) {
  int digits = 10;
  pow10 = 1000000000;
  while (digits > 1 && n < pow10) {
    pow10 /= 10;
    --digits;
  }
  return digits;
}

// The digits lie `rest` below the upper bound and the exact value lies `dist` below it. Lowering
// the last digit adds tenK to rest, which is repeated while the result stays within delta and
// comes nearer the value. With dist 50, delta 100, rest 10 and tenK 30, one step reaches 40; the
// next, 70, would be farther off, so it stops.
void Round(char* digits, int length, std::uint64_t dist, std::uint64_t delta, std::uint64_t rest,
           std::uint64_t tenK) {
  while (rest < dist && delta - rest >= tenK &&
         (rest + tenK < dist || dist - rest > rest + tenK - dist)) {
    --digits[length - 1];
    rest += tenK;
  }
}

// Writes the leading digits of mPlus and stops as soon as what is left off is no more than delta,
// for then the shortened number lies between the bounds. The three inputs must share one exponent.
void DigitGen(char* digits, int& length, int& decimalExponent, DiyFp mMinus, DiyFp w, DiyFp mPlus) {
  std::uint64_t delta = Sub(mPlus, mMinus).f;
  std::uint64_t dist = Sub(mPlus, w).f;
  // `one` is 1.0 at this exponent; it splits mPlus into an integer part p1 and a fraction p2.
  const DiyFp one{std::uint64_t{1} << -mPlus.e, mPlus.e};
  auto p1 = static_cast<std::uint32_t>(mPlus.f >> -one.e);
  std::uint64_t p2 = mPlus.f & (one.f - 1);
  std::uint32_t pow10 = 0;
  int n = LargestPow10(p1, pow10);
  while (n > 0) {
    const std::uint32_t d = p1 / pow10;
    p1 %= pow10;
    digits[length++] = static_cast<char>('0' + d);
    --n;
    const std::uint64_t rest = (std::uint64_t{p1} << -one.e) + p2;
    if (rest <= delta) {
      // The n integer digits not written become powers of ten in the exponent.
      decimalExponent += n;
      Round(digits, length, dist, delta, rest, std::uint64_t{pow10} << -one.e);
      return;
    }
    pow10 /= 10;
  }
  int m = 0;
  while (true) {
    // Multiplying by ten lifts the next digit above the binary point. delta and dist are scaled
    // along with it so that the three stay comparable. None overflows, since on entry to each
    // round delta is below p2, and p2 is below 2^60.
    p2 *= 10;
    digits[length++] = static_cast<char>('0' + (p2 >> -one.e));
    p2 &= one.f - 1;
    ++m;
    delta *= 10;
    dist *= 10;
    if (p2 <= delta) break;
  }
  decimalExponent -= m;
  Round(digits, length, dist, delta, p2, one.f);
}

// Digits of a finite positive `value` into `digits` (17 at most); value = digits * 10^exponent.
void Digits(double value, char* digits, int& length, int& decimalExponent) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // The sign bit would land in this number, so the value must be positive; Writer::Double strips
  // the sign first.
  const int biased = static_cast<int>(bits >> 52);
  // A biased exponent of 0 marks a subnormal, which has no hidden bit and uses the exponent of
  // biased value 1.
  const DiyFp v = biased == 0 ? DiyFp{fraction, 1 - 1075}
                              : DiyFp{fraction + (std::uint64_t{1} << 52), biased - 1075};
  // At a power of two the next double below is only half as far away as the one above. The
  // smallest normal exponent is excluded, because the subnormals below it have the same spacing.
  const bool lowerIsCloser = fraction == 0 && biased > 1;
  // plus and minus are the midpoints to the neighbouring doubles; numbers strictly between them
  // read back as `value`. The doubled or quadrupled significand keeps the half or quarter step
  // whole.
  const DiyFp plus = Normalize({2 * v.f + 1, v.e - 1});
  DiyFp minus = lowerIsCloser ? DiyFp{4 * v.f - 1, v.e - 2} : DiyFp{2 * v.f - 1, v.e - 1};
  minus = {minus.f << (minus.e - plus.e), plus.e};
  const CachedPower cached = CachedPowerFor(plus.e);
  const DiyFp c{cached.f, cached.e};
  const DiyFp w = Mul(Normalize(v), c);
  DiyFp wMinus = Mul(minus, c);
  DiyFp wPlus = Mul(plus, c);
  // The cached power and Mul both round, so the bounds are drawn in by one unit each to keep the
  // digits inside the true interval.
  wMinus.f += 1;
  wPlus.f -= 1;
  length = 0;
  // The value was scaled by 10^k, and starting from -k undoes that.
  decimalExponent = -cached.k;
  DigitGen(digits, length, decimalExponent, wMinus, w, wPlus);
}

}  // namespace grisu

class Writer {
 public:
  Writer(int indent, char indentChar, bool ensureAscii, Json::error_handler_t errors)
      : indent_(indent), indentChar_(indentChar), ensureAscii_(ensureAscii), errors_(errors) {}

  void Value(const Json& json, int level) {
    switch (json.type()) {
      case Json::Type::Null:
        out += "null";
        break;
      case Json::Type::Boolean:
        out += json.get<bool>() ? "true" : "false";
        break;
      case Json::Type::Integer:
        Integer(json.get<std::int64_t>());
        break;
      case Json::Type::Unsigned:
        Integer(json.get<std::uint64_t>());
        break;
      case Json::Type::Float:
        Double(json.get<double>());
        break;
      case Json::Type::String:
        String(json.get_ref<const std::string&>());
        break;
      case Json::Type::Array: {
        // The cast only gives access to the vector; nothing is changed through it.
        const Json::Array& array = const_cast<Json&>(json).MutableArray();
        if (array.empty()) {
          out += "[]";
          break;
        }
        out += '[';
        for (std::size_t i = 0; i < array.size(); ++i) {
          if (i > 0) out += ',';
          // Each element gets its own line one level deeper, and the closing bracket returns to
          // this level: with an indent of 2, [1] becomes "[\n  1\n]". Empty containers were
          // handled above and stay on one line.
          NewLine(level + 1);
          Value(array[i], level + 1);
        }
        NewLine(level);
        out += ']';
        break;
      }
      case Json::Type::Object: {
        const Json::Object& object = json.items();
        if (object.empty()) {
          out += "{}";
          break;
        }
        out += '{';
        for (std::size_t i = 0; i < object.size(); ++i) {
          if (i > 0) out += ',';
          NewLine(level + 1);
          String(object[i].first);
          out += indent_ >= 0 ? ": " : ":";
          Value(object[i].second, level + 1);
        }
        NewLine(level);
        out += '}';
        break;
      }
    }
  }

  std::string out;

 private:
  void NewLine(int level) {
    // A negative indent means everything on one line; an indent of 0 still breaks lines but adds
    // no margin.
    if (indent_ < 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(level) * static_cast<std::size_t>(indent_), indentChar_);
  }

  template <class T>
  void Integer(T value) {
    // The longest 64-bit integer takes 20 characters with its sign, so to_chars cannot run out of
    // room.
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
  }

  // The digits Grisu2 finds for `value`, laid out as plain digits with ".0"
  // for an integral value up to 15 digits before the point, as "0.000ddd" down to 1e-4, and in
  // exponent form (two exponent digits at least) beyond.
  void Double(double value) {
    // JSON has no spelling for infinity or NaN, so they are written as null and do not read back
    // as numbers.
    if (!std::isfinite(value)) {
      out += "null";
      return;
    }
    // Zero cannot go through grisu, where Normalize would never finish on it. The sign of -0.0 is
    // kept.
    if (value == 0.0) {
      out += std::signbit(value) ? "-0.0" : "0.0";
      return;
    }
    if (std::signbit(value)) {
      out += '-';
      value = -value;
    }
    char mantissa[20];
    int k = 0, decimalExponent = 0;
    grisu::Digits(value, mantissa, k, decimalExponent);
    // For 1234.5 the digits are 12345 with exponent -1, so k = 5 and n = 4, and the point goes
    // after the 4. For 1200 they are 12 with exponent 2, so n = 4 exceeds k and two zeros and ".0"
    // follow.
    const int n = k + decimalExponent;  // the point's place after the first n digits
    constexpr int kMinExp = -4, kMaxExp = 15;
    if (k <= n && n <= kMaxExp) {
      out.append(mantissa, static_cast<std::size_t>(k));
      out.append(static_cast<std::size_t>(n - k), '0');
      out += ".0";
    } else if (0 < n && n <= kMaxExp) {
      out.append(mantissa, static_cast<std::size_t>(n));
      out += '.';
      out.append(mantissa + n, static_cast<std::size_t>(k - n));
    } else if (kMinExp < n && n <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-n), '0');
      out.append(mantissa, static_cast<std::size_t>(k));
    } else {
      out += mantissa[0];
      if (k > 1) {
        out += '.';
        out.append(mantissa + 1, static_cast<std::size_t>(k - 1));
      }
      out += 'e';
      int e = n - 1;
      out += e < 0 ? '-' : '+';
      if (e < 0) e = -e;
      if (e < 10) out += '0';
      Integer(e);
    }
  }

  void Escaped(unsigned code) { out += "\\u" + HexDigits(code, 4, true); }

  void String(std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        switch (c) {
          case '"':
            out += "\\\"";
            break;
          case '\\':
            out += "\\\\";
            break;
          case '\b':
            out += "\\b";
            break;
          case '\f':
            out += "\\f";
            break;
          case '\n':
            out += "\\n";
            break;
          case '\r':
            out += "\\r";
            break;
          case '\t':
            out += "\\t";
            break;
          default:
            // Control characters are always escaped, as JSON requires; DEL is allowed as it stands
            // and is escaped only for ASCII output.
            if (c < 0x20 || (ensureAscii_ && c == 0x7F)) {
              Escaped(c);
            } else {
              out += static_cast<char>(c);
            }
        }
        ++i;
        continue;
      }
      std::size_t bad = 0;
      const std::size_t length = json_detail::Utf8SequenceAt(text, i, bad);
      if (length == 0) {
        if (errors_ == Json::error_handler_t::strict) {
          // When the text ends inside a sequence, `bad` is one past the end, so the last byte is
          // named instead.
          const std::size_t at = bad < text.size() ? bad : text.size() - 1;
          const std::string hex =
              HexDigits(static_cast<unsigned>(static_cast<unsigned char>(text[at])), 2);
          throw JsonTypeError("invalid UTF-8 byte at index " + std::to_string(at) + ": 0x" + hex);
        }
        // One replacement stands for all the bytes from i up to `bad`: E2 82 41 gives a single
        // U+FFFD and then A. A handler that is neither strict nor replace drops those bytes
        // silently.
        if (errors_ == Json::error_handler_t::replace) {
          if (ensureAscii_) {
            out += "\\ufffd";
          } else {
            out += "\xEF\xBF\xBD";
          }
        }
        // A byte that broke a sequence after its lead may start the next one.
        i = bad > i ? bad : i + 1;
        continue;
      }
      if (ensureAscii_) {
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. E2 82 AC yields 2, then 0x82, then 0x20AC.
        unsigned code = static_cast<unsigned char>(text[i]) & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
          code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // An escape holds only four hex digits, so higher code points are split into a surrogate
        // pair, which Parser::Escape joins again. 0x1F600 leaves 0xF600, giving D83D and DE00.
        if (code >= 0x10000) {
          code -= 0x10000;
          Escaped(0xD800 + (code >> 10));
          Escaped(0xDC00 + (code & 0x3FF));
        } else {
          Escaped(code);
        }
      } else {
        out.append(text.data() + i, length);
      }
      i += length;
    }
    out += '"';
  }

  int indent_;
  char indentChar_;
  bool ensureAscii_;
  Json::error_handler_t errors_;
};

}  // namespace

std::string Json::dump(int indent, char indentChar, bool ensureAscii,
                       error_handler_t errors) const {
  Writer writer(indent, indentChar, ensureAscii, errors);
  writer.Value(*this, 0);
  // `out` is a member of writer, not a local, so without the move the whole text would be copied.
  return std::move(writer.out);
}

}  // namespace engine
