// The web game: sets the game up in the page and hands its frames to the browser. main() returns
// at once; the page lives on in the animation frames.

#include <emscripten.h>

#include "platform/web/WebGame.h"

namespace {

platform::web::WebGame* gGame = nullptr;

void Frame(void*) { gGame->Frame(); }

}  // namespace

int main() {
  gGame = new platform::web::WebGame();  // lives as long as the page
  if (!gGame->Init()) return 1;
  emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
  return 0;
}
