#pragma once
// A renderer that draws a named mesh; the front-end looks the mesh up by name.

#include <cstdint>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  std::string mesh;

  // The drawing side's own note of what `mesh` named when it last looked it up, so a frame
  // compares a name instead of hashing it for every renderer. `table` says whose numbering
  // `index` is in (0: looked up by nobody yet); nothing in the game reads or sets it.
  struct MeshLookup {
    std::uint64_t table = 0;
    std::string name;
    int index = -1;
  };
  mutable MeshLookup meshLookup;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
