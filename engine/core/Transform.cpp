/*
 * Keeps local values per transform and answers world-space questions by combining them with those
 * of the chain of parents. Positions go through matrices kept per transform, while rotation and
 * scale are multiplied up the chain on each call. Setters store local values, converting world
 * input through the parent first, and then call Moved(), which marks the kept matrices here and
 * below as out of date. A write to a local value without Moved() would leave stale matrices
 * behind.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

// Reads x from its sine in the matrix, then y and z from entries that share the factor cos x.
// Negative angles gain 360, so -30 comes back as 330.
glm::vec3 QuatToEuler(const glm::quat& q) {
  // Inverse of y * x * z.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 degrees cos x vanishes and y and z turn about the same axis, so z is set
    // to 0 and y takes both: (90, 50, 20) comes back as (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0.0f) deg[i] += 360.0f;
  }
  return deg;
}

const std::shared_ptr<bool>& Transform::lifeToken() const { return gameObject_->lifeToken(); }

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Counts a transform as its own child, which is how SetParent also refuses to put one under
// itself. A null `other` gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

void Transform::MovedWithChildren() {
  worldKept_ = false;
  for (Transform* child : children_) child->Moved();
}

void Transform::DetachFromParent() {
  Moved();
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  bool wasActive = gameObject_->activeInHierarchy();
  // World values must be read before the parent changes, since they are computed through parent_.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  Moved();
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
      glm::vec3 ps = parent_->lossyScale();
      // Scales divide per axis: 3 in the world under a parent of 2 becomes 1.5. A parent axis of 0
      // gives 0 instead of dividing by it.
      localScale_ =
          glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                    ps.z != 0 ? worldScale.z / ps.z : 0.0f);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
    Moved();
  }
  gameObject_->scene().ActivationChanged(gameObject_, wasActive);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(EulerToQuat(degrees));
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  m = glm::scale(m, localScale_);
  return m;
}

glm::mat4 Transform::localToWorldMatrix() const {
  // Asking the parent first keeps its matrix too, the condition Moved() relies on to stop its walk
  // early.
  if (!worldKept_) {
    world_ = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
    worldKept_ = true;
  }
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

glm::vec3 Transform::up() const { return rotation() * kWorldUp; }
glm::vec3 Transform::forward() const { return rotation() * kWorldForward; }
glm::vec3 Transform::right() const { return rotation() * kWorldRight; }

}  // namespace engine
