// LevelInfo's argument order and the asset-path attribute.
#include <gtest/gtest.h>

#include "game/content/AssetPathAttribute.h"
#include "game/content/LevelInfo.h"

namespace game {
namespace {

TEST(LevelInfoTest, InitAllDataTakesTraysBeforeTargets) {
  LevelInfo info;
  // The three numbers share a type, so the compiler cannot catch a swap; the distinct values 3, 4
  // and 2 make one visible.
  info.InitAllData("7a", 3, 4, 2, std::vector<engine::Ref<Plate>>(5),
                   std::vector<engine::Ref<Tray>>(2), std::vector<engine::Ref<Target>>(3));
  EXPECT_EQ(info.levelNumber, "7a");
  EXPECT_EQ(info.stackSize, 3);
  EXPECT_EQ(info.boxSize, 4);
  EXPECT_EQ(info.matchQuantity, 2);
  EXPECT_EQ(info.allPlates.size(), 5u);
  EXPECT_EQ(info.allTrays.size(), 2u);
  EXPECT_EQ(info.allTargets.size(), 3u);
}

struct WithPath {
  static constexpr AssetPathAttribute kAssetPath{"NotificationSettings"};
};
struct WithoutPath {};
// Has a member of the right name but the wrong type, so HasAssetPath has to look at the type as
// well.
struct WrongKind {
  static constexpr const char* kAssetPath = "NotAnAttribute";
};

TEST(AssetPathAttributeTest, ClassesWithAndWithoutAPathAreTold) {
  static_assert(HasAssetPath<WithPath>);
  static_assert(!HasAssetPath<WithoutPath>);
  static_assert(!HasAssetPath<WrongKind>);
  EXPECT_EQ(AssetPathOf<WithPath>(), "NotificationSettings");
  // A class without a path still compiles here and gives an empty optional rather than an empty
  // string.
  EXPECT_EQ(AssetPathOf<WithoutPath>(), std::nullopt);
}

}  // namespace
}  // namespace game
