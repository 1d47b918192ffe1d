/*
 * Holds the vertex and fragment source that UiRenderer hands to its program. The vertex stage
 * places the quad and passes its shape data on; the fragment stage turns a distance into coverage
 * and multiplies the colour's alpha by it. The attribute locations 0 to 4 and the uniform names
 * uScreen and uAtlas must agree with UiRenderer::Init.
 */
#pragma once
// The interface pass's shaders (GLSL ES 3.00: OpenGL ES 3.0 and WebGL 2). One program draws every
// quad: glyphs from the signed-distance atlas and pictures as signed-distance shapes, the kind
// chosen per vertex, so the whole interface needs one draw call per clip rectangle.

namespace platform::gl::ui_shaders {

// Maps screen pixels to clip space with the origin at the bottom left: on a screen 1080 wide, x
// 540 gives 0 and x 1080 gives 1. Flat outputs are taken from a single vertex of each triangle, so
// all corners of a quad must carry the same params and style.
inline constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aParams;
layout(location = 3) in vec2 aStyle;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vLocal;
flat out vec4 vParams;
flat out vec2 vStyle;
out vec4 vColor;
void main() {
  vLocal = aLocal;
  vParams = aParams;
  vStyle = aStyle;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
in vec2 vLocal;
flat in vec4 vParams;
flat in vec2 vStyle;
in vec4 vColor;
out vec4 outColor;

float RoundBox(vec2 p, vec2 hb, float r) {
  vec2 q = abs(p) - hb + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Distance to a triangle pointing to +x in the box of half size `hb`.
float Triangle(vec2 p, vec2 hb) {
  vec2 a = vec2(-hb.x, -hb.y), b = vec2(hb.x, 0.0), c = vec2(-hb.x, hb.y);
  vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}

// A ring part of radius ra and half thickness rb, spanning `aperture` radians either side of +y.
float Arc(vec2 p, float aperture, float ra, float rb) {
  vec2 sc = vec2(sin(aperture), cos(aperture));
  p.x = abs(p.x);
  return ((sc.y * p.x > sc.x * p.y) ? length(p - sc * ra) : abs(length(p) - ra)) - rb;
}

// Distance to a five-pointed star of outer radius r and inner radius ri, a point up: folded
// into one tenth of the circle, where the outline is the segment from the tip to the notch.
float Star(vec2 p, float r, float ri) {
  const float kSector = 0.6283185;  // 2 pi / 10
  float a = atan(p.x, p.y);
  float sector = floor(a / kSector + 0.5);
  float local = a - sector * kSector;
  float odd = mod(abs(sector), 2.0);
  local = odd > 0.5 ? kSector - abs(local) : abs(local);
  vec2 q = length(p) * vec2(sin(local), cos(local));
  vec2 tip = vec2(0.0, r);
  vec2 notch = ri * vec2(sin(kSector), cos(kSector));
  vec2 e = notch - tip;
  vec2 w = q - tip;
  vec2 closest = tip + e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  float s = sign(e.x * w.y - e.y * w.x);
  return length(q - closest) * s;
}

void main() {
  int kind = int(vStyle.x + 0.5);
  float alpha;
  if (kind == 0) {
    float v = texture(uAtlas, vLocal).r;
    float w = max(fwidth(v) * 0.7, 0.002);
    alpha = smoothstep(vParams.x - w, vParams.x + w, v);
  } else {
    float d;
    if (kind == 1) {
      d = RoundBox(vLocal, vParams.xy, vParams.z);
      if (vParams.w > 0.0) d = abs(d + vParams.w * 0.5) - vParams.w * 0.5;
    } else if (kind == 2) {
      d = Triangle(vLocal, max(vParams.xy - vParams.z, vec2(0.001))) - vParams.z;
    } else if (kind == 3) {
      d = Arc(vLocal, vParams.z, vParams.x, vParams.y);
    } else {
      d = Star(vLocal, vParams.x - vParams.z, vParams.y - vParams.z) - vParams.z;
    }
    float aa = max(fwidth(d) * 0.5, 0.001) + vStyle.y;
    alpha = 1.0 - smoothstep(-aa, aa, d);
  }
  outColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace platform::gl::ui_shaders
