/*
 * Pins how layer names, slot numbers and mask bits map to each other: fixed slots for reserved
 * names, a lasting slot for a new name from its first lookup, and empty results for bad input.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"

using namespace engine;

TEST(LayersTest, ReservedNamesKeepTheirSlots) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
}

TEST(LayersTest, NewNamesTakeStableUserSlots) {
  const int plate = Layers::NameToLayer("LayersTest.Plate");
  const int tray = Layers::NameToLayer("LayersTest.Tray");
  EXPECT_GE(plate, Layers::kFirstUserLayer);
  EXPECT_LT(tray, Layers::kCount);
  EXPECT_NE(plate, tray);
  EXPECT_EQ(Layers::NameToLayer("LayersTest.Plate"), plate);
  EXPECT_EQ(Layers::LayerToName(tray), "LayersTest.Tray");
  // Each layer sets one bit: slots 10 and 11, say, would give 1024 | 2048 = 3072.
  EXPECT_EQ(LayerMask::GetMask({"LayersTest.Plate", "LayersTest.Tray"}),
            (1u << plate) | (1u << tray));
}

TEST(LayersTest, InvalidNamesAndIndicesGiveNothing) {
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::LayerToName(-1), "");
  EXPECT_EQ(Layers::LayerToName(32), "");
  EXPECT_EQ(LayerMask::Of(-1), 0u);
  // Index 32 is one past the last bit, and shifting 1u by it would be undefined in C++.
  EXPECT_EQ(LayerMask::Of(32), 0u);
  EXPECT_FALSE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, Layers::kIgnoreRaycast));
  EXPECT_TRUE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, Layers::kDefault));
}
