#include "game/ui/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "game/board/Plate.h"
#include "game/content/LevelInfo.h"
#include "game/input/InputManager.h"
#include "game/input/ScreenOutline.h"
#include "game/level/LevelManager.h"
#include "game/presentation/BoardFraming.h"
#include "game/ui/GameEvents.h"

namespace game {
namespace {

constexpr int kTutorialLevel = 1;
constexpr double kShowDelay = 0.1;
// The stack the hand points at: the second one built.
constexpr std::size_t kPointedStack = 1;
// The hand points up: its fingertip is at this point of its picture (fractions of its rectangle
// from the bottom left), a little below the rectangle's top edge. Turned to point left, the same
// picture has it a little inside the left edge.
constexpr glm::vec2 kFingertip{0.41f, 0.935f};
constexpr glm::vec2 kFingertipLeft{1.0f - kFingertip.y, kFingertip.x};
// Turned the other way, pointing right; and upside down, pointing down.
constexpr glm::vec2 kFingertipRight{kFingertip.y, 1.0f - kFingertip.x};
constexpr glm::vec2 kFingertipDown{1.0f - kFingertip.x, 1.0f - kFingertip.y};
// The hand comes from the right when at least this much of its width fits beside the stack.
constexpr float kRoomBeside = 0.75f;
// Between the stack's outline and the top of the hand's rectangle, in reference pixels: the
// fingertip rests at the stack's edge and no part of the hand lies over the stack.
constexpr float kHandGap = 1.0f;
// One tap of the hand, looping: it presses (shrinks towards its fingertip), holds, lifts.
constexpr double kTapPeriod = 1.2;
constexpr double kPressEnd = 0.18, kHoldEnd = 0.34, kLiftEnd = 0.56;
constexpr float kPressedScale = 0.86f;
// Room kept between the hint and the docks or the racks, in reference pixels.
constexpr float kHintGap = 8.0f;

// One way for the hand to come: its picture, its fingertip in the picture, the pivot set at the
// fingertip's edge, and where that pivot goes on the screen.
struct HandSide {
  const char* sprite;
  glm::vec2 tip;
  glm::vec2 pivot;
  glm::vec2 at;
};

float Overlap(const engine::Rect& a, const engine::Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

engine::Rect Bounds(const ScreenPolygon& polygon) {
  if (polygon.empty()) return {};
  glm::vec2 lo = polygon.front(), hi = polygon.front();
  for (glm::vec2 p : polygon) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The side whose hand covers the least of the other standing stacks; a part off the screen counts
// as covered twice over. The first of equal sides wins.
std::size_t ClearestSide(const HandSide (&sides)[4], glm::vec2 handSize,
                         const engine::Camera& camera, const Plate* pointed) {
  std::vector<engine::Rect> others;
  const LevelInfo* info =
      LevelManager::instance ? LevelManager::instance->levelInfo.get() : nullptr;
  if (info) {
    for (const auto& ref : info->allPlates) {
      const Plate* plate = ref.get();
      if (!plate || plate == pointed || plate->isClicked || !plate->b_collider) continue;
      others.push_back(Bounds(ScreenOutline(camera, *plate->b_collider, true)));
    }
  }
  const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height())};
  std::size_t best = 0;
  float bestCover = 0.0f;
  for (std::size_t i = 0; i < 4; ++i) {
    // The hand's own shape fills the middle of its picture; its margins cover nothing.
    const glm::vec2 corner = sides[i].at - sides[i].pivot * handSize;
    const engine::Rect hand{corner.x + 0.15f * handSize.x, corner.y + 0.15f * handSize.y,
                            0.7f * handSize.x, 0.7f * handSize.y};
    float cover = 2.0f * (hand.width * hand.height - Overlap(hand, screen));
    for (const engine::Rect& other : others) cover += Overlap(hand, other);
    if (i == 0 || cover < bestCover) {
      best = i;
      bestCover = cover;
    }
  }
  return best;
}

bool OnTutorialLevel() {
  return LevelManager::instance &&
         LevelManager::instance->GetCurrentLevelNumber() == kTutorialLevel;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

TutorialManager* TutorialManager::instance = nullptr;

void TutorialManager::Awake() {
  instance = this;
  GameEvents::ActionStartGame.Subscribe(this, &TutorialManager::ShowTutorial);
  GameEvents::ActionGameReset.Subscribe(this, &TutorialManager::HideTutorial);
}

void TutorialManager::OnDestroy() {
  GameEvents::ActionStartGame.Unsubscribe(this, &TutorialManager::ShowTutorial);
  GameEvents::ActionGameReset.Unsubscribe(this, &TutorialManager::HideTutorial);
  if (instance == this) instance = nullptr;
}

void TutorialManager::ShowTutorial() {
  if (!OnTutorialLevel()) return;
  const LevelInfo* info =
      LevelManager::instance ? LevelManager::instance->levelInfo.get() : nullptr;
  pointed_ = info && info->allPlates.size() > kPointedStack ? info->allPlates[kPointedStack]
                                                            : engine::Ref<Plate>();
  if (!pointed_) {
    // Content fault: level 1 must have two stacks. A hand pointing at nothing would mislead, so
    // neither the hand nor the hint comes up.
    engine::Log::Warning("TutorialManager: level 1 has no second stack to point at");
    return;
  }
  if (InputManager::instance) InputManager::instance->isUIEnable = true;
  StopCoroutine(showing_);
  showing_ = StartCoroutine(ShowAfterDelay());
}

void TutorialManager::HideTutorial() {
  if (showing_.IsRunning()) {
    StopCoroutine(showing_);
    // The touches it was holding back belong to the next level.
    if (InputManager::instance) InputManager::instance->isUIEnable = false;
  }
  showing_ = engine::CoroutineHandle();
  isTutorialActive_ = false;
  isPointing_ = false;
  Show(tutorialHand, false);
  Show(tutorialText1, false);
}

engine::Co TutorialManager::ShowAfterDelay() {
  co_await engine::WaitForSeconds(kShowDelay);
  if (InputManager::instance) InputManager::instance->isUIEnable = false;
  if (!PlaceHand()) co_return;
  isTutorialActive_ = true;
  Show(tutorialHand, true);
  Show(tutorialText1, true);
}

bool TutorialManager::PlaceHand(bool clearOfOthers) {
  // Played during the delay (only a direct hit can, touches are held back): nothing left to show.
  Plate* pointed = pointed_.get();
  if (!pointed || pointed->isClicked) return false;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Warning("TutorialManager: no camera to place the hand with");
    return false;
  }
  // Beside the stack, never over it: from the right, pointing left at its rightmost point, where
  // the board leaves room for the hand there; otherwise from below, pointing up at its lowest.
  glm::vec2 right = glm::vec2(camera->WorldToScreenPoint(pointed->transform()->position()));
  glm::vec2 low = right, left = right, high = right;
  if (pointed->b_collider) {
    const ScreenPolygon outline = ScreenOutline(*camera, *pointed->b_collider, true);
    for (glm::vec2 p : outline) {
      if (p.x > right.x) right = p;
      if (p.y < low.y) low = p;
      if (p.x < left.x) left = p;
      if (p.y > high.y) high = p;
    }
  }
  const float gap = kHandGap * BoardFraming::PixelsPerReferencePixel();
  auto* rect = tutorialHand ? tutorialHand->GetComponent<engine::RectTransform>() : nullptr;
  auto* image = tutorialHand ? tutorialHand->GetComponent<engine::Image>() : nullptr;
  const glm::vec2 handSize = rect ? rect->screenRect().size() : glm::vec2(0.0f);
  // The four ways the hand can come, in the tutorial's order of preference.
  const HandSide sides[] = {
      {"tutorial_hand_left", kFingertipLeft, {0.0f, kFingertipLeft.y}, {right.x + gap, right.y}},
      {"tutorial_hand", kFingertip, {kFingertip.x, 1.0f}, {low.x, low.y - gap}},
      {"tutorial_hand_right", kFingertipRight, {1.0f, kFingertipRight.y}, {left.x - gap, left.y}},
      {"tutorial_hand_down", kFingertipDown, {kFingertipDown.x, 0.0f}, {high.x, high.y + gap}},
  };
  const HandSide* side = &sides[1];
  if (clearOfOthers) {
    // The hint points on a full board: the hand comes the way that covers the least of the other
    // stacks (and keeps on the screen), so it is plain which stack it means.
    side = &sides[ClearestSide(sides, handSize, *camera, pointed)];
  } else if (static_cast<float>(engine::Screen::width()) - right.x >= kRoomBeside * handSize.x) {
    side = &sides[0];
  }
  fromTheRight_ = side == &sides[0];
  const glm::vec2 tip = side->tip;
  handScreenPosition_ = glm::vec3(side->at, 0.0f);
  if (rect) {
    rect->pivot = side->pivot;
    rect->SetScreenPosition(glm::vec2(handScreenPosition_));
    const engine::Rect placed = rect->screenRect();
    fingertip_ = {placed.x + placed.width * tip.x, placed.y + placed.height * tip.y};
  }
  if (image) image->sprite = side->sprite;
  PlaceHint();
  tapStart_ = engine::Time::time();
  return true;
}

void TutorialManager::PlaceHint() {
  auto* rect = tutorialText1 ? tutorialText1->GetComponent<engine::RectTransform>() : nullptr;
  BoardFraming* framing = BoardFraming::instance;
  if (!rect || !framing) return;
  // In the widest free band of the screen: below the docks, or between the level's label and the
  // racks; never over the board, the docks or the racks.
  const engine::Rect safe = engine::Screen::safeArea();
  const float gap = kHintGap * BoardFraming::PixelsPerReferencePixel();
  const float height = rect->screenRect().height;
  const engine::Rect docks = framing->DocksScreenBounds();
  const engine::Rect racks = framing->RacksScreenBounds();
  const float below = docks.yMin() - gap - safe.yMin();
  float labelBottom = safe.yMax();
  if (LevelManager::instance && LevelManager::instance->levelTextHolder) {
    if (auto* label =
            LevelManager::instance->levelTextHolder->GetComponent<engine::RectTransform>())
      labelBottom = label->screenRect().yMin();
  }
  const float above = labelBottom - (racks.yMax() + gap);
  glm::vec2 at{safe.center().x, 0.0f};
  if (below >= height || below >= above) {
    at.y = safe.yMin() + 0.5f * (docks.yMin() - gap - safe.yMin());
  } else {
    at.y = racks.yMax() + gap + 0.5f * above;
  }
  rect->SetScreenPosition(at);
}

bool TutorialManager::PointAt(Plate* stack) {
  // Level 1's own hand keeps its stack.
  if (isTutorialActive_ || showing_.IsRunning()) return false;
  pointed_ = stack;
  if (!PlaceHand(true)) {
    pointed_ = engine::Ref<Plate>();
    return false;
  }
  isPointing_ = true;
  Show(tutorialHand, true);
  return true;
}

void TutorialManager::StopPointing() {
  if (!isPointing_) return;
  isPointing_ = false;
  pointed_ = engine::Ref<Plate>();
  Show(tutorialHand, false);
}

bool TutorialManager::isHandTapping() const {
  return (isTutorialActive_ || isPointing_) && tutorialHand && tutorialHand->activeInHierarchy();
}

void TutorialManager::Update() {
  if (!(isTutorialActive_ || isPointing_) || !tutorialHand) return;
  const double t = std::fmod(engine::Time::time() - tapStart_, kTapPeriod);
  float pressed = 0.0f;  // 0 lifted, 1 pressed
  if (t < kPressEnd) {
    pressed = static_cast<float>(t / kPressEnd);
  } else if (t < kHoldEnd) {
    pressed = 1.0f;
  } else if (t < kLiftEnd) {
    pressed = 1.0f - static_cast<float>((t - kHoldEnd) / (kLiftEnd - kHoldEnd));
  }
  pressed = pressed * pressed * (3.0f - 2.0f * pressed);
  const float scale = 1.0f - (1.0f - kPressedScale) * pressed;
  tutorialHand->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void TutorialManager::RemoveTutorial() {
  if (!isTutorialActive_) return;
  isTutorialActive_ = false;
  if (!OnTutorialLevel()) return;
  Show(tutorialHand, false);
  Show(tutorialText1, false);
}

}  // namespace game
