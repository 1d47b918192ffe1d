#pragma once
// The GLSL ES 3.00 sources of the 3D pass, the same on the desktop and in the browser.
//
// Attribute locations are fixed here so the vertex layouts in Renderer.cpp and the shaders agree
// without asking the driver.

namespace platform::gl::shaders {

// Lit meshes, instanced: per vertex position, normal, slot; per instance the model matrix rows,
// the colours of slot 0 and slot 1, "_MainColor" and (dissolve level, look, depth bias, -).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Soft contact shadows: per instance centre, half size, corner radius, strength.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Camera-facing quads: particles and world sprites, per instance position, size, colour, shape.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
// Trails: a ribbon of coloured vertices built on the CPU.
extern const char* const kTrailVertex;
extern const char* const kTrailFragment;
// The backdrop behind the board: a full-screen triangle with a soft gradient.
extern const char* const kBackdropVertex;
extern const char* const kBackdropFragment;

}  // namespace platform::gl::shaders
