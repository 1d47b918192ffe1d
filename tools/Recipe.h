#pragma once
// The recipe the bundled levels are made from (assets/levels/recipe.json): one entry per level
// file with what GenerateSpec takes, over defaults. Reading it is strict: an unknown key, a wrong
// type or a value out of range is an error naming the key path, e.g.
//   recipe.json: levels[4].layers[1]: expected [cols, rows] or [cols, rows, dx, dz]

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/Generator.h"

namespace tools {

struct RecipeEntry {
  int file = 0;  // the level file's number: assets/levels/<file>.json
  GenerateSpec spec;
};

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws RecipeError. Files must run 1, 2, 3... without gaps.
std::vector<RecipeEntry> ReadRecipe(const std::string& fileName, const std::string& text);

}  // namespace tools
