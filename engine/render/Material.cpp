/*
 * Stores shader properties as two flat lists of name and value pairs, one for floats and one for
 * colours, both searched by one helper. Setters overwrite an existing entry or append a new one,
 * so a name occurs once per list. Copies add to a process-wide count.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {

std::int64_t gCopyCount = 0;

// List is deduced as const or not, so setters get a writable iterator and const getters a
// read-only one from the same search.
template <class List>
auto FindProperty(List& list, std::string_view property) {
  return std::find_if(list.begin(), list.end(),
                      [&](const auto& entry) { return entry.first == property; });
}

}  // namespace

Material::Material(std::string name, std::string shader)
    : name(std::move(name)), shader(std::move(shader)) {}

std::shared_ptr<Material> Material::Create(std::string name, std::string shader) {
  return std::make_shared<Material>(std::move(name), std::move(shader));
}

std::shared_ptr<Material> Material::Copy(const Material& source) {
  // Uses new because std::make_shared cannot reach the private copy constructor.
  std::shared_ptr<Material> copy(new Material(source));
  copy->name = source.name + " (copy)";
  ++gCopyCount;
  return copy;
}

std::int64_t Material::CopyCount() { return gCopyCount; }
void Material::ResetCopyCount() { gCopyCount = 0; }

bool Material::HasProperty(std::string_view property) const {
  return HasFloat(property) || HasColor(property);
}

bool Material::HasFloat(std::string_view property) const {
  return FindProperty(floats_, property) != floats_.end();
}

float Material::GetFloat(std::string_view property) const {
  auto it = FindProperty(floats_, property);
  return it != floats_.end() ? it->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = FindProperty(floats_, property);
  if (it != floats_.end()) {
    it->second = value;
  } else {
    floats_.emplace_back(std::string(property), value);
  }
}

bool Material::HasColor(std::string_view property) const {
  return FindProperty(colors_, property) != colors_.end();
}

Color Material::GetColor(std::string_view property) const {
  auto it = FindProperty(colors_, property);
  return it != colors_.end() ? it->second : Color(0.0f);
}

// The pointer leads into colors_, so it must not be kept across a SetColor that adds a name: the
// vector may reallocate.
const Color* Material::FindColor(std::string_view property) const {
  auto it = FindProperty(colors_, property);
  return it != colors_.end() ? &it->second : nullptr;
}

void Material::SetColor(std::string_view property, const Color& value) {
  auto it = FindProperty(colors_, property);
  if (it != colors_.end()) {
    it->second = value;
  } else {
    // The name is copied into the list, so the caller's string need not outlive the call.
    colors_.emplace_back(std::string(property), value);
  }
}

}  // namespace engine
