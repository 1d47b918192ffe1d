#pragma once

namespace platform::audio {

// Hands memory freed since start-up back to the system where the C library keeps it (glibc does,
// after large blocks have been freed); elsewhere nothing. Rendering the sound bank needs several
// megabytes of scratch space for a moment, which would otherwise stay resident for the whole run.
void ReturnFreedMemory();

}  // namespace platform::audio
