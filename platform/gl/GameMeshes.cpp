#include "platform/gl/GameMeshes.h"

#include <cmath>

#include "platform/gl/MeshBuilder.h"

namespace platform::gl {
namespace {

constexpr float kPi = 3.14159265358979f;
// Slot 2 is painted near white whatever the material: marks and glyphs on a tinted body.
constexpr int kMarkSlot = 2;

// A glazed dish: a narrow foot, a wall flaring out to a rounded rim, a shallow well. The
// underside and wall take slot 0 (the dark colour), the rim top and well slot 1 (the light one).
MeshData PlateMesh() {
  const float r = kPlateRadius, h = kPlateHeight;
  return Lathe({{0.0f, 0.0f, 0},
                {0.27f, 0.0f, 0},
                {0.30f, 0.012f, 0},
                {0.38f, 0.045f, 0},
                {r - 0.01f, 0.08f, 0},
                {r, h - 0.022f, 0},
                {r - 0.004f, h - 0.006f, 1},
                {r - 0.02f, h, 1},
                {r - 0.045f, h - 0.01f, 1},
                {0.30f, h - 0.045f, 1},
                {0.0f, h - 0.05f, 1}},
               48, 50.0f);
}

// The outline moved inwards by `inset` along its normals (the outline is convex).
std::vector<glm::vec2> Inset(const std::vector<glm::vec2>& outline, glm::vec2 halfSize,
                             float radius, float inset, int steps) {
  (void)outline;
  return RoundedRect(halfSize - glm::vec2(inset), std::max(0.01f, radius - inset), steps);
}

// One quarter of the tray's top, from its outer edge in to the recess centred at `centre`, as an
// outline seen from that centre: rays in `directions` steps, each to the quarter's edge.
std::vector<glm::vec2> QuarterOutline(glm::vec2 centre, glm::vec2 sign, float half, float corner,
                                      int directions) {
  std::vector<glm::vec2> outline;
  for (int i = 0; i < directions; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(directions);
    const glm::vec2 d(std::cos(a), std::sin(a));
    // In the quarter's own frame (x, z >= 0 towards the tray's outer corner).
    const glm::vec2 c = centre * sign;
    const glm::vec2 dl = d * sign;
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
      if (dl[axis] > 1e-6f) t = std::min(t, (half - c[axis]) / dl[axis]);
      if (dl[axis] < -1e-6f) t = std::min(t, (0.0f - c[axis]) / dl[axis]);
    }
    glm::vec2 hit = c + dl * t;
    const glm::vec2 cornerCentre(half - corner);
    if (hit.x > cornerCentre.x && hit.y > cornerCentre.y) {
      // Past the rounded corner: where the ray meets its circle.
      const glm::vec2 oc = c - cornerCentre;
      const float b = glm::dot(oc, dl), q = glm::dot(oc, oc) - corner * corner;
      hit = c + dl * (-b + std::sqrt(std::max(0.0f, b * b - q)));
    }
    outline.push_back(hit * sign);
  }
  return outline;
}

// A rounded slab with four round recesses, one per place, that the bottom plates sit in.
MeshData TrayMesh() {
  const glm::vec2 half(0.97f);
  const float corner = 0.24f, top = 0.1f, bottom = -0.1f, rimInset = 0.05f;
  const auto outline = RoundedRect(half, corner, 10);
  MeshData mesh = SweepOutline(outline,
                               {{0.06f, bottom},
                                {0.015f, bottom + 0.02f},
                                {0.0f, bottom + 0.05f},
                                {0.0f, top - 0.035f},
                                {0.012f, top - 0.008f},
                                {rimInset, top}},
                               0);
  mesh.Append(Cap(Inset(outline, half, corner, 0.06f, 10), glm::vec2(0.0f), bottom, false, 2, 0));
  const float place = 0.5f, recess = 0.455f, depth = 0.05f;
  auto height = [=](float x, float z) {
    float h = 0.0f;
    for (float sx : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        const float d = glm::length(glm::vec2(x - sx * place, z - sz * place));
        const float t = std::clamp((recess - d) / 0.05f, 0.0f, 1.0f);
        h = std::min(h, -depth * t * t * (3.0f - 2.0f * t));
      }
    }
    return h;
  };
  const float capHalf = half.x - rimInset;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      const glm::vec2 centre(sx * place, sz * place), sign(sx, sz);
      mesh.Append(Cap(QuarterOutline(centre, sign, capHalf, corner - rimInset, 72), centre, top,
                      true, 20, 0, height));
    }
  }
  return mesh;
}

