#pragma once
// The streak behind a moving object, as data: colours along its length and the points it has left
// behind. The scene's RenderSystem calls Sample at the end of every frame for each shown trail; a
// point is added when the object has moved at least minVertexDistance since the last one, and
// points older than `time` seconds fade out. A hidden trail is not sampled.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  struct Point {
    glm::vec3 position{0.0f};
    double time = 0.0;
  };

  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};  // at the object
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};    // at the oldest point
  float time = 0.5f;
  float minVertexDistance = 0.1f;
  bool emitting = true;

  // Records the object's world position at `now` (seconds of the scene's game time).
  // Does nothing while the component is disabled, the object hidden, or emitting is off.
  void Sample(double now);
  // Forgets every point, so the streak restarts from where the object is.
  void Clear() { points_.clear(); }
  const std::vector<Point>& points() const { return points_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Point> points_;
};

}  // namespace engine
