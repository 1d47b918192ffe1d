/*
 * Maps layer names to slots in one table shared by the whole process, with a few reserved and
 * others handed out on demand.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[Layers::kDefault] = "Default";
    n[Layers::kIgnoreRaycast] = "Ignore Raycast";
    n[Layers::kUI] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

// The whole table is searched before a slot is taken, so a name never gets two.
int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  // Unnamed slots below 8 are not handed out: the first new name gets 8, the 24th gets 31 and the
  // next fails.
  for (int i = kFirstUserLayer; i < kCount; ++i) {
    auto& slot = names[static_cast<std::size_t>(i)];
    if (slot.empty()) {
      slot = std::string(name);
      return i;
    }
  }
  Log::Error("Physics: no free layer for \"" + std::string(name) + "\"");
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

}  // namespace engine
