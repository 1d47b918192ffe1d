/*
 * Answers questions about an object by walking the Transform tree: up through the ancestors for
 * the active and destroying states, down through the children for a path. Nothing is cached, so a
 * flag changed on an ancestor counts at the next call. Changes are handed to the Scene, which runs
 * the hooks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject()->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag flips, so the scene can compare before and after: under a hidden parent
  // both are false and no hook runs.
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  scene_.ActivationChanged(this, wasActive);
}

bool GameObject::isDestroying() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (t->gameObject()->destroyRequested_) return true;
  }
  return false;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before the scene is told, since OnComponentAdded reads gameObject_ and may run Awake at
  // once.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  scene_.OnComponentAdded(raw);
}

Transform* GameObject::FindChild(const std::string& path) const {
  const Transform* current = &transform_;
  // Each part of "a/b/c" in turn: "a//b" has an empty part (which no child is named), a trailing
  // "/" adds none.
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    const Transform* found = nullptr;
    for (Transform* child : current->children()) {
      if (child->gameObject()->name == part) {
        found = child;
        break;
      }
    }
    if (!found) return nullptr;
    current = found;
  }
  return const_cast<Transform*>(current);
}

}  // namespace engine
