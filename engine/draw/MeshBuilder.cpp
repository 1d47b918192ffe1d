/*
 * Generates triangle meshes from outlines, profiles and paths, and edits finished ones by merging
 * them or leaving out faces. Both Lathe forms and SweepOutline reduce their input to outline
 * points, outward normals and a (d, y) profile, which Sweep turns into bands of quads. Cap, Tube
 * and Sphere lay down rings of vertices themselves. All of them index through AddTriangle, which
 * reads vertex normals to pick the winding, so vertices must be stored with their final normals
 * before any triangle uses them.
 */
#include "engine/draw/MeshBuilder.h"

#include <cmath>

namespace engine::draw {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds triangle (a, b, c) wound so that it faces the way its vertex normals point, whatever
// order the caller walked the quad in.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Swapping b and c reverses the winding. For example (0,0,0), (0,0,1), (1,0,0) has the cross
  // product (0,1,0), so with upward normals it stays as given, clockwise from above. A zero dot
  // product, as for a triangle of no area, also keeps the caller's order.
  const auto& v = mesh.vertices;
  const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
  const glm::vec3 normal = v[a].normal + v[b].normal + v[c].normal;
  if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // The corners must follow the quad's edge, in either direction, because the split runs along the
  // diagonal from a to c.
  AddTriangle(mesh, a, b, c);
  AddTriangle(mesh, a, c, d);
}

// (d, y) profile of a sweep: d grows outwards from the outline.
struct SweepSample {
  float d;
  float y;
  // A segment is painted with the slot of its first sample, so the last sample's slot has no
  // effect.
  int slot;
};

// Every profile segment is its own band of quads; where two segments meet smoothly their normals
// are shared, at a crease each keeps its own.
MeshData Sweep(const std::vector<glm::vec2>& base, const std::vector<glm::vec2>& normals,
               const std::vector<SweepSample>& profile, float creaseDegrees) {
  MeshData mesh;
  const std::size_t n = base.size();
  // Fewer than three outline points or two profile points enclose no surface, and the result is an
  // empty mesh.
  if (n < 3 || profile.size() < 2) return mesh;
  std::vector<glm::vec2> segNormal;  // in the (d, y) plane
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    glm::vec2 t(profile[k + 1].d - profile[k].d, profile[k + 1].y - profile[k].y);
    const float len = glm::length(t);
    // The direction turned a quarter to the right: a segment going up (0, 1) faces outwards (1,
    // 0), one going outwards (1, 0) faces down (0, -1). This is why the profile's walking order
    // matters. Two equal points have no direction and take straight up instead of dividing by
    // zero.
    segNormal.push_back(len > 0.0f ? glm::vec2(t.y, -t.x) / len : glm::vec2(0.0f, 1.0f));
  }
  const float creaseCos = std::cos(glm::radians(creaseDegrees));
  auto blended = [&](std::size_t seg, std::size_t neighbour) {
    if (neighbour >= segNormal.size()) return segNormal[seg];
    // With a crease of 40 degrees the limit is about 0.766: a 30 degree turn (0.866) is smoothed,
    // a 45 degree bevel (0.707) keeps a hard edge. Both bands at a joint compute the same blend,
    // so the shading runs on without a seam.
    if (glm::dot(segNormal[seg], segNormal[neighbour]) < creaseCos) return segNormal[seg];
    return glm::normalize(segNormal[seg] + segNormal[neighbour]);
  };
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const glm::vec2 n0 = k == 0 ? segNormal[k] : blended(k, k - 1);
    const glm::vec2 n1 = blended(k, k + 1);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (std::size_t j = 0; j < n; ++j) {
      for (int end = 0; end < 2; ++end) {
        const SweepSample& s = profile[k + end];
        const glm::vec2 pn = end == 0 ? n0 : n1;
        // In a lathe the base point is the axis, so d is the radius; in an outline sweep it is the
        // offset from the outline.
        const glm::vec2 xz = base[j] + normals[j] * s.d;
        MeshVertex v;
        v.position = {xz.x, s.y, xz.y};
        // The profile normal's outward part is spread along the outline normal in x and z, and its
        // upward part becomes y.
        v.normal = glm::normalize(glm::vec3(normals[j].x * pn.x, pn.y, normals[j].y * pn.x));
        v.slot = static_cast<float>(profile[k].slot);
        mesh.vertices.push_back(v);
      }
    }
    for (std::size_t j = 0; j < n; ++j) {
      // Vertices alternate between the band's start and end, so outline point j owns first + 2j
      // and first + 2j + 1. The modulo closes the loop: with four points, j = 3 joins offsets 6
      // and 7 to 0 and 1.
      const auto a = first + static_cast<std::uint32_t>(2 * j);
      const auto b = first + static_cast<std::uint32_t>(2 * ((j + 1) % n));
      AddQuad(mesh, a, a + 1, b + 1, b);
    }
  }
  return mesh;
}

