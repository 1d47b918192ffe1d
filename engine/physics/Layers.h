#pragma once
// Named physics layers. A GameObject's layer is an index 0..31 (GameObject::layer); content refers
// to layers by name ("PlateLayer", "TrayLayer"). Names the engine reserves keep their fixed slots;
// any other name takes the next free slot from 8 up the first time it is asked for and keeps it for
// the rest of the process, so every scene of a run agrees on the mapping.

#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  static constexpr int kFirstUserLayer = 8;

  // The layer of `name`, assigning a free user slot to a name not seen before. An empty name, or a
  // new name when all user slots are taken, answers -1 (logged as an error in the second case).
  static int NameToLayer(std::string_view name);
  // The name of `layer`; empty for an unassigned or out-of-range index.
  static std::string LayerToName(int layer);
};

}  // namespace engine
