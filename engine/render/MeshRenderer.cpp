/*
 * Lists the renderer in its scene's RenderSystem for as long as it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::OnEnable() { scene().GetSystem<RenderSystem>().Add(this); }
void MeshRenderer::OnDisable() { scene().GetSystem<RenderSystem>().Remove(this); }

}  // namespace engine
