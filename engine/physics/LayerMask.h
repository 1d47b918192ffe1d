#pragma once
// Bit masks of layers for physics queries: bit n selects layer n.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/physics/Layers.h"

namespace engine {

class LayerMask {
 public:
  static constexpr std::uint32_t kNothing = 0u;
  static constexpr std::uint32_t kEverything = ~0u;
  // What a query looks at when no mask is given: every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << Layers::kIgnoreRaycast);

  // The mask of one layer index; an index outside 0..31 (such as -1 for an unknown name) gives an
  // empty mask rather than an undefined shift.
  static constexpr std::uint32_t Of(int layer) {
    return layer >= 0 && layer < Layers::kCount ? (1u << layer) : kNothing;
  }
  // The mask of the named layers (names are assigned on first use, as Layers::NameToLayer does).
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = kNothing;
    for (auto name : names) mask |= Of(Layers::NameToLayer(name));
    return mask;
  }
  static constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
};

}  // namespace engine
