#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

namespace engine {

float Canvas::scaleFactor() const {
  // A reference side of zero would divide by zero; such a side simply does not take part.
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const bool hasW = referenceResolution.x > 0.0f;
  const bool hasH = referenceResolution.y > 0.0f;
  if (!hasW && !hasH) return 1.0f;
  const float logW = hasW ? std::log2(w / referenceResolution.x) : 0.0f;
  const float logH = hasH ? std::log2(h / referenceResolution.y) : 0.0f;
  if (!hasW) return std::exp2(logH);
  if (!hasH) return std::exp2(logW);
  return std::exp2(logW + (logH - logW) * m);
}

glm::vec2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

}  // namespace engine
