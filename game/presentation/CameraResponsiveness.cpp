#pragma GCC diagnostic ignored "-Wunused-parameter"
// Minimal form: every operation does nothing yet.
#include "game/presentation/CameraResponsiveness.h"

namespace game {

void CameraResponsiveness::SetOrthographicCamera() {}
void CameraResponsiveness::SetPerspectiveCamera() {}
void CameraResponsiveness::SetOrthographicCameraRespectToHeight(float targetHeight) {}
void CameraResponsiveness::SetOrthographicCameraRespectToWidth(float standardCanvasWidth) {}
void CameraResponsiveness::SetYOffsetValue(float yValue) {}
void CameraResponsiveness::SetXOffsetForWideDevice(engine::Transform* target) {}
void CameraResponsiveness::Start() {}

}  // namespace game