// A flat "?" in the xz plane, its top towards +z, about `size` tall.
MeshData QuestionMarkMesh(float size, float stroke, int slot) {
  std::vector<glm::vec3> hook;
  const float r = size * 0.26f;
  const glm::vec2 c(0.0f, size * 0.22f);
  for (int i = 0; i <= 16; ++i) {
    const float a = glm::radians(165.0f - 240.0f * static_cast<float>(i) / 16.0f);
    hook.emplace_back(c.x + r * std::cos(a), 0.0f, c.y + r * std::sin(a));
  }
  hook.emplace_back(0.0f, 0.0f, -size * 0.1f);
  hook.emplace_back(0.0f, 0.0f, -size * 0.18f);
  MeshData mesh = Tube(hook, stroke, 10, slot);
  mesh.Append(Sphere(stroke * 1.25f, 8, 12, slot), glm::vec3(0.0f, 0.0f, -size * 0.42f));
  return mesh;
}

// The lid of a closed tray: a rounded box standing over the stacks, a "?" on its top.
MeshData TrayShellMesh() {
  const glm::vec2 half(0.95f);
  const auto outline = RoundedRect(half, 0.26f, 10);
  MeshData mesh = SweepOutline(
      outline, {{0.0f, -0.86f}, {0.0f, -0.02f}, {0.03f, 0.07f}, {0.09f, 0.11f}, {0.14f, 0.12f}}, 0);
  mesh.Append(Cap(Inset(outline, half, 0.26f, 0.14f, 10), glm::vec2(0.0f), 0.12f, true, 3, 0));
  mesh.Append(QuestionMarkMesh(0.9f, 0.07f, kMarkSlot), glm::vec3(0.0f, 0.13f, 0.05f));
  return mesh;
}

// The cover that dissolves in over the opening lid: a light slab on its top.
MeshData TrayCoverMesh() {
  const glm::vec2 half(0.86f);
  const auto outline = RoundedRect(half, 0.2f, 8);
  MeshData mesh = SweepOutline(outline, {{0.0f, 0.12f}, {0.0f, 0.15f}, {0.03f, 0.17f}}, 0);
  mesh.Append(Cap(Inset(outline, half, 0.2f, 0.03f, 8), glm::vec2(0.0f), 0.17f, true, 3, 0));
  return mesh;
}

// A target's rack: a long base under the places its plates land on (from the rack's left end,
// 0.32 apart), tinted with the target's colour (slot 0) and a light trim along its top (slot 1).
MeshData RackMesh() {
  const glm::vec2 half(1.95f, 0.55f);
  const glm::vec3 centre(-2.1f, 0.0f, 0.0f);
  const auto outline = RoundedRect(half, 0.3f, 8);
  MeshData body =
      SweepOutline(outline, {{0.04f, -0.12f}, {0.0f, -0.09f}, {0.0f, 0.02f}, {0.02f, 0.05f}}, 0);
  body.Append(SweepOutline(Inset(outline, half, 0.3f, 0.02f, 8),
                           {{0.0f, 0.05f}, {0.0f, 0.07f}, {0.04f, 0.09f}, {0.09f, 0.09f}}, 1));
  body.Append(Cap(Inset(outline, half, 0.3f, 0.11f, 8), glm::vec2(0.0f), 0.075f, true, 3, 0));
  MeshData mesh;
  mesh.Append(body, centre);
  return mesh;
}

// A short bar joining two twin stacks.
MeshData TwinConnectorMesh() {
  MeshData mesh = Tube({{-0.25f, 0.0f, 0.0f}, {0.25f, 0.0f, 0.0f}}, 0.05f, 12, 0);
  return mesh;
}

