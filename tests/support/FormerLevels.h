#pragma once
// The twelve level files the game shipped before the generated set: tests that pick a level for
// what it holds (level 1 won by tapping its stacks in order, a plain level 12, stack 40 of level
// 12 that flies at once) play these, so that remaking the bundled levels does not move what they
// look at.

#include <string>
#include <vector>

namespace testing_support {

// Their texts, file 1 first (tests/support/levels/<n>.json).
const std::vector<std::string>& FormerBundledLevels();

}  // namespace testing_support
