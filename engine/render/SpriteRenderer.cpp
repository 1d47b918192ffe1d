/*
 * Lists the sprite in its scene's RenderSystem for as long as it is enabled.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void SpriteRenderer::OnEnable() { scene().GetSystem<RenderSystem>().Add(this); }
void SpriteRenderer::OnDisable() { scene().GetSystem<RenderSystem>().Remove(this); }

}  // namespace engine
