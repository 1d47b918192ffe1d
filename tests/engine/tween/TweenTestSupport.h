#pragma once
// Shared set-up for the tween tests: a real scene stepped at 60 frames a second.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

constexpr double kFrame = 1.0 / 60.0;

class TweenScene : public ::testing::Test {
 protected:
  engine::Transform* NewTransform(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
    engine::GameObject* object = scene.CreateGameObject(name);
    object->transform().SetLocalPosition(position);
    return &object->transform();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Step(kFrame);
  }
  // A callback that records `label` in `events`.
  std::function<void()> Record(std::string label) {
    return [this, label] { events.push_back(label); };
  }
  // A callback that records `label@frame`.
  std::function<void()> RecordFrame(std::string label) {
    return
        [this, label] { events.push_back(label + "@" + std::to_string(scene.clock().frameCount)); };
  }

  engine::Scene scene;
  std::vector<std::string> events;
};

// Angle in degrees between two rotations (0 when they are the same rotation, whatever the sign).
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
  float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

}  // namespace tweentest
