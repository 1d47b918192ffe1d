/*
 * Holds the GLSL text of five vertex and fragment pairs, which run on the GPU and have no C++
 * logic around them. In each pair the vertex stage's outputs are matched by name and type to the
 * fragment stage's inputs, so a renamed or retyped one must change in both strings. Four pairs
 * take world-space geometry to clip space through uViewProjection, while the backdrop makes its
 * own corners. Mesh and backdrop write alpha 1, shadows write plain colour with alpha, and
 * billboards and trails write colour already multiplied by alpha, so each group needs its own
 * blending.
 */
#include "platform/gl/Shaders.h"

namespace platform::gl::shaders {

// Each row's w holds the translation, so a dot product with (position, 1) moves the point, while
// the normal uses only xyz and ignores it. Slot 0 takes aColor0; slots 1 and 2 both take aColor1,
// and slot 2 also raises vMark, which the fragment stage whitens. The bias is multiplied by w
// because the perspective divide follows: depth then shifts by exactly aParams.z at any distance.
// vLocal stays untransformed so the dissolve pattern sticks to a moving piece.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSlot;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aColor0;
layout(location = 7) in vec4 aColor1;
layout(location = 8) in vec4 aMainColor;
layout(location = 9) in vec4 aParams;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColor;
out vec4 vMainColor;
out vec4 vParams;
out float vMark;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
  vNormal = vec3(dot(aRow0.xyz, aNormal), dot(aRow1.xyz, aNormal), dot(aRow2.xyz, aNormal));
  vLocal = aPosition;
  vMark = aSlot > 1.5 ? 1.0 : 0.0;
  vColor = aSlot < 0.5 ? aColor0 : aColor1;
  vMainColor = aMainColor;
  vParams = aParams;
  gl_Position = uViewProjection * vec4(world, 1.0);
  // Pieces lying at exactly the same depth (plates side by side on a rack) are ordered by the
  // order they were shown, instead of fighting pixel by pixel.
  gl_Position.z -= aParams.z * gl_Position.w;
}
)";

// Noise blends hashed lattice corners and stays within 0 to 1, so level 0 covers nothing and level
// 1 covers everything. At level 0.4, a point with noise 0.3 is still covered and one with 0.5 is
// revealed or discarded; the seam glows within 0.07 of the level. In Dimmed, alpha 0.85 gives g =
// 0.5, halfway to gray. The key light is wrapped: it reaches zero only where the normal's dot with
// the light is -0.3, which softens the terminator.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uViewDirection;   // towards the camera
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColor;
in vec4 vMainColor;
in vec4 vParams;
in float vMark;
out vec4 outColor;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x),
                 mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                 mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

// An opaque surface whose alpha is below 1 is a dimmed one (a covered layer): its colour washes
// to a neutral gray, completely at alpha 0.7 and below.
vec3 Dimmed(vec4 c) {
  float g = clamp((1.0 - c.a) / 0.3, 0.0, 1.0);
  vec3 original = c.rgb + 0.3 * g;
  float luma = dot(original, vec3(0.3, 0.59, 0.11));
  return mix(c.rgb, vec3(0.40 + 0.30 * luma), g);
}

void main() {
  vec3 base = Dimmed(vColor);
  float look = vParams.y;  // 0 plain, 1 dissolve revealing "_MainColor", 2 dissolve cut away
  float glow = 0.0;
  if (look > 0.5) {
    float level = vParams.x;
    float n = 0.65 * Noise(vLocal * 9.0) + 0.35 * Noise(vLocal * 23.0);
    if (n < level) {
      // Still covered: the mystery look.
      base = look < 1.5 ? vColor.rgb * vec3(0.46, 0.41, 0.68) : vColor.rgb;
    } else {
      if (look > 1.5) discard;
      base = Dimmed(vMainColor);
    }
    // A bright seam where the cover is burning away, only while it moves.
    if (level > 0.0 && level < 1.0) glow = 1.0 - smoothstep(0.0, 0.07, abs(n - level));
  }
  if (vMark > 0.5) base = mix(base, vec3(1.0), 0.88);

  vec3 n = normalize(vNormal);
  float key = max((dot(n, uLightDirection) + 0.3) / 1.3, 0.0);
  vec3 sky = vec3(0.60, 0.60, 0.64);
  vec3 ground = vec3(0.36, 0.34, 0.38);
  vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5);
  vec3 lit = base * (ambient + vec3(0.47, 0.46, 0.44) * key);
  vec3 h = normalize(uLightDirection + uViewDirection);
  float spec = pow(max(dot(n, h), 0.0), 40.0) * 0.22;
  float rim = pow(1.0 - max(dot(n, uViewDirection), 0.0), 3.0) * 0.10;
  vec3 color = lit + vec3(spec + rim) + glow * vec3(1.0, 0.86, 0.55);
  outColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

