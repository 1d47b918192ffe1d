/*
 * Checks the button, toggle and image controls and the pointer test over the UI. The first four
 * tests call a control directly in a bare scene and look at what its listeners or getters report.
 * The last one builds a canvas at the default screen size, then hides its panel in three ways: by
 * deactivating it, by disabling the canvas and by destroying it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"

using namespace engine;

TEST(ControlsTest, ButtonClicksOnlyWhenItCan) {
  Scene scene;
  auto* button = scene.CreateGameObject("next")->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->Click();
  button->interactable = false;
  button->Click();
  button->interactable = true;
  // The button is interactable again by now, so the inactive object alone makes the third click
  // count for nothing.
  button->gameObject()->SetActive(false);
  button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST(ControlsTest, ListenersMayRemoveThemselvesAndOthersWhileCalled) {
  Scene scene;
  auto* button = scene.CreateGameObject("b")->AddComponent<Button>();
  std::vector<int> calls;
  int second = 0;
  int first = button->onClick.AddListener([&] {
    calls.push_back(1);
    // Both ids are captured by reference, because they get their values only after the lambdas are
    // made; by the first click they hold the real ids.
    button->onClick.RemoveListener(first);
    button->onClick.RemoveListener(second);
    // A listener added during a click waits for the next one: the first click records 1 and the
    // second records 3.
    button->onClick.AddListener([&] { calls.push_back(3); });
  });
  second = button->onClick.AddListener([&] { calls.push_back(2); });
  button->Click();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  button->Click();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(ControlsTest, ToggleTellsListenersOfRealChangesOnly) {
  Scene scene;
  auto* toggle = scene.CreateGameObject("sfx")->AddComponent<Toggle>();
  std::vector<bool> told;
  toggle->onValueChanged.AddListener([&](bool on) { told.push_back(on); });
  // Fixes the starting value without a notice, so the next call changes nothing. Click then turns
  // it on (told true), SetIsOn(true) is no change, and the last call tells false.
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetIsOn(false);
  toggle->Click();
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_FALSE(toggle->isOn());
}

TEST(ControlsTest, ImageFillStaysInRange) {
  Scene scene;
  auto* image = scene.CreateGameObject("ring")->AddComponent<Image>();
  // The NAN case expects exactly 0: a NaN that was kept would fail the comparison, since it equals
  // nothing.
  const std::pair<float, float> cases[] = {
      {0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}};
  for (auto [given, kept] : cases) {
    image->SetFillAmount(given);
    EXPECT_EQ(image->fillAmount(), kept);
  }
}

TEST(ControlsTest, PointerIsOverShownBlockingElementsOnly) {
  Screen::Reset();
  Scene scene;
  GameObject* canvasObject = scene.CreateGameObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  auto* root = canvasObject->AddComponent<RectTransform>();
  GameObject* panel = scene.CreateGameObject("panel", root->transform());
  auto* panelRect = panel->AddComponent<RectTransform>();
  panelRect->sizeDelta = {400, 200};  // centred: x 340..740, y 860..1060
  panel->AddComponent<Image>();
  GameObject* labelObject = scene.CreateGameObject("label", root->transform());
  labelObject->AddComponent<RectTransform>()->anchoredPosition = {0, -600};  // centre (540, 360)
  auto* label = labelObject->AddComponent<Text>();
  label->raycastTarget = false;

  EXPECT_TRUE(UI::IsPointerOverUI({540, 960}));
  EXPECT_TRUE(UI::IsPointerOverUI({340, 860}));  // the edge counts
  EXPECT_FALSE(UI::IsPointerOverUI({339, 960}));
  EXPECT_FALSE(UI::IsPointerOverUI({540, 360}));  // a label that lets touches through
  // One hit, the panel's image: the root has a rectangle but no graphic.
  EXPECT_EQ(scene.GetSystem<UISystem>().RaycastAll({540, 960}).size(), 1u);

  panel->SetActive(false);
  EXPECT_FALSE(UI::IsPointerOverUI({540, 960}));
  panel->SetActive(true);
  canvas->SetEnabled(false);
  EXPECT_FALSE(UI::IsPointerOverUI({540, 960}));
  canvas->SetEnabled(true);
  scene.Destroy(panel);
  scene.Step(1.0 / 60);
  EXPECT_FALSE(UI::IsPointerOverUI({540, 960}));
  ASSERT_EQ(scene.GetSystem<UISystem>().graphics().size(),
            1u);  // the label, shown though not a target
  EXPECT_EQ(scene.GetSystem<UISystem>().graphics()[0], label);
}
