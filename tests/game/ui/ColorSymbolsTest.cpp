#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/content/ColorType.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Target.h"
#include "game/ui/ColorSymbols.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/ui/UiScenario.h"
#include "tests/platform/headless/SimTestSupport.h"

using game::ColorType;
using testing_support::GameFixture;
using testing_support::GameSetup;
using namespace ui_testing;

namespace {

// Tray 0: Red, a hidden Green, Blue, Yellow; tray 1, a closed mystery tray: four Purple stacks.
// Red is wanted first, so Blue and Yellow go to the docks.
std::string SymbolLevel() {
  return GameFixture::LevelJson(
      "1", 2, 1, {{0, 0, 0}, {4, 0, 0, true}}, {{1}, {2, 0, true}, {3}, {4}, {5}, {5}, {5}, {5}},
      {"Red", "Green", "Blue", "Yellow", "Purple", "Purple", "Purple", "Purple"});
}

GameSetup SymbolSetup() {
  GameSetup setup;
  setup.levels = {SymbolLevel()};
  setup.startLevel = 2;  // past the tutorial; one file, so it is played again
  return setup;
}

std::multiset<ColorType> ColorsOf(const std::vector<game::ColorSymbols::Mark>& marks) {
  std::multiset<ColorType> colors;
  for (const auto& m : marks) colors.insert(m.color);
  return colors;
}

bool MarkAt(const std::vector<game::ColorSymbols::Mark>& marks, ColorType color, glm::vec3 near) {
  for (const auto& m : marks) {
    if (m.color == color &&
        glm::distance(glm::vec2(m.position.x, m.position.z), glm::vec2(near.x, near.z)) < 0.05f)
      return true;
  }
  return false;
}

int ShownSymbols(engine::Scene& scene) {
  int shown = 0;
  engine::GameObject* root = scene.Find("ColorSymbols");
  if (!root) return -1;
  for (engine::Transform* child : root->transform().children())
    shown += child->gameObject()->activeSelf() &&
             !child->gameObject()->GetComponent<engine::Text>()->text.empty();
  return shown;
}

}  // namespace

TEST(ColorSymbolsTest, OffOnAFreshInstallAndStoredWhenSwitched) {
  GameFixture f(SymbolSetup());
  f.Start();
  ASSERT_TRUE(f.Settle());
  f.Frame();
  auto* symbols = f.game().refs().colorSymbols;
  ASSERT_NE(symbols, nullptr);
  EXPECT_TRUE(symbols->marks().empty());
  EXPECT_EQ(ShownSymbols(f.scene()), 0);
  Ui().settingsPanel->SetActive(true);
  f.Frame();
  auto* panel = Ui().settingsPanel->GetComponent<game::SettingsPanel>();
  ASSERT_TRUE(panel->toggleColorSymbols);
  EXPECT_FALSE(panel->toggleColorSymbols->isOn());
  panel->toggleColorSymbols->SetIsOn(true);
  EXPECT_EQ(f.memoryStore().FindInt(game::ColorSymbols::kKey), 1);
  f.Frame();
  EXPECT_FALSE(symbols->marks().empty());
  EXPECT_EQ(ShownSymbols(f.scene()), static_cast<int>(symbols->marks().size()));
  panel->toggleColorSymbols->SetIsOn(false);
  EXPECT_EQ(f.memoryStore().FindInt(game::ColorSymbols::kKey), 0);
  f.Frame();
  EXPECT_EQ(ShownSymbols(f.scene()), 0);
}

// Every colour that shows carries its symbol: the stacks' tops, the targets, the docks that hold
// plates. A colour that is hidden (a mystery stack, a closed mystery tray, a gray stack) carries
// none, so the aid gives nothing away.
TEST(ColorSymbolsTest, EveryShownColourCarriesItsSymbolAndNoHiddenOneDoes) {
  engine::MemoryKeyValueStore store;
  store.SetInt(game::ColorSymbols::kKey, 1);
  GameSetup setup = SymbolSetup();
  setup.store = &store;
  GameFixture f(setup);
  f.Start();
  ASSERT_TRUE(f.Settle());
  f.Frame();
  const auto& marks = f.game().refs().colorSymbols->marks();
  auto top = [&f](int i) { return f.stack(i)->singlePlates.back()->transform()->position(); };
  EXPECT_TRUE(MarkAt(marks, ColorType::Red, top(0)));
  EXPECT_TRUE(MarkAt(marks, ColorType::Blue, top(2)));
  EXPECT_TRUE(MarkAt(marks, ColorType::Yellow, top(3)));
  // The targets on the board (the ones still waiting off it are not built yet, or hidden).
  auto targets = [&f](ColorType color) {
    std::size_t n = 0;
    for (const auto& t : f.core().allTargets())
      n += t && t->gameObject()->activeInHierarchy() && t->color == color;
    return n;
  };
  ASSERT_EQ(targets(ColorType::Red), 1u);
  const auto colors = ColorsOf(marks);
  EXPECT_EQ(colors.count(ColorType::Green), targets(ColorType::Green))
      << "the Green target's, not the hidden stack's";
  EXPECT_EQ(colors.count(ColorType::Purple), targets(ColorType::Purple))
      << "the Purple targets', none for the stacks in the closed tray";
  EXPECT_EQ(colors.count(ColorType::Red), 2u) << "the Red stack and the Red target";
  // Blue goes to a dock: its stack's symbol goes with the stack, the dock takes one.
  ASSERT_TRUE(f.Hit(2));
  ASSERT_TRUE(f.Settle());
  f.Frame();
  EXPECT_EQ(ColorsOf(marks).count(ColorType::Blue), 1u + targets(ColorType::Blue))
      << "the dock's, besides the Blue target's";
  // Covered, a stack shows gray and loses its symbol.
  f.stack(3)->EnableGrayLayer();
  f.Frame();
  EXPECT_FALSE(MarkAt(marks, ColorType::Yellow, top(3)));
  // One symbol per palette colour, all different.
  std::set<std::string> seen;
  for (int c = 1; c <= 10; ++c)
    seen.insert(game::ColorSymbols::SymbolOf(static_cast<ColorType>(c)));
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen.count(""), 0u);
  EXPECT_EQ(game::ColorSymbols::SymbolOf(ColorType::NoColor), "");
}

// The aid only draws: the same taps end in the same state with it on and off.
TEST(ColorSymbolsTest, TheAidChangesNothingInTheRules) {
  auto play = [](bool aid) {
    engine::MemoryKeyValueStore store;
    if (aid) store.SetInt(game::ColorSymbols::kKey, 1);
    platform::SimulatorOptions options;
    options.store = &store;
    sim_test::SimRun run({}, options);
    run.Run("settle\ntap 3\ntap 0\ntap 2\ntap 1\nsettle\n");
    engine::Json state = run.state();
    EXPECT_EQ(state["switches"]["colorSymbols"], aid);
    state.erase("switches");
    state.erase("t");
    return state;
  };
  EXPECT_EQ(play(true).dump(), play(false).dump());
}