// The quad lies flat at the centre's height and is widened by the blur, or the soft edge would be
// cut off. With half size 1 by 2 and blur 0.25, corner (1, 1) lands at (1.25, 2.25) from the
// centre. vPoint stays in world units, so the fragment stage can compare it with the shape
// directly.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // xyz, strength
layout(location = 2) in vec4 aShape;   // half size x, z, corner radius, blur
uniform mat4 uViewProjection;
out vec2 vPoint;
out vec4 vShape;
out float vStrength;
void main() {
  vec2 extent = aShape.xy + vec2(aShape.w);
  vPoint = aCorner * extent;
  vShape = aShape;
  vStrength = aCentre.w;
  vec3 world = aCentre.xyz + vec3(vPoint.x, 0.0, vPoint.y);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// d is the signed distance to a rounded rectangle, negative inside. Alpha is the full strength at
// one blur width inside the edge, half on it and zero one blur width outside. The blur must be
// above zero, since smoothstep is undefined when its two edges are equal.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vPoint;
in vec4 vShape;
in float vStrength;
out vec4 outColor;
void main() {
  vec2 q = abs(vPoint) - vShape.xy + vec2(vShape.z);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  float a = vStrength * (1.0 - smoothstep(-vShape.w, vShape.w, d));
  outColor = vec4(0.10, 0.08, 0.16, a);
}
)";

// The corner is offset along the camera's own axes, so the quad faces the view however the camera
// turns. Size is a half extent for corners at -1 and 1: size 0.5 gives a quad one unit wide.
const char* const kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // xyz, size
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;  // 0 soft dot, 1 alert badge
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out float vShape;
void main() {
  vUv = aCorner;
  vColor = aColor;
  vShape = aShape;
  vec3 world = aCentre.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentre.w;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kBillboardFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vShape;
out vec4 outColor;
float Box(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  float r = length(vUv);
  if (vShape < 0.5) {
    // A soft round puff with a brighter core.
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * vColor.a;
    vec3 c = mix(vColor.rgb, vec3(1.0), 0.35 * (1.0 - smoothstep(0.0, 0.5, r)));
    outColor = vec4(c * a, a);
    return;
  }
  // The dock alert: a red badge with a white "!", outlined so it reads over anything.
  float aa = 0.03;
  float disc = 1.0 - smoothstep(0.86 - aa, 0.86 + aa, r);
  float ring = 1.0 - smoothstep(0.96 - aa, 0.96 + aa, r);
  float bar = 1.0 - smoothstep(-aa, aa, Box(vUv - vec2(0.0, 0.14), vec2(0.09, 0.36), 0.08));
  float dot = 1.0 - smoothstep(0.11 - aa, 0.11 + aa, length(vUv - vec2(0.0, -0.42)));
  vec3 c = mix(vec3(1.0), vec3(0.92, 0.25, 0.28), disc);
  c = mix(c, vec3(1.0), max(bar, dot) * disc);
  float a = ring * vColor.a;
  outColor = vec4(c * vColor.rgb * a, a);
}
)";

// Positions arrive already in world space, so there is no per-instance transform.
const char* const kTrailVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aAcross;  // -1 .. 1 across the ribbon
uniform mat4 uViewProjection;
out vec4 vColor;
out float vAcross;
void main() {
  vColor = aColor;
  vAcross = aAcross;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The ribbon keeps its full alpha up to 0.2 from its middle line and fades to nothing at the
// edges; at 0.6 across, half is left.
const char* const kTrailFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in float vAcross;
out vec4 outColor;
void main() {
  float a = vColor.a * (1.0 - smoothstep(0.2, 1.0, abs(vAcross)));
  outColor = vec4(vColor.rgb * a, a);
}
)";

// Needs no vertex buffer: vertex IDs 0, 1 and 2 give (0,0), (2,0) and (0,2), hence clip corners
// (-1,-1), (3,-1) and (-1,3), which cover the screen with vUv running 0 to 1 across it. Depth is
// exactly the far plane, so a strict less-than test against a buffer cleared to 1 would reject it.
const char* const kBackdropVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kBackdropFragment = R"(#version 300 es
precision mediump float;
uniform vec3 uTop;
uniform vec3 uBottom;
in vec2 vUv;
out vec4 outColor;
void main() {
  vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y));
  // A faint light in the middle of the board, darker corners.
  float v = length((vUv - vec2(0.5, 0.55)) * vec2(1.0, 0.8));
  c *= 1.06 - 0.22 * v * v;
  outColor = vec4(c, 1.0);
}
)";

}  // namespace platform::gl::shaders
