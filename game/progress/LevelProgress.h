#pragma once
// The result of one level, kept by position in the progress record.

#include <cstdint>
#include <tuple>

#include "engine/storage/Json.h"

namespace game {

struct LevelProgress {
  std::int64_t score = 0;

  static constexpr auto kFields = std::make_tuple(engine::Field("score", &LevelProgress::score));
  bool operator==(const LevelProgress&) const = default;
};

}  // namespace game
