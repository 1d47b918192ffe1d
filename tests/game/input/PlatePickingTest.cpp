// Picking stacks by touch on a small board seen by a camera looking straight down.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Plate.h"
#include "game/input/InputManager.h"
#include "game/ui/GameEvents.h"

using namespace engine;
using game::InputManager;
using game::Plate;

namespace {

class PlatePickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    GameObject* eye = scene.CreateGameObject("Main Camera");
    eye->transform().SetPosition({0.0f, 10.0f, 0.0f});
    eye->transform().SetRotation(EulerToQuat({90.0f, 0.0f, 0.0f}));  // looking down
    camera = eye->AddComponent<Camera>();
    input = scene.CreateGameObject("Input")->AddComponent<InputManager>();
    scene.Step(kFrame);
  }

  // A stack as the board builds it: a pick collider on "PlateLayer" one plate high.
  Plate* AddStack(glm::vec3 at, const char* name = "stack") {
    GameObject* o = scene.CreateGameObject(name);
    o->layer = Layers::NameToLayer("PlateLayer");
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {0.9f, 0.15f, 0.9f};
    box->center = {0.0f, 0.075f, 0.0f};
    return o->AddComponent<Plate>();
  }

  BoxCollider* AddBox(glm::vec3 at, glm::vec3 size, const char* layer) {
    GameObject* o = scene.CreateGameObject(layer);
    o->layer = Layers::NameToLayer(layer);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }

  glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

  // One frame with the given touch.
  void Touch(int finger, TouchPhase phase, glm::vec2 at) {
    scene.GetSystem<InputSystem>().QueueTouch({finger, at, phase});
    scene.Step(kFrame);
  }

  bool Holds(const Plate* plate, int finger) const {
    return input->selectedPlate == plate && input->selectedOnStart == plate &&
           input->fingerId == finger;
  }
  bool Idle() const {
    return !input->selectedPlate && !input->selectedOnStart && input->fingerId == -1;
  }

  static constexpr double kFrame = 1.0 / 60.0;
  Scene scene;
  Camera* camera = nullptr;
  InputManager* input = nullptr;
};

TEST_F(PlatePickingTest, TheFingerThatLandedOnAStackTapsItWhereverItLifts) {
  Plate* stack = AddStack({1.0f, 0.0f, 1.0f});
  Touch(7, TouchPhase::Began, ScreenOf({1.0f, 0.1f, 1.0f}));
  EXPECT_TRUE(Holds(stack, 7));
  Touch(7, TouchPhase::Moved, ScreenOf({-3.0f, 0.0f, -3.0f}));
  EXPECT_TRUE(Holds(stack, 7));
  Touch(7, TouchPhase::Ended, ScreenOf({-3.0f, 0.0f, -3.0f}));
  EXPECT_TRUE(Idle());

  // A touch on empty board holds nothing, and its lift taps nothing.
  Touch(2, TouchPhase::Began, ScreenOf({-3.0f, 0.0f, -3.0f}));
  EXPECT_TRUE(Idle());
}

