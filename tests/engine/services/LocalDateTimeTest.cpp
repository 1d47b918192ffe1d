/*
 * Checks calendar arithmetic, validity and ISO text of a local date and time, then the two clocks
 * that supply such values. Hand-picked cases cover the ends of months and years, and a walk over
 * two centuries compares the arithmetic with a simple day counter. The fixed clock is checked for
 * exact values, the system clock only for plausible ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/FixedLocalClock.h"
#include "engine/services/LocalDateTime.h"
#include "engine/services/SystemLocalClock.h"

using namespace engine;

TEST(LocalDateTimeTest, PlusHoursCarriesAcrossCalendarEnds) {
  struct Case {
    LocalDateTime from;
    long long hours;
    LocalDateTime expected;
  };
  // Fields run year, month, day, hour, minute, second. In the fourth row, 37 hours from 31 January
  // 20:00 is one day to 1 February 20:00, then 13 hours to 2 February 09:00.
  const std::vector<Case> cases = {
      {{2024, 5, 14, 14, 10, 0}, 4, {2024, 5, 14, 18, 10, 0}},     // keeps the minute
      {{2024, 5, 14, 21, 30, 15}, 13, {2024, 5, 15, 10, 30, 15}},  // next day
      {{2024, 4, 30, 23, 0, 0}, 1, {2024, 5, 1, 0, 0, 0}},         // 30-day month
      {{2024, 1, 31, 20, 0, 0}, 37, {2024, 2, 2, 9, 0, 0}},        // 31-day month, over a day
      {{2023, 12, 31, 23, 30, 0}, 1, {2024, 1, 1, 0, 30, 0}},      // year end
      {{2024, 2, 28, 23, 0, 0}, 1, {2024, 2, 29, 0, 0, 0}},        // leap year
      {{2023, 2, 28, 12, 0, 0}, 24, {2023, 3, 1, 12, 0, 0}},       // common year
      {{2100, 2, 28, 12, 0, 0}, 24, {2100, 3, 1, 12, 0, 0}},       // century: not leap
      {{2000, 2, 28, 12, 0, 0}, 24, {2000, 2, 29, 12, 0, 0}},      // 400th year: leap
      {{2024, 3, 1, 0, 10, 0}, -1, {2024, 2, 29, 23, 10, 0}},      // backwards into a leap day
      {{2024, 1, 1, 0, 0, 0}, -1, {2023, 12, 31, 23, 0, 0}},       // backwards over a year end
      {{2024, 1, 1, 0, 0, 0}, 24 * 366, {2025, 1, 1, 0, 0, 0}},    // a whole leap year
      {{2024, 6, 1, 5, 6, 7}, 0, {2024, 6, 1, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.ToIsoString() + " + " + std::to_string(c.hours) + "h");
    EXPECT_EQ(c.from.PlusHours(c.hours), c.expected) << c.from.PlusHours(c.hours).ToIsoString();
    // Going back by the same hours must return the start, so each row tests carrying in both
    // directions.
    EXPECT_EQ(c.expected.PlusHours(-c.hours), c.from);
  }
}

TEST(LocalDateTimeTest, DayStepsAgreeWithCountingDaysOfEachMonth) {
  // An independent oracle: walk day by day with DaysInMonth over leap, century and 400th years.
  const LocalDateTime start{1899, 12, 30, 7, 45, 0};
  LocalDateTime walked = start;
  // 73,200 steps from 30 December 1899 end on 30 May 2100. That passes February of 1900 and 2100,
  // which have no leap day, and of 2000, which has one.
  for (int i = 1; i <= 200 * 366; ++i) {
    // The day is raised first and then carried into the month and year. The time of day stays at
    // 07:45 because each step is a whole 24 hours.
    if (++walked.day > LocalDateTime::DaysInMonth(walked.year, walked.month)) {
      walked.day = 1;
      if (++walked.month > 12) {
        walked.month = 1;
        ++walked.year;
      }
    }
    // Computed afresh from the start as one jump of i days, so the jump grows with each pass.
    LocalDateTime computed = start.PlusHours(24LL * i);
    if (computed != walked) {
      ADD_FAILURE() << "day " << i << ": " << computed.ToIsoString()
                    << " != " << walked.ToIsoString();
      // Once the two differ, later days would most likely differ too, so the first mismatch is
      // reported and the rest are skipped.
      break;
    }
  }
  // Guards the length of the walk: a shorter loop could end before the 2100 century case and still
  // find no mismatch.
  EXPECT_EQ(walked.year, 2100);
}

TEST(LocalDateTimeTest, PlusSecondsCarriesThroughEveryField) {
  EXPECT_EQ((LocalDateTime{2023, 12, 31, 23, 59, 59}.PlusSeconds(1)),
            (LocalDateTime{2024, 1, 1, 0, 0, 0}));
  EXPECT_EQ((LocalDateTime{2024, 1, 1, 0, 0, 0}.PlusSeconds(-1)),
            (LocalDateTime{2023, 12, 31, 23, 59, 59}));
  // The first 30 seconds back reach midnight, and the other 31 lead to 23:59:29 on the day before.
  EXPECT_EQ((LocalDateTime{2024, 2, 29, 0, 0, 30}.PlusSeconds(-61)),
            (LocalDateTime{2024, 2, 28, 23, 59, 29}));
}

TEST(LocalDateTimeTest, ValidityAndIsoText) {
  struct Case {
    LocalDateTime t;
    bool valid;
  };
  const std::vector<Case> cases = {
      {{2024, 2, 29, 0, 0, 0}, true},  {{2023, 2, 29, 0, 0, 0}, false},
      {{2100, 2, 29, 0, 0, 0}, false}, {{2024, 4, 31, 0, 0, 0}, false},
      {{2024, 13, 1, 0, 0, 0}, false}, {{2024, 0, 1, 0, 0, 0}, false},
      {{2024, 1, 0, 0, 0, 0}, false},  {{2024, 1, 1, 24, 0, 0}, false},
      {{2024, 1, 1, 0, 60, 0}, false}, {{2024, 1, 1, 0, 0, 60}, false},
      {{2024, 1, 1, -1, 0, 0}, false}, {{9999, 12, 31, 23, 59, 59}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.t.IsValid(), c.valid) << c.t.ToIsoString();
    // Parsing accepts a text exactly when its fields form a real moment. ToIsoString must
    // therefore also print invalid values, such as hour 24, for the parser to refuse.
    EXPECT_EQ(LocalDateTime::ParseIso(c.t.ToIsoString()).has_value(), c.valid) << c.t.ToIsoString();
  }
  EXPECT_EQ((LocalDateTime{2024, 3, 5, 8, 7, 6}.ToIsoString()), "2024-03-05T08:07:06");
  EXPECT_EQ(LocalDateTime::ParseIso("2024-03-05T08:07:06"), (LocalDateTime{2024, 3, 5, 8, 7, 6}));
  // The form is fixed: a space for the T, a month without its leading zero, a zone suffix and a
  // non-digit are each refused.
  for (const char* bad : {"", "2024-03-05 08:07:06", "2024-3-05T08:07:06", "2024-03-05T08:07:06Z",
                          "2024-03-05T08:07:0x"}) {
    EXPECT_FALSE(LocalDateTime::ParseIso(bad)) << bad;
  }
}

TEST(LocalDateTimeTest, FixedClockMovesOnlyWhenTold) {
  FixedLocalClock clock;
  EXPECT_EQ(clock.Now(), FixedLocalClock::kDefaultStart);
  clock.Set({2024, 12, 31, 21, 30, 0});
  // NowPlusHours only computes; the next line shows that the clock itself has not moved.
  EXPECT_EQ(clock.NowPlusHours(13), (LocalDateTime{2025, 1, 1, 10, 30, 0}));
  EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 12, 31, 21, 30, 0}));
  clock.AdvanceHours(3);
  clock.AdvanceSeconds(90);
  // 21:30 plus 3 hours is 00:30 on the next day, and 90 seconds more make 00:31:30.
  EXPECT_EQ(clock.Now(), (LocalDateTime{2025, 1, 1, 0, 31, 30}));
}

TEST(LocalDateTimeTest, SystemClockGivesAValidPresentDate) {
  // Reads the machine's real clock, so no exact value can be expected, only a valid date and a
  // lower bound on the year.
  LocalDateTime now = SystemLocalClock().Now();
  EXPECT_TRUE(now.IsValid()) << now.ToIsoString();
  EXPECT_GE(now.year, 2024);
}
