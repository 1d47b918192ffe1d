#include "engine/services/SystemLocalClock.h"

#include <ctime>

namespace engine {

LocalDateTime SystemLocalClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm fields{};
  localtime_r(&now, &fields);  // the thread-safe form; std::localtime shares one buffer
  LocalDateTime t;
  t.year = fields.tm_year + 1900;
  t.month = fields.tm_mon + 1;
  t.day = fields.tm_mday;
  t.hour = fields.tm_hour;
  t.minute = fields.tm_min;
  // A leap second reads as the last ordinary one so the value stays valid.
  t.second = fields.tm_sec > 59 ? 59 : fields.tm_sec;
  return t;
}

}  // namespace engine
