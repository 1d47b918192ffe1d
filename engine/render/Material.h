#pragma once
// A material as data: a name, a shader name and the shader properties the game sets (named floats
// such as "_DissolveLevel", named colours such as "_Color" and "_MainColor").
//
// Materials are shared through std::shared_ptr: a template and every object built from it point at
// the same one. Code that recolours an object must work on a copy (Material::Copy, or a renderer's
// materials()), never on the shared one. Every copy is counted so tests and benchmarks can check
// that repeated operations do not copy again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string name = {}, std::string shader = {});
  static std::shared_ptr<Material> Create(std::string name = {}, std::string shader = {});

  // A new material with the same shader and properties, named "<name> (copy)". Counted.
  static std::shared_ptr<Material> Copy(const Material& source);
  // Copies made since the start of the process or the last ResetCopyCount.
  static std::int64_t CopyCount();
  static void ResetCopyCount();

  std::string name;
  std::string shader;

  // A property of either kind with this name.
  bool HasProperty(std::string_view property) const;

  bool HasFloat(std::string_view property) const;
  // 0 when the material has no such float.
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);

  bool HasColor(std::string_view property) const;
  // Transparent black (all zero) when the material has no such colour.
  Color GetColor(std::string_view property) const;
  // The colour itself, or nullptr when the material has none by that name: one look where
  // HasColor and GetColor take two (the frame asks this of every renderer).
  const Color* FindColor(std::string_view property) const;
  void SetColor(std::string_view property, const Color& value);

  // The main colour, "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }

 private:
  Material(const Material&) = default;  // through Copy only, so every copy is counted
  Material& operator=(const Material&) = default;

  // A handful of properties per material: a flat list beats a map here.
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
