#pragma once
// Walks what the scene shows (engine::RenderSystem) and turns it into FrameData: no GL here, so
// the CPU cost of a frame is measured apart from the driver's, and the mapping from the engine's
// render data to instances can be looked at without a context.
//
// The view follows the scene's main camera: its transform, perspective or orthographic size, and
// its clip planes, at the framebuffer's aspect (the front-end keeps the engine's Screen equal to
// the framebuffer, so this is the aspect the camera was fitted for).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/draw/FrameData.h"
#include "engine/draw/Look.h"

namespace engine {
class MeshRenderer;
}

namespace engine::draw {

class FrameBuilder {
 public:
  // Keeps what it needs of `look` (the meshes' looks, world sprites, particle motion); frame
  // data refers to meshes by their index in look.meshes.
  explicit FrameBuilder(const Look& look);

  // Fills `frame` for one frame. Only reads the scene: trails are sampled by the scene's own
  // frame (engine::RenderSystem), so what is drawn is what a headless run holds.
  void Build(engine::Scene& scene, int framebufferWidth, int framebufferHeight, FrameData* frame);

  // The view alone, as Build makes it; for tests that project points the way the frame does.
  static FrameView ViewFor(engine::Scene& scene, float aspect);

 private:
  struct MeshInfo {
    bool reveals = false;
    glm::vec2 shadowHalf{0.0f};
    float shadowCorner = 0.0f;
    float shadowStrength = 0.0f;
    float shadowBlur = 0.0f;
    bool receives = false;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    struct StandIn {
      int mesh;
      glm::vec3 towardsCamera;
      float minCos;
      bool whenCovered;
    };
    std::vector<StandIn> standIns;
    float coverReach = 0.0f, coverSlack = 0.0f;
  };
  // An instance of a mesh with stand-ins, kept for UseStandIns: where it is and its own axes.
  struct Placed {
    std::size_t instance;
    glm::vec3 position;
    glm::mat3 axes;  // unit columns: the instance's right, up and forward in the world
  };
  struct Receiver {
    glm::vec2 min, max;
    float top;
  };

  void AddMeshes(engine::Scene& scene, FrameData* frame);
  void UseStandIns(FrameData* frame);
  void AddShadows(FrameData* frame);
  void AddParticles(engine::Scene& scene, FrameData* frame);
  void AddSprites(engine::Scene& scene, FrameData* frame);
  void AddTrails(engine::Scene& scene, FrameData* frame);
  void WarnOnce(const std::string& what);
  // The renderer's mesh in look.meshes; -1 when the look has none by that name.
  int MeshIndexOf(const engine::MeshRenderer& renderer);

  std::uint64_t table_;  // this builder's numbering of meshes, unique in the process
  std::unordered_map<std::string, int> meshIndex_;
  std::vector<MeshInfo> info_;
  std::vector<Receiver> receivers_;
  std::vector<std::vector<Placed>> placed_;  // by mesh index, for meshes with stand-ins
  // UseStandIns' working lists, kept so that a frame allocates nothing for them.
  std::vector<std::pair<std::int64_t, std::size_t>> cells_;  // cell of an instance, its index
  std::vector<MeshInstance> kept_;
  // AddShadows' grid: (cell, receiver) sorted by cell, and the receivers too wide for it.
  std::vector<std::pair<std::int64_t, std::size_t>> receiverCells_;
  std::vector<std::size_t> wideReceivers_;
  std::vector<std::pair<glm::vec3, float>> trailLine_;  // AddTrails': position, age fraction
  std::unordered_map<std::string, BillboardShape> worldSprites_;
  ParticleMotion particleMotion_ = nullptr;
  std::vector<std::string> warned_;
};

}  // namespace engine::draw
