/*
 * Gives a renderer its own material copies on demand. The slots share ownership, while
 * ownInstances_ holds bare addresses used only to recognise copies made here. Instantiate adds to
 * that list, and both setters prune it after changing the slots, so each address in it belongs to
 * a material still held by a slot.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  slots_ = std::move(materials);
  // Instances handed back in the new list stay recognised, so the next materials() does not copy
  // them again.
  ForgetReplacedInstances();
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
  if (slots_.empty()) {
    slots_.push_back(std::move(material));
  } else {
    slots_.front() = std::move(material);
  }
  ForgetReplacedInstances();
}

const std::vector<Renderer::MaterialPtr>& Renderer::materials() {
  // Slots are treated one by one: a shared material used in two slots yields two separate copies.
  for (std::size_t i = 0; i < slots_.size(); ++i) Instantiate(i);
  return slots_;
}

Renderer::MaterialPtr Renderer::material() {
  if (slots_.empty()) return nullptr;
  return Instantiate(0);
}

bool Renderer::IsOwnInstance(int slot) const {
  if (slot < 0 || slot >= materialCount()) return false;
  Material* m = slots_[static_cast<std::size_t>(slot)].get();
  return m && std::find(ownInstances_.begin(), ownInstances_.end(), m) != ownInstances_.end();
}

Renderer::MaterialPtr& Renderer::Instantiate(std::size_t slot) {
  MaterialPtr& m = slots_[slot];
  if (m && !IsOwnInstance(static_cast<int>(slot))) {
    // Only this slot moves to the copy; other holders of the shared material keep the original.
    m = Material::Copy(*m);
    ownInstances_.push_back(m.get());
  }
  return m;
}

// An instance dropped from every slot may be freed and its address reused by an unrelated
// material, which must not then pass for this renderer's own.
void Renderer::ForgetReplacedInstances() {
  ownInstances_.erase(std::remove_if(ownInstances_.begin(), ownInstances_.end(),
                                     [&](Material* m) {
                                       return std::none_of(
                                           slots_.begin(), slots_.end(),
                                           [&](const MaterialPtr& s) { return s.get() == m; });
                                     }),
                      ownInstances_.end());
}

}  // namespace engine