TEST_F(PlatePickingTest, TheStackWhoseObjectIsNearestTheCameraIsPicked) {
  // Two layers: the lower stack is listed first, the upper one stands 0.75 nearer the eye.
  Plate* lower = AddStack({0.0f, 0.0f, 0.0f}, "lower");
  Plate* upper = AddStack({0.0f, 0.75f, 0.0f}, "upper");
  Touch(0, TouchPhase::Began, ScreenOf({0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Holds(upper, 0));
  Touch(0, TouchPhase::Ended, ScreenOf({0.0f, 0.0f, 0.0f}));
  (void)lower;

  // The object's position decides, not where the ray enters its collider: this tall box is hit
  // first, but its object lies farther from the camera than the short stack's.
  Plate* tall = AddStack({3.0f, 0.0f, 0.0f}, "tall");
  auto* tallBox = tall->gameObject()->GetComponent<BoxCollider>();
  tallBox->size = {0.9f, 4.0f, 0.9f};
  tallBox->center = {0.0f, 2.0f, 0.0f};
  Plate* shortOne = AddStack({3.0f, 1.0f, 0.0f}, "short");
  Touch(1, TouchPhase::Began, ScreenOf({3.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Holds(shortOne, 1));
}

TEST_F(PlatePickingTest, WhatLiesOnTheRayBeforeAStackDecidesByItsLayer) {
  // A tray's collider covers the stack from the camera: every hit is looked at, so the stack is
  // still found behind it.
  Plate* stack = AddStack({0.0f, 0.0f, 0.0f});
  AddBox({0.0f, 0.5f, 0.0f}, {2.2f, 0.2f, 2.2f}, "TrayLayer");
  Touch(0, TouchPhase::Began, ScreenOf({0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Holds(stack, 0));
  Touch(0, TouchPhase::Ended, ScreenOf({0.0f, 0.0f, 0.0f}));

  // A closed mystery tray's lid is pickable but no stack: it hides the stacks beneath it.
  AddStack({4.0f, 0.0f, 0.0f});
  AddBox({4.0f, 0.6f, 0.0f}, {2.2f, 0.2f, 2.2f}, "PlateLayer");
  Touch(0, TouchPhase::Began, ScreenOf({4.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Idle());
}

TEST_F(PlatePickingTest, OnlyTheRecordedFingerCounts) {
  Plate* first = AddStack({-2.0f, 0.0f, 0.0f});
  Plate* second = AddStack({2.0f, 0.0f, 0.0f});
  Touch(1, TouchPhase::Began, ScreenOf({-2.0f, 0.0f, 0.0f}));
  Touch(2, TouchPhase::Began, ScreenOf({2.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Holds(first, 1));
  Touch(2, TouchPhase::Ended, ScreenOf({2.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Holds(first, 1));
  Touch(1, TouchPhase::Ended, ScreenOf({2.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Idle());
  (void)second;
}

TEST_F(PlatePickingTest, SwitchesSuspendSelectingAndTapping) {
  Plate* stack = AddStack({0.0f, 0.0f, 0.0f});
  const glm::vec2 at = ScreenOf({0.0f, 0.0f, 0.0f});

  // A panel owns the screen: nothing is selected, and a finger that went down before it opened
  // does not tap on lift; once the panel is gone, that finger's next lift taps.
  Touch(4, TouchPhase::Began, at);
  input->isUIEnable = true;
  input->isClickEnable = false;
  Touch(4, TouchPhase::Ended, at);
  EXPECT_TRUE(Holds(stack, 4));
  Touch(5, TouchPhase::Began, at);
  EXPECT_TRUE(Holds(stack, 4));
  input->isUIEnable = false;
  input->isClickEnable = true;
  Touch(4, TouchPhase::Ended, at);
  EXPECT_TRUE(Idle());

  // Picking off with the screen still looked at: no new selection, no tap of a held one.
  input->isClickEnable = false;
  Touch(0, TouchPhase::Began, at);
  EXPECT_TRUE(Idle());
  input->isClickEnable = true;
  Touch(0, TouchPhase::Began, at);
  input->isClickEnable = false;
  Touch(0, TouchPhase::Ended, at);
  EXPECT_TRUE(Holds(stack, 0));
}

TEST_F(PlatePickingTest, ATouchOverAnInterfaceElementNeverReachesTheBoard) {
  Plate* stack = AddStack({0.0f, 0.0f, 0.0f});
  GameObject* canvasObject = scene.CreateGameObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  auto* root = canvasObject->AddComponent<RectTransform>();
  GameObject* button = scene.CreateGameObject("button", root->transform());
  button->AddComponent<RectTransform>()->sizeDelta = {300, 300};  // over the screen centre
  button->AddComponent<Image>();

  const glm::vec2 at = ScreenOf({0.0f, 0.0f, 0.0f});
  Touch(0, TouchPhase::Began, at);
  EXPECT_TRUE(Idle());

  // A held selection is not tapped by a lift over the button either.
  button->SetActive(false);
  Touch(0, TouchPhase::Began, at);
  button->SetActive(true);
  Touch(0, TouchPhase::Ended, at);
  EXPECT_TRUE(Holds(stack, 0));
}

TEST_F(PlatePickingTest, ALevelStartClearsAHeldSelection) {
  AddStack({0.0f, 0.0f, 0.0f});
  Touch(3, TouchPhase::Began, ScreenOf({0.0f, 0.0f, 0.0f}));
  ASSERT_FALSE(Idle());
  game::GameEvents::FireEventStartGameAction();
  EXPECT_TRUE(Idle());
}

}  // namespace
