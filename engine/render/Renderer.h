#pragma once
// Something drawn with materials, one per slot (a plate's mesh has two).
//
// Shared materials are what the slots point at; they may be shared with a template and other
// objects and are never changed through the renderer. materials() gives this renderer its own
// instances: on the first call after the slots were set, each slot whose material is not already
// an instance this renderer made is replaced by a copy (counted by Material::CopyCount), and later
// calls return the same instances until the slots are set again.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  using MaterialPtr = std::shared_ptr<Material>;

  const std::vector<MaterialPtr>& sharedMaterials() const { return slots_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  // Slot 0; empty when the renderer has no slot.
  MaterialPtr sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front(); }
  // Sets slot 0, adding it when there is none; other slots stay.
  void SetSharedMaterial(MaterialPtr material);

  // This renderer's own instances of every slot (empty slots stay empty).
  const std::vector<MaterialPtr>& materials();
  // This renderer's own instance of slot 0 only; empty when the slot is.
  MaterialPtr material();

  int materialCount() const { return static_cast<int>(slots_.size()); }
  // Whether the slot's material is an instance made by this renderer.
  bool IsOwnInstance(int slot) const;

 private:
  MaterialPtr& Instantiate(std::size_t slot);
  void ForgetReplacedInstances();

  std::vector<MaterialPtr> slots_;
  std::vector<Material*> ownInstances_;  // copies this renderer made that are still in a slot
};

}  // namespace engine
