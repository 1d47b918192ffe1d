#pragma once
// One tray of a baked level.

#include <cstdint>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/storage/Json.h"

namespace game {

struct TrayData {
  std::int32_t idx = 0;      // written back by the snapshot; loading ignores it
  glm::vec3 position{0.0f};  // local position inside the board container
  bool isMystery = false;    // starts closed as a mystery tray

  static constexpr auto kFields = std::make_tuple(engine::Field("idx", &TrayData::idx),
                                                  engine::Field("position", &TrayData::position),
                                                  engine::Field("isMystery", &TrayData::isMystery));
  bool operator==(const TrayData&) const = default;
};

}  // namespace game
