#pragma once
// A wall-clock date and time as the device shows it: no time zone, no daylight-saving shift.
// Arithmetic is pure calendar arithmetic on these fields (proleptic Gregorian calendar), so a
// reminder "in 4 hours" from 14:10 reads 18:10 whatever the zone of the machine running it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
  int year = 1970;
  int month = 1;   // 1–12
  int day = 1;     // 1–DaysInMonth(year, month)
  int hour = 0;    // 0–23
  int minute = 0;  // 0–59
  int second = 0;  // 0–59

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;

  // Every field in its range, the day existing in its month; years 1–9999.
  bool IsValid() const;

  // This moment moved by a signed number of hours or seconds, carried across day, month and year
  // ends. Expects a valid value; the result is valid.
  LocalDateTime PlusHours(std::int64_t hours) const;
  LocalDateTime PlusSeconds(std::int64_t seconds) const;

  // "YYYY-MM-DDTHH:MM:SS".
  std::string ToIsoString() const;
  // Exactly the form above and a valid value, or nullopt.
  static std::optional<LocalDateTime> ParseIso(std::string_view text);

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
};

}  // namespace engine
