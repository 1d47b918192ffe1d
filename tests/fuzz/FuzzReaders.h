#pragma once
// Every reader of outside input, each as one function from bytes to nothing, shared by the
// libFuzzer targets (one executable per reader) and the corpus regression test (every kept input
// run once through its reader).
//
// A reader hands its bytes to the game exactly as the game would get them and carries on as the
// game would. Refusing bad content is the expected outcome; a crash, a sanitizer report, or an
// escaping exception (a Finding among them, when a reader's own check of a promise fails) is a
// finding.

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A promise of the code under test that did not hold, e.g. progress that does not read back.
struct Finding : std::logic_error {
  using std::logic_error::logic_error;
};

struct Reader {
  const char* name;  // also the corpus folder tests/fuzz/corpus/<name>/
  void (*read)(std::string_view input);
};

// Test output names a reader by its name.
inline void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }

const std::vector<Reader>& Readers();
const Reader* FindReader(std::string_view name);

// Once per process, before the first input: quiet logs, fixed services.
void Prepare();

}  // namespace fuzz