// Outward normals of a closed outline, averaged over the two edges at each point.
std::vector<glm::vec2> OutlineNormals(const std::vector<glm::vec2>& outline) {
  const std::size_t n = outline.size();
  std::vector<glm::vec2> normals(n);
  glm::vec2 centre(0.0f);
  for (const auto& p : outline) centre += p / static_cast<float>(n);
  for (std::size_t j = 0; j < n; ++j) {
    const glm::vec2 prev = outline[(j + n - 1) % n], next = outline[(j + 1) % n];
    // The two neighbours of a point must differ, or there is no tangent to normalize.
    const glm::vec2 t = glm::normalize(next - prev);
    glm::vec2 normal(t.y, -t.x);
    // The side is chosen by the mean of the points, not by the winding, so the outline may run
    // either way round but has to bulge away from that mean.
    if (glm::dot(normal, outline[j] - centre) < 0.0f) normal = -normal;
    normals[j] = normal;
  }
  return normals;
}

}  // namespace

MeshData WithoutFaces(
    const MeshData& mesh,
    const std::function<bool(const glm::vec3& centre, const glm::vec3& normal)>& drop) {
  MeshData out;
  // Keeping all vertices, even those no triangle uses afterwards, lets the index triples be copied
  // unchanged, winding included.
  out.vertices = mesh.vertices;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    const float area = glm::length(face);
    // The cross product's length is twice the triangle's area. Slivers must go before the division
    // below, which would blow up on them.
    if (area < 1e-9f) continue;
    face /= area;
    // Only the normal handed to `drop` is turned here; the stored indices are not touched.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) face = -face;
    if (drop && drop((a.position + b.position + c.position) / 3.0f, face)) continue;
    out.indices.insert(out.indices.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                       mesh.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  return out;
}

void MeshData::Append(const MeshData& other, const glm::vec3& offset) {
  // Taken before any vertex is added: with 10 vertices already here, the other mesh's index 3
  // becomes 13. The other mesh must not be this one, since the loop below grows the vector.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (MeshVertex v : other.vertices) {
    v.position += offset;
    vertices.push_back(v);
  }
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

glm::vec3 MeshData::boundsMin() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  glm::vec3 m = vertices.front().position;
  for (const auto& v : vertices) m = glm::min(m, v.position);
  return m;
}

glm::vec3 MeshData::boundsMax() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 m = vertices.front().position;
  for (const auto& v : vertices) m = glm::max(m, v.position);
  return m;
}

MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments, float creaseDegrees) {
  std::vector<glm::vec2> base, normals;
  for (int j = 0; j < segments; ++j) {
    const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    // All base points sit on the axis; only the normals differ, so Sweep's offset d places the
    // ring at the profile's radius.
    base.emplace_back(0.0f, 0.0f);
    normals.emplace_back(std::cos(a), std::sin(a));
  }
  std::vector<SweepSample> samples;
  for (const auto& p : profile) samples.push_back({p.r, p.y, p.slot});
  return Sweep(base, normals, samples, creaseDegrees);
}

MeshData Lathe(const std::vector<ProfilePoint>& profile, glm::vec2 centre,
               const std::vector<float>& angles, float creaseDegrees) {
  std::vector<glm::vec2> base, normals;
  // Sweep joins the last angle back to the first, so the list should not repeat the first one a
  // full turn later.
  for (float a : angles) {
    base.push_back(centre);
    normals.emplace_back(std::cos(a), std::sin(a));
  }
  std::vector<SweepSample> samples;
  for (const auto& p : profile) samples.push_back({p.r, p.y, p.slot});
  return Sweep(base, normals, samples, creaseDegrees);
}

MeshData SweepOutline(const std::vector<glm::vec2>& outline, const std::vector<SweepPoint>& profile,
                      int slot, float creaseDegrees) {
  std::vector<SweepSample> samples;
  // Sweep measures d outwards, so an inset is negated.
  for (const auto& p : profile) samples.push_back({-p.inset, p.y, slot});
  return Sweep(outline, OutlineNormals(outline), samples, creaseDegrees);
}

