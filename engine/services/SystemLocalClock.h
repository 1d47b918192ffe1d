#pragma once
// The machine's clock in the machine's time zone.

#include "engine/services/LocalClock.h"

namespace engine {

class SystemLocalClock : public LocalClock {
 public:
  LocalDateTime Now() const override;
};

}  // namespace engine
