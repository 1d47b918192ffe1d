// Two instances of the game on one storage, each having read it when it started (two tabs, two
// programs): the one that plays the lower level must not take the stored level back when it saves.

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Json.h"
#include "game/progress/UserProfileConstant.h"
#include "game/progress/UserProgressModel.h"
#include "tests/support/SharedDiskStore.h"

namespace game {
namespace {

using test_support::SharedDiskStore;

class ProgressAcrossInstancesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UserProgressModel::ResetForTests();
    engine::Storage::Install(nullptr);
  }
  // The game's record as it runs over `store`, loaded from it on first use.
  static UserProgressModel& PlayOn(SharedDiskStore& store) {
    UserProgressModel::ResetForTests();
    engine::Storage::Install(&store);
    return UserProgressModel::Instance();
  }
  // The counters the storage holds: what a new instance would start from.
  std::pair<int, int> Stored() const {
    auto it = disk.find(UserProfileConstant::KeyUserProgress);
    if (it == disk.end()) return {0, 0};
    UserProgressModel record;
    EXPECT_TRUE(engine::TryFromJsonText(std::get<std::string>(it->second), record));
    return {record.CurrentLevel(), record.CurrentLevelWithoutHardCount()};
  }

  SharedDiskStore::Disk disk;
};

TEST_F(ProgressAcrossInstancesTest, AWinOnALowerLevelKeepsTheHigherStoredLevel) {
  SharedDiskStore a(disk);
  SharedDiskStore b(disk);  // both started before either played

  UserProgressModel& first = PlayOn(a);
  first.UpdateLevels(1, 1);
  first.UpdateLevels(1, 0);  // a hard level: the shown number stays
  ASSERT_EQ(Stored(), std::make_pair(3, 2));

  UserProgressModel& second = PlayOn(b);
  ASSERT_EQ(second.CurrentLevel(), 1) << "b read the storage before a's wins";
  second.UpdateLevels(1, 1);
  EXPECT_EQ(second.CurrentLevel(), 2) << "b plays on from its own level";
  EXPECT_EQ(Stored(), std::make_pair(3, 2)) << "neither counter went back";

  // Each counter keeps the higher on its own: b's shown number passes a's first.
  second.UpdateLevels(0, 1);
  EXPECT_EQ(Stored(), std::make_pair(3, 3));
  second.UpdateLevels(1, 1);
  second.UpdateLevels(1, 1);
  EXPECT_EQ(Stored(), std::make_pair(4, 5)) << "once past, b's own progress is stored";
}

}  // namespace
}  // namespace game
