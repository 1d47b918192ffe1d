#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/board/SinglePlate.h"

namespace game {

void SinglePlate::MaterialColor(const std::shared_ptr<engine::Material>& material, const engine::Color& color) {}
engine::Co SinglePlate::MysteryDissolveTray(float from, float to, float time, std::function<void()> callBack) { co_return; }
void SinglePlate::MysteryDissolve(std::function<void()> callBack) {}
void SinglePlate::OnDestroy() {}

}  // namespace game
