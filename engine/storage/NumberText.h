#pragma once
// Numbers to text and back without the C library's printf and strtod: exact, as they are, but the
// web build would otherwise carry their whole machinery (and its 128-bit arithmetic) for the few
// numbers the game reads and the few messages that show one.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The double nearest to a decimal number ("-12.5e-3": an optional sign, digits with an optional
// point, an optional exponent), ties to even, as strtod reads it; infinity beyond the largest
// double. Nothing when the text is not such a number.
std::optional<double> ParseDecimal(std::string_view text);

// The float nearest to such a number, read straight to a float as strtof reads it.
std::optional<float> ParseDecimalFloat(std::string_view text);

// The value as printf's "%.*g" writes it with `precision` significant digits (1 to 17), ties to
// even; FormatG as "%g" writes it, with six.
std::string FormatSignificant(double value, int precision);
std::string FormatG(double value);

// `value` in at least `width` digits, zeros in front (as printf's "%0*d"; a minus sign counts in
// the width).
std::string PadDecimal(long long value, int width);

// `value` in at least `width` hexadecimal digits, zeros in front, capitals unless `lower` (as
// printf's "%0*X" and "%0*x").
std::string HexDigits(unsigned value, int width, bool lower = false);

}  // namespace engine
