#pragma once
// A renderer that draws a named mesh; the front-end looks the mesh up by name.

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  std::string mesh;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
