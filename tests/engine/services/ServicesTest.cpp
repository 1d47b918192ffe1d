/*
 * Exercises the process-wide Services registry through its accessors. Each one hands out a
 * built-in recording or fixed version until a test installs its own object, and
 * Services::Recording() gives the test a way to read what the built-ins logged and to set how they
 * answer. This state is shared by the whole process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Services.h"

using namespace engine;

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { Services::Reset(); }
  void TearDown() override { Services::Reset(); }
};

// All three strengths feed one counter, so count shows that a call reached this object but not
// which strength it had.
class CountingHaptics : public HapticsService {
 public:
  void Light() override { ++count; }
  void Medium() override { ++count; }
  void Heavy() override { ++count; }
  int count = 0;
};

}  // namespace

TEST_F(ServicesTest, DefaultsAreTheRecordingVersionsAndKeepCallsInOrder) {
  Services::Analytics().ReportLevelStart("7a");
  Services::Analytics().ReportLevelFinished(false, 0, "7a");
  Services::Analytics().ReportLevelFinished(true, 120, "8");
  using Kind = AnalyticsReport::Kind;
  // A start report carries false and 0 in the two fields it has no argument for.
  EXPECT_EQ(Services::Recording().analytics.reports(),
            (std::vector<AnalyticsReport>{{Kind::LevelStart, "7a", false, 0},
                                          {Kind::LevelFinished, "7a", false, 0},
                                          {Kind::LevelFinished, "8", true, 120}}));

  Services::Haptics().Heavy();
  Services::Haptics().Light();
  Services::Haptics().Medium();
  Services::Haptics().Light();
  EXPECT_EQ(Services::Recording().haptics.impulses(),
            (std::vector<HapticImpulse>{HapticImpulse::Heavy, HapticImpulse::Light,
                                        HapticImpulse::Medium, HapticImpulse::Light}));
  EXPECT_STREQ(HapticImpulseName(HapticImpulse::Heavy), "Heavy");

  EXPECT_FALSE(Services::Recording().application.quitRequested());
  Services::Application().Quit();
  Services::Application().Quit();
  // Quitting is only recorded here, so the test process lives on, and repeated calls add up: two
  // calls give 2.
  EXPECT_EQ(Services::Recording().application.quitCount(), 2);
  EXPECT_EQ(Services::Application().DataPath(), RecordingApplication::DefaultDataPath());
  EXPECT_EQ(Services::Clock().Now(), FixedLocalClock::kDefaultStart);
}

TEST_F(ServicesTest, InstalledServiceReplacesTheBuiltInUntilRemoved) {
  // The registry is given the addresses of these locals, so they have to stay alive for as long as
  // they are installed; the Reset() below takes them out before the test ends.
  CountingHaptics device;
  FixedLocalClock clock({2030, 6, 1, 8, 0, 0});
  Services::InstallHaptics(&device);
  Services::InstallClock(&clock);
  Services::Haptics().Medium();
  EXPECT_EQ(device.count, 1);
  EXPECT_TRUE(Services::Recording().haptics.impulses().empty());
  EXPECT_EQ(Services::Clock().Now().year, 2030);

  // Passing nullptr brings the recording version back for this one service. The next Medium()
  // therefore lands in the recording, whose size becomes 1, while device.count stays at 1.
  Services::InstallHaptics(nullptr);
  Services::Haptics().Medium();
  EXPECT_EQ(device.count, 1);
  EXPECT_EQ(Services::Recording().haptics.impulses().size(), 1u);
  EXPECT_EQ(Services::Clock().Now().year, 2030);  // the others stay installed

  Services::Reset();
  EXPECT_EQ(Services::Clock().Now(), FixedLocalClock::kDefaultStart);
  EXPECT_TRUE(Services::Recording().haptics.impulses().empty());
}

TEST_F(ServicesTest, PermissionsFollowTheSimulatedAnswer) {
  const std::string post = "android.permission.POST_NOTIFICATIONS";
  // This is the object behind Services::Permissions(), so an answer set through the reference
  // decides the next request made through the accessor.
  RecordingPermissions& permissions = Services::Recording().permissions;
  EXPECT_FALSE(Services::Permissions().HasPermission(post));

  permissions.SetAnswerToRequests(false);
  Services::Permissions().RequestPermission(post);
  EXPECT_FALSE(Services::Permissions().HasPermission(post));

  permissions.SetAnswerToRequests(true);
  Services::Permissions().RequestPermission(post);
  Services::Permissions().RequestPermission("camera");
  EXPECT_TRUE(Services::Permissions().HasPermission(post));
  // Refused requests count as well: one under false and one under true make 2, and the one for
  // "camera" is counted apart.
  EXPECT_EQ(permissions.RequestCount(post), 2);
  EXPECT_EQ(permissions.requests(), (std::vector<std::string>{post, post, "camera"}));

  // A refusal later does not take back what was granted; the settings screen can.
  permissions.SetAnswerToRequests(false);
  Services::Permissions().RequestPermission(post);
  EXPECT_TRUE(Services::Permissions().HasPermission(post));
  permissions.SetGranted(post, false);
  EXPECT_FALSE(Services::Permissions().HasPermission(post));
}

TEST_F(ServicesTest, DataPathIsConfigurable) {
  Services::Recording().application.SetDataPath("/tmp/elsewhere");
  EXPECT_EQ(Services::Application().DataPath(), "/tmp/elsewhere");
  Services::Reset();
  EXPECT_EQ(Services::Application().DataPath(), RecordingApplication::DefaultDataPath());
}
