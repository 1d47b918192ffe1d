// One libFuzzer target: the reader named by TF_FUZZ_READER at build time.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/FuzzReaders.h"

namespace {

// Looks the reader up on the first input and keeps it in a static, so Prepare runs once, before
// any reading.
const fuzz::Reader& TheReader() {
  static const fuzz::Reader* reader = [] {
    fuzz::Prepare();
    const fuzz::Reader* found = fuzz::FindReader(TF_FUZZ_READER);
    if (!found) {
      std::fprintf(stderr, "no reader named %s\n", TF_FUZZ_READER);
      // Without a reader no input could be tested, so a wrong name ends the process at once.
      std::abort();
    }
    return found;
  }();
  return *reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TheReader().read(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
