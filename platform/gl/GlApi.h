#pragma once
// The one place that includes the OpenGL ES 3.0 headers. The desktop links Mesa's GLESv2; the web
// build gets the same entry points from emscripten, which maps them onto WebGL 2. Everything under
// platform/gl/ includes this header instead of a GL header of its own, so the two builds see the
// same API and a call that WebGL 2 lacks shows up in both.

#include <GLES3/gl3.h>

namespace platform::gl {

// A short name for a glGetError code ("GL_INVALID_OPERATION"), or "unknown GL error".
const char* GlErrorName(GLenum error);

}  // namespace platform::gl
