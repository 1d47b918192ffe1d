#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// Rotations are quaternions; Euler angles are in degrees, applied in the order z, x, y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  const std::shared_ptr<bool>& lifeToken() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  int GetSiblingIndex() const;
  // Moves this transform under `newParent` (nullptr: to the scene root). With worldPositionStays
  // the world position, rotation and scale are kept; otherwise the local values are.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* other) const;

  // Local values.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Moved();
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    Moved();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Moved();
  }
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees);

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;

  glm::vec3 up() const;
  glm::vec3 forward() const;
  glm::vec3 right() const;

 private:
  friend class Scene;
  void DetachFromParent();
  // The world matrix no longer holds for this transform and everything under it. A transform whose
  // matrix is kept has its parents' kept too, so one already out of date has its children out of
  // date as well: the walk stops there, and a frame that moves many plates pays once for each.
  void Moved() {
    if (worldKept_) MovedWithChildren();
  }
  void MovedWithChildren();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // localToWorldMatrix, kept from when it was last asked for until something above moves: the
  // frame asks for the world place of every plate several times, its parents' each time.
  mutable glm::mat4 world_{1.0f};
  mutable bool worldKept_ = false;
};

// Quaternion from Euler angles in degrees (z, then x, then y), and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

// World axes: y is up, z is forward, x is right.
inline constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};

}  // namespace engine