// A dock: a low slab under its five places.
MeshData DockBaseMesh() {
  const glm::vec2 half(0.82f, 1.3f);
  const auto outline = RoundedRect(half, 0.3f, 8);
  MeshData mesh =
      SweepOutline(outline, {{0.04f, -0.1f}, {0.0f, -0.07f}, {0.0f, 0.0f}, {0.03f, 0.03f}}, 0);
  mesh.Append(Cap(Inset(outline, half, 0.3f, 0.03f, 8), glm::vec2(0.0f), 0.03f, true, 3, 0));
  return mesh;
}

// One place of a dock: a shallow round pad.
MeshData DockPlaceMesh() {
  return Lathe(
      {{0.0f, 0.0f, 1}, {0.3f, 0.0f, 1}, {0.33f, 0.02f, 1}, {0.3f, 0.04f, 1}, {0.0f, 0.04f, 1}},
      32);
}

// A padlock over a locked dock: body and shackle, standing up towards the camera.
MeshData DockLockMesh() {
  const glm::vec2 half(0.22f, 0.09f);
  const auto outline = RoundedRect(half, 0.07f, 6);
  MeshData body = SweepOutline(outline, {{0.0f, -0.2f}, {0.0f, 0.1f}}, 0);
  body.Append(Cap(outline, glm::vec2(0.0f), 0.1f, true, 2, 0));
  body.Append(Cap(outline, glm::vec2(0.0f), -0.2f, false, 2, 0));
  std::vector<glm::vec3> shackle;
  for (int i = 0; i <= 12; ++i) {
    const float a = kPi * static_cast<float>(i) / 12.0f;
    shackle.emplace_back(0.13f * std::cos(a), 0.1f + 0.15f * std::sin(a), 0.0f);
  }
  shackle.insert(shackle.begin(), glm::vec3(0.13f, 0.05f, 0.0f));
  shackle.emplace_back(-0.13f, 0.05f, 0.0f);
  body.Append(Tube(shackle, 0.035f, 10, 1));
  body.Append(Sphere(0.04f, 6, 10, kMarkSlot), glm::vec3(0.0f, -0.05f, -0.09f));
  return body;
}

}  // namespace

std::vector<GameMesh> BuildGameMeshes() {
  std::vector<GameMesh> meshes;
  meshes.push_back({"plate", PlateMesh(), DissolveLook::kReveal, glm::vec2(kPlateRadius + 0.05f),
                    kPlateRadius + 0.05f, false});
  meshes.push_back({"tray", TrayMesh(), DissolveLook::kCutAway, glm::vec2(1.05f), 0.32f, true});
  meshes.push_back(
      {"tray_shell", TrayShellMesh(), DissolveLook::kCutAway, glm::vec2(0.0f), 0.0f, false});
  meshes.push_back(
      {"tray_cover", TrayCoverMesh(), DissolveLook::kCutAway, glm::vec2(0.0f), 0.0f, false});
  meshes.push_back({"rack", RackMesh(), DissolveLook::kCutAway, glm::vec2(0.0f), 0.0f, true});
  meshes.push_back({"twin_connector", TwinConnectorMesh(), DissolveLook::kCutAway, glm::vec2(0.0f),
                    0.0f, false});
  meshes.push_back({"question_mark", QuestionMarkMesh(0.42f, 0.035f, 0), DissolveLook::kCutAway,
                    glm::vec2(0.0f), 0.0f, false});
  meshes.push_back(
      {"dock_base", DockBaseMesh(), DissolveLook::kCutAway, glm::vec2(0.0f), 0.0f, true});
  meshes.push_back(
      {"dock_place", DockPlaceMesh(), DissolveLook::kCutAway, glm::vec2(0.0f), 0.0f, true});
  meshes.push_back(
      {"dock_lock", DockLockMesh(), DissolveLook::kCutAway, glm::vec2(0.0f), 0.0f, false});
  return meshes;
}

}  // namespace platform::gl
