#pragma once
// One frame of the 3D pass as plain data, built on the CPU from the scene (FrameBuilder) and
// then submitted by the GL renderer (platform/gl): instance arrays per mesh, shadows, billboards
// and trail ribbons. Layouts match the vertex attributes of Shaders.cpp.

#include <vector>

#include <glm/glm.hpp>

namespace engine::draw {

struct MeshInstance {
  glm::vec4 rows[3];  // the model matrix's first three rows
  glm::vec4 color0;   // slot 0 "_Color"
  glm::vec4 color1;   // slot 1 "_Color" (slot 0's when the renderer has one slot)
  glm::vec4 mainColor;
  glm::vec4 params;  // dissolve level, look, depth bias, unused
};

struct ShadowInstance {
  glm::vec4 centre;  // world position on the receiving surface, strength
  glm::vec4 shape;   // half size x, z, corner radius, blur
};

struct BillboardInstance {
  glm::vec4 centre;  // world position, half size
  glm::vec4 color;
  float shape = 0.0f;  // a BillboardShape: 0 soft dot, 1 alert badge
};

struct TrailVertex {
  glm::vec3 position;
  glm::vec4 color;
  float across;
};

struct FrameView {
  bool hasCamera = false;
  glm::mat4 viewProjection{1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 towardsCamera{0.0f, 0.0f, -1.0f};
  // Where the camera is; a perspective camera sees each point from its own direction, an
  // orthographic one every point along -towardsCamera.
  glm::vec3 eye{0.0f};
  bool orthographic = true;
};

struct FrameData {
  FrameView view;
  std::vector<std::vector<MeshInstance>> meshes;  // by mesh index in Look::meshes order
  std::vector<ShadowInstance> shadows;
  std::vector<BillboardInstance> billboards;
  std::vector<TrailVertex> trails;  // triangles, three vertices each

  void Clear();
};

}  // namespace engine::draw
