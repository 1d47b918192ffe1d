#pragma once
// What one frame cost, shared by every pass that draws it (the 3D pass, then the interface pass):
// each pass adds its own figures, so the front-end and the benchmark read one total.

#include <cstdint>

namespace platform::gl {

struct FrameStats {
  int drawCalls = 0;           // glDraw* calls issued
  std::int64_t triangles = 0;  // triangles those calls drew, instances included
  // Our own CPU work: walking the scene, building instance data, state we set. The GL calls
  // themselves are counted apart, since a software driver does its rendering inside them.
  double cpuMilliseconds = 0;
  double submitMilliseconds = 0;  // wall time inside the GL calls that submit the frame

  void Reset() { *this = FrameStats{}; }
  FrameStats& operator+=(const FrameStats& other) {
    drawCalls += other.drawCalls;
    triangles += other.triangles;
    cpuMilliseconds += other.cpuMilliseconds;
    submitMilliseconds += other.submitMilliseconds;
    return *this;
  }
};

}  // namespace platform::gl
