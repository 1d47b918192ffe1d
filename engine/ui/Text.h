#pragma once
// A text label on the interface.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
};

}  // namespace engine
