// Fingers on the interface's controls, through the real picking of the game scene: a press and a
// lift on the same control click it; anything else does not.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameFixture.h"

using testing_support::GameFixture;
using testing_support::GameSetup;

namespace {

// A missing object fails the test but does not stop it: the caller goes on with (-1, -1). An
// object without a RectTransform gives the same point with no failure of its own.
glm::vec2 CentreOf(GameFixture& f, const std::string& name) {
  engine::GameObject* o = f.game().scene().Find(name);
  EXPECT_NE(o, nullptr) << name;
  auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->screenRect().center() : glm::vec2(-1.0f);
}

bool SettingsShown(GameFixture& f) {
  auto* panel = f.game().refs().uiManager->settingsPanel.get();
  return panel && panel->activeInHierarchy();
}

}  // namespace

TEST(ControlTouchTest, APressAndLiftOnAControlClickItOnce) {
  struct Case {
    const char* name;
    // Added to the control's centre for the lift only. The press lands on the centre in both
    // cases, so -600 in y moves just the lift.
    glm::vec2 liftOffset;
    bool clicks;
  };
  const Case cases[] = {
      {"liftedOnTheControl", {0.0f, 0.0f}, true},
      {"slidOffBeforeTheLift", {0.0f, -600.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new game: the first one leaves the settings open, and the ASSERT_FALSE
    // below would stop the second.
    GameFixture f(GameSetup{});
    f.Start();
    f.Advance(0.5);
    ASSERT_FALSE(SettingsShown(f));
    glm::vec2 at = CentreOf(f, "SettingsButton");
    f.game().Touch(0, at);
    // The press gets a frame of its own, so the next check sees its effect before any lift.
    f.game().Frame();
    EXPECT_FALSE(SettingsShown(f)) << "the press alone clicks nothing";
    f.game().Lift(0, at + c.liftOffset);
    f.game().Frame();
    EXPECT_EQ(SettingsShown(f), c.clicks);
  }
}

TEST(ControlTouchTest, ALiftOnAControlWithoutItsPressClicksNothing) {
  GameFixture f(GameSetup{});
  f.Start();
  f.Advance(0.5);
  glm::vec2 at = CentreOf(f, "SettingsButton");
  // The reverse of the slid-off case: here the press is 600 away and only the lift is on the
  // control.
  f.game().Touch(0, at + glm::vec2(0.0f, -600.0f));
  f.game().Frame();
  f.game().Lift(0, at);
  f.game().Frame();
  EXPECT_FALSE(SettingsShown(f));
}
