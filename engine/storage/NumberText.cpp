#include "engine/storage/NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// An unsigned integer of any size (32 bits a limb, the lowest first), with the few operations
// that exact conversion between binary and decimal needs.
class Big {
 public:
  explicit Big(std::uint64_t value = 0) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  void MulAdd(std::uint32_t mul, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb) * mul + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MulPow10(int n) {
    for (; n >= 9; n -= 9) MulAdd(1000000000u, 0);
    std::uint32_t p = 1;
    for (; n > 0; --n) p *= 10;
    MulAdd(p, 0);
  }

  void ShiftLeft(int bits) {
    if (limbs_.empty() || bits <= 0) return;
    const int rest = bits % 32;
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
  }

  int Bits() const {
    if (limbs_.empty()) return 0;
    int top = 0;
    for (std::uint32_t v = limbs_.back(); v != 0; v >>= 1) ++top;
    return static_cast<int>(32 * (limbs_.size() - 1)) + top;
  }

  bool IsZero() const { return limbs_.empty(); }

  static int Compare(const Big& a, const Big& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // *this - b, where b is not larger.
  void Subtract(const Big& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = static_cast<std::int64_t>(limbs_[i]) - borrow -
                       (i < b.limbs_.size() ? static_cast<std::int64_t>(b.limbs_[i]) : 0);
      borrow = t < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// floor(n / d), n left holding the remainder; the quotient must be below 2^bits.
std::uint64_t Divide(Big& n, const Big& d, int bits) {
  std::uint64_t q = 0;
  for (int bit = bits - 1; bit >= 0; --bit) {
    Big t = d;
    t.ShiftLeft(bit);
    if (Big::Compare(n, t) >= 0) {
      n.Subtract(t);
      q |= std::uint64_t{1} << bit;
    }
  }
  return q;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Enough digits to decide any rounding: a midpoint between two doubles has fewer significant
// digits than this, so digits beyond it only matter as "some were not zero".
constexpr std::size_t kMaxDigits = 800;

// A decimal number's significant digits (leading zeros left out) and its power of ten.
struct Decimal {
  bool negative = false;
  std::string digits;
  long long exp10 = 0;
};

std::optional<Decimal> ScanDecimal(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  bool anyDigit = false, droppedNonZero = false;
  for (; i < n && IsDigit(text[i]); ++i) {
    anyDigit = true;
    if (d.digits.empty() && text[i] == '0') continue;
    if (d.digits.size() < kMaxDigits) {
      d.digits += text[i];
    } else {
      ++d.exp10;
      droppedNonZero = droppedNonZero || text[i] != '0';
    }
  }
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i) {
      anyDigit = true;
      if (d.digits.empty() && text[i] == '0') {
        --d.exp10;
      } else if (d.digits.size() < kMaxDigits) {
        d.digits += text[i];
        --d.exp10;
      } else {
        droppedNonZero = droppedNonZero || text[i] != '0';
      }
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == n || !IsDigit(text[i])) return std::nullopt;
    long long e = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
      if (e < 1000000) e = e * 10 + (text[i] - '0');
    }
    d.exp10 += negativeExponent ? -e : e;
  }
  if (i != n) return std::nullopt;
  // A last digit 1 stands for the dropped ones: it falls on the same side of every midpoint.
  if (droppedNonZero) {
    d.digits += '1';
    --d.exp10;
  }
  return d;
}

// The nearest binary number of `bits` significant bits, ties to even, with no exponent below
// `minExponent` (the smallest step of the format): the quotient num / (den * 2^e) taken to 55 or
// 56 bits, then rounded. Its magnitude only; zero and the far ends are the caller's.
double RoundExactly(const Decimal& d, int bits, int minExponent) {
  Big num, den(1);
  for (char c : d.digits) num.MulAdd(10, static_cast<std::uint32_t>(c - '0'));
  if (d.exp10 > 0) {
    num.MulPow10(static_cast<int>(d.exp10));
  } else {
    den.MulPow10(static_cast<int>(-d.exp10));
  }
  const int e = num.Bits() - den.Bits() - 55;
  if (e > 0) {
    den.ShiftLeft(e);
  } else {
    num.ShiftLeft(-e);
  }
  const std::uint64_t q = Divide(num, den, 58);
  int length = 0;
  for (std::uint64_t v = q; v != 0; v >>= 1) ++length;
  int shift = length - bits;
  if (e + shift < minExponent) shift = minExponent - e;
  std::uint64_t mantissa = 0;
  bool half = false, below = !num.IsZero();
  if (shift < 64) {
    mantissa = q >> shift;
    half = ((q >> (shift - 1)) & 1) != 0;
    below = below || (q & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
  } else {
    below = below || q != 0;
  }
  if (half && (below || (mantissa & 1) != 0)) ++mantissa;
  return std::ldexp(static_cast<double>(mantissa), e + shift);
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  const auto d = ScanDecimal(text);
  if (!d) return std::nullopt;
  const double sign = d->negative ? -1.0 : 1.0;
  if (d->digits.empty()) return sign * 0.0;
  const long long magnitude = static_cast<long long>(d->digits.size()) + d->exp10;
  if (magnitude > 310) return sign * HUGE_VAL;
  if (magnitude < -330) return sign * 0.0;
  // Up to 15 digits and a power of ten up to 10^22 are both exact doubles, and so is the one
  // rounding of their product or quotient.
  if (d->digits.size() <= 15 && d->exp10 >= -22 && d->exp10 <= 22) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::int64_t whole = 0;
    for (char c : d->digits) whole = whole * 10 + (c - '0');
    const double value = static_cast<double>(whole);
    return sign * (d->exp10 < 0 ? value / kPowers[-d->exp10] : value * kPowers[d->exp10]);
  }
  return sign * RoundExactly(*d, 53, -1074);
}

std::optional<float> ParseDecimalFloat(std::string_view text) {
  const auto d = ScanDecimal(text);
  if (!d) return std::nullopt;
  const float sign = d->negative ? -1.0f : 1.0f;
  if (d->digits.empty()) return sign * 0.0f;
  const long long magnitude = static_cast<long long>(d->digits.size()) + d->exp10;
  if (magnitude > 40) return sign * HUGE_VALF;
  if (magnitude < -50) return sign * 0.0f;
  // Read straight to a float: through a double it would be rounded twice.
  const double value = RoundExactly(*d, 24, -149);
  return sign * (value > FLT_MAX ? HUGE_VALF : static_cast<float>(value));
}

std::string FormatSignificant(double value, int precision) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  std::string out = std::signbit(value) ? "-" : "";
  value = std::fabs(value);
  if (std::isinf(value)) return out + "inf";
  if (value == 0.0) return out + "0";
  // value = m * 2^e exactly.
  int e2 = 0;
  const double fraction = std::frexp(value, &e2);
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int e = e2 - 53;
  // q = value / 10^(x - precision + 1), of `precision` digits once x is the decimal exponent.
  std::uint64_t low = 1;
  for (int i = 1; i < precision; ++i) low *= 10;
  const std::uint64_t high = low * 10;
  int x = static_cast<int>(std::floor(std::log10(value)));
  std::uint64_t q = 0;
  Big num, den;
  for (;;) {
    num = Big(m);
    den = Big(1);
    if (e > 0) {
      num.ShiftLeft(e);
    } else {
      den.ShiftLeft(-e);
    }
    if (x > precision - 1) {
      den.MulPow10(x - precision + 1);
    } else {
      num.MulPow10(precision - 1 - x);
    }
    q = Divide(num, den, 60);
    if (q >= high) {
      ++x;
    } else if (q < low) {
      --x;
    } else {
      break;
    }
  }
  num.ShiftLeft(1);
  const int twiceRest = Big::Compare(num, den);
  if (twiceRest > 0 || (twiceRest == 0 && (q & 1) != 0)) ++q;
  if (q == high) {
    q = low;
    ++x;
  }
  std::string digits = std::to_string(q);
  const auto trimmed = [](std::string text) {
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
  };
  if (x < -4 || x >= precision) {
    out += trimmed(digits.substr(0, 1) + "." + digits.substr(1));
    out += x < 0 ? "e-" : "e+";
    return out + PadDecimal(x < 0 ? -x : x, 2);
  }
  if (x >= 0) return out + trimmed(digits.substr(0, x + 1) + "." + digits.substr(x + 1));
  return out + trimmed("0." + std::string(static_cast<std::size_t>(-x - 1), '0') + digits);
}

std::string FormatG(double value) { return FormatSignificant(value, 6); }

std::string PadDecimal(long long value, int width) {
  std::string digits;
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  const int sign = value < 0 ? 1 : 0;
  if (static_cast<int>(digits.size()) + sign < width)
    digits.insert(0, static_cast<std::size_t>(width - sign) - digits.size(), '0');
  return sign ? "-" + digits : digits;
}

std::string HexDigits(unsigned value, int width, bool lower) {
  const char* symbols = lower ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), symbols[value % 16]);
    value /= 16;
  } while (value != 0);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

}  // namespace engine
