/*
 * Assembles the look from meshes and pictures built elsewhere, one world sprite and the function
 * that moves particles. That function keeps no state between calls: place, size and fade follow
 * from the particle's own fields.
 */
#include "game/look/GameLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/look/GameMeshes.h"
#include "game/look/GamePictures.h"

namespace game::look {
namespace {

// Hash of a particle's number: a stable pseudo-random value in [0, 1).
float Unit(std::uint32_t seed, std::uint32_t salt) {
  std::uint32_t x = seed * 747796405u + salt * 2891336453u + 1u;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  // Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is
  // 16777215/16777216 and never rounds up to 1.
  return static_cast<float>(x >> 8) / 16777216.0f;
}

}  // namespace

engine::draw::BillboardInstance PuffMotion(const engine::Particle& p) {
  // Without a positive lifetime the puff counts as finished, and its alpha comes out 0.
  const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  const float angle = 6.2831853f * Unit(p.seed, 1);
  const float rise = 0.3f + 0.7f * Unit(p.seed, 2);
  const float reach = 0.6f + 0.8f * Unit(p.seed, 3);
  const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(angle), rise, std::sin(angle)));
  // Eases out: at t = 0.5 the puff has covered 0.75 of its reach.
  const float travel = reach * (1.0f - (1.0f - t) * (1.0f - t));
  const glm::vec3 at = p.position + dir * travel + glm::vec3(0.0f, -0.35f * t * t, 0.0f);
  engine::draw::BillboardInstance b;
  b.centre = glm::vec4(at, (0.10f + 0.08f * Unit(p.seed, 4)) * (1.0f - 0.5f * t));
  b.color = p.color;
  b.color.w *= std::pow(1.0f - t, 1.3f);
  return b;
}

engine::draw::Look GameLook() {
  engine::draw::Look look;
  look.meshes = BuildGameMeshes();
  // The badge over a dock that is about to run out of room.
  look.worldSprites = {{"dock_alert", engine::draw::BillboardShape::kAlertBadge}};
  look.particleMotion = PuffMotion;
  look.pictures = GamePictures();
  return look;
}

}  // namespace game::look