std::vector<glm::vec2> RoundedRect(glm::vec2 halfSize, float radius, int cornerSteps) {
  std::vector<glm::vec2> outline;
  // The radius should not exceed the smaller half size, or the corner centres cross over.
  const glm::vec2 inner = halfSize - glm::vec2(radius);
  const glm::vec2 corners[4] = {
      {inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
  for (int c = 0; c < 4; ++c) {
    // Both ends of the arc are included, giving 4 * (cornerSteps + 1) points; the straight sides
    // are the gaps between arcs. Half size (2, 1) with radius 0.25 starts at (2, 0.75) and ends
    // its first corner at (1.75, 1). cornerSteps must be at least 1, as it divides.
    for (int s = 0; s <= cornerSteps; ++s) {
      const float a = (static_cast<float>(c) + static_cast<float>(s) / cornerSteps) * kPi * 0.5f;
      outline.push_back(corners[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  return outline;
}

MeshData Cap(const std::vector<glm::vec2>& outline, glm::vec2 centre, float y, bool up, int rings,
             int slot, const std::function<float(float, float)>& height) {
  MeshData mesh;
  const std::size_t n = outline.size();
  auto h = [&](float x, float z) { return height ? height(x, z) : 0.0f; };
  const float e = 0.004f;
  auto vertexAt = [&](glm::vec2 xz) {
    MeshVertex v;
    v.position = {xz.x, y + h(xz.x, xz.y), xz.y};
    glm::vec3 normal(0.0f, 1.0f, 0.0f);
    if (height) {
      // Central differences sample `height` up to e beyond the outline, so it must give sensible
      // values there too.
      const float dx = (h(xz.x + e, xz.y) - h(xz.x - e, xz.y)) / (2 * e);
      const float dz = (h(xz.x, xz.y + e) - h(xz.x, xz.y - e)) / (2 * e);
      normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
    }
    // A cap facing down gets a flat normal even when `height` shapes it.
    v.normal = up ? normal : glm::vec3(0.0f, -1.0f, 0.0f);
    v.slot = static_cast<float>(slot);
    return v;
  };
  for (int k = 0; k < rings; ++k) {
    // Four rings use scales 1, 0.75, 0.5 and 0.25; the centre is a single shared vertex added
    // afterwards.
    const float s = 1.0f - static_cast<float>(k) / static_cast<float>(rings);
    for (const auto& p : outline) mesh.vertices.push_back(vertexAt(centre + (p - centre) * s));
  }
  mesh.vertices.push_back(vertexAt(centre));
  const auto centreIndex = static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  for (int k = 0; k < rings; ++k) {
    for (std::size_t j = 0; j < n; ++j) {
      const auto a = static_cast<std::uint32_t>(k * n + j);
      const auto b = static_cast<std::uint32_t>(k * n + (j + 1) % n);
      if (k + 1 < rings) {
        AddQuad(mesh, a, b, b + static_cast<std::uint32_t>(n), a + static_cast<std::uint32_t>(n));
      } else {
        // The innermost ring has no ring inside it and closes as a fan.
        AddTriangle(mesh, a, b, centreIndex);
      }
    }
  }
  return mesh;
}

MeshData Tube(const std::vector<glm::vec3>& path, float radius, int sides, int slot) {
  MeshData mesh;
  if (path.size() < 2) return mesh;
  glm::vec3 reference(0.0f, 1.0f, 0.0f);
  for (std::size_t i = 0; i < path.size(); ++i) {
    // At the ends the point stands in for its missing neighbour, so the tangent follows the only
    // adjoining segment.
    const glm::vec3 prev = path[i > 0 ? i - 1 : i], next = path[i + 1 < path.size() ? i + 1 : i];
    const glm::vec3 t = glm::normalize(next - prev);
    // Within about 18 degrees of the tangent the reference gives a poor cross product. A vertical
    // path starts this way and switches to z, giving u = (1,0,0) and w = (0,0,1).
    if (std::abs(glm::dot(t, reference)) > 0.95f) reference = glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 u = glm::normalize(glm::cross(t, reference));
    const glm::vec3 w = glm::cross(u, t);
    reference = w;  // carried along so the rings do not twist
    for (int s = 0; s < sides; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
      const glm::vec3 normal = std::cos(a) * u + std::sin(a) * w;
      mesh.vertices.push_back({path[i] + normal * radius, normal, static_cast<float>(slot)});
    }
  }
  const auto ring = static_cast<std::uint32_t>(sides);
  for (std::uint32_t i = 0; i + 1 < path.size(); ++i) {
    for (std::uint32_t s = 0; s < ring; ++s) {
      const std::uint32_t a = i * ring + s, b = i * ring + (s + 1) % ring;
      AddQuad(mesh, a, b, b + ring, a + ring);
    }
  }
  // Round ends, so a stroke reads as drawn with a round pen.
  for (const glm::vec3& end : {path.front(), path.back()}) {
    // Whole spheres, half buried in the tube: a stroke from y = 0 to y = 1 with radius 0.1 covers
    // -0.1 to 1.1.
    mesh.Append(Sphere(radius, 6, sides, slot), end);
  }
  return mesh;
}

MeshData Sphere(float radius, int rings, int sides, int slot) {
  MeshData mesh;
  for (int r = 0; r <= rings; ++r) {
    const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first one's place, so a row has sides + 1 vertices and the quads
    // below need no wrap-around.
    for (int s = 0; s <= sides; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
      const glm::vec3 normal(std::sin(polar) * std::cos(a), std::cos(polar),
                             std::sin(polar) * std::sin(a));
      mesh.vertices.push_back({normal * radius, normal, static_cast<float>(slot)});
    }
  }
  const auto row = static_cast<std::uint32_t>(sides + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(sides); ++s) {
      const std::uint32_t a = r * row + s;
      // Triangles touching a pole have one zero-area corner pair; AddTriangle orients them
      // by their normals, and the degenerate half of each pole quad draws nothing.
      AddQuad(mesh, a, a + 1, a + 1 + row, a + row);
    }
  }
  return mesh;
}

}  // namespace engine::draw
