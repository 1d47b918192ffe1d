#pragma once
// A flat picture in the world (the dock alert, for example): only its colour and alpha matter to
// the game; drawing it is the front-end's job.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};

  // Alpha is the fourth component (w: the build forces glm to x, y, z, w names only).
  float alpha() const { return color.w; }
  void SetAlpha(float a) { color.w = a; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
