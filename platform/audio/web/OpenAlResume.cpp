#include "platform/audio/OpenAlResume.h"

#include <emscripten.h>

namespace platform::audio {

void ResumeOpenAlContext() {
  // emscripten's OpenAL resumes its AudioContext on its own only for some events; a touch that
  // ends a tap is not among them on every phone browser, so the front-end asks again here.
  // clang-format off
  EM_ASM({
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (context && context.state === 'suspended') context.resume();
    }
  });
  // clang-format on
}

}  // namespace platform::audio
