/*
 * Calendar arithmetic by way of a linear count: PlusSeconds turns the fields into seconds since
 * 1970-01-01, adds the offset, and splits the sum back into date and time. ParseIso checks the
 * layout, then the digits, then the field ranges, and gives nullopt at the first failure.
 */
#include "engine/services/LocalDateTime.h"

#include "engine/storage/NumberText.h"

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so the leap day falls at the end; January and February belong to
  // the year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to land in the earlier
  // 400-year era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day within the March-based year, from 0: 1 March gives 0 and 1 April gives 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days. For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468, so the result
  // is 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out first, so that dividing by 365 gives the year of the era.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Does no bounds check; ParseIso tests the length before calling it.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool LocalDateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int LocalDateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool LocalDateTime::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 59;
}

LocalDateTime LocalDateTime::PlusHours(std::int64_t hours) const {
  return PlusSeconds(hours * 3600);
}

LocalDateTime LocalDateTime::PlusSeconds(std::int64_t seconds) const {
  const std::int64_t total = DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 +
                             minute * 60 + second + seconds;
  // Rounding down keeps inDay from being negative: one second before 1970 gives total -1, day -1
  // and inDay 86399, which is 1969-12-31 23:59:59.
  const std::int64_t days = FloorDiv(total, kSecondsPerDay);
  const std::int64_t inDay = total - days * kSecondsPerDay;
  LocalDateTime result;
  CivilFromDays(days, result.year, result.month, result.day);
  result.hour = static_cast<int>(inDay / 3600);
  result.minute = static_cast<int>(inDay / 60 % 60);
  result.second = static_cast<int>(inDay % 60);
  return result;
}

std::string LocalDateTime::ToIsoString() const {
  return PadDecimal(year, 4) + "-" + PadDecimal(month, 2) + "-" + PadDecimal(day, 2) + "T" +
         PadDecimal(hour, 2) + ":" + PadDecimal(minute, 2) + ":" + PadDecimal(second, 2);
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  LocalDateTime t;
  if (!ReadDigits(text, 0, 4, t.year) || !ReadDigits(text, 5, 2, t.month) ||
      !ReadDigits(text, 8, 2, t.day) || !ReadDigits(text, 11, 2, t.hour) ||
      !ReadDigits(text, 14, 2, t.minute) || !ReadDigits(text, 17, 2, t.second)) {
    return std::nullopt;
  }
  // Digits alone would let 2023-02-29 through.
  if (!t.IsValid()) return std::nullopt;
  return t;
}

}  // namespace engine
