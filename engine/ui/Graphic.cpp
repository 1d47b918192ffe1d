/*
 * Registers a graphic with its scene's UISystem while enabled, so hit tests see it, and looks up
 * its RectTransform on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return gameObject()->GetComponent<RectTransform>();
}

void Graphic::OnEnable() { scene().GetSystem<UISystem>().Add(this); }
void Graphic::OnDisable() { scene().GetSystem<UISystem>().Remove(this); }

}  // namespace engine
