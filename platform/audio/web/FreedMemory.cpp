#include "platform/audio/FreedMemory.h"

namespace platform::audio {

// A WebAssembly memory never shrinks: nothing to hand back.
void ReturnFreedMemory() {}

}  // namespace platform::audio
