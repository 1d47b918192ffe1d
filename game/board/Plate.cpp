#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/board/Plate.h"

namespace game {

void Plate::InitProperties() {}
void Plate::SetColor() {}
void Plate::StackPlates() {}
void Plate::HitCallback() {}
void Plate::EnableGrayLayer() {}
void Plate::DisableGrayLayer() {}
void Plate::SetGray() {}
void Plate::RevertToOriginalColor() {}
void Plate::EnableMysteryLayer() {}
void Plate::SetMysteryMat() {}
void Plate::DisableMysteryLayer() {}
void Plate::RemoveMysteryMat() {}
void Plate::RemoveAfterMysteryReset() {}
void Plate::SetTwinPlate(Plate* partner) {}
void Plate::CheckTwin() {}
void Plate::RemoveTwinConnector() {}
void Plate::PaintPlate(SinglePlate& plate, const engine::Color& light, const engine::Color& dark) {}
engine::Color Plate::GrayOf(const engine::Color& c) { return {}; }
bool Plate::ColorsEqual(const engine::Color& a, const engine::Color& b) { return false; }
void Plate::OnDestroy() {}

}  // namespace game
