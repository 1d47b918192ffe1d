/*
 * Reads twelve level texts on first use and gives every caller the same list, where entry 0 is
 * file 1.
 */
#include "tests/support/FormerLevels.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

const std::vector<std::string>& FormerBundledLevels() {
  static const std::vector<std::string> levels = [] {
    std::vector<std::string> texts;
    for (int n = 1; n <= 12; ++n) {
      const std::string path =
          std::string(TF_SOURCE_DIR) + "/tests/support/levels/" + std::to_string(n) + ".json";
      std::ifstream in(path, std::ios::binary);
      // Throwing leaves the static unset, so no partial list is kept and a later call tries again.
      if (!in) throw std::runtime_error(path + ": cannot be read");
      std::ostringstream text;
      text << in.rdbuf();
      texts.push_back(text.str());
    }
    return texts;
  }();
  return levels;
}

}  // namespace testing_support
