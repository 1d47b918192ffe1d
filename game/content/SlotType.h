#pragma once
// Label of one place on a target; set on the target's template, nothing branches on it.

#include <cstdint>

namespace game {

enum class SlotType : std::int32_t { Slot1 = 0, Slot2 = 1, Slot3 = 2 };

}  // namespace game
