#pragma once
// A text file carried as content: its path (used to name it in messages) and its text.

#include <string>

namespace game {

struct TextAsset {
  std::string name;  // e.g. "levels/12.json"
  std::string text;
};

}  // namespace game
