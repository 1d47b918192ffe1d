/*
 * Checks that a palette is read from JSON, indexed by colour, looked up and written back. Load
 * fills the list of colours and refuses bad input with an error naming the file and key path;
 * SetData then builds the light, dark and texture indexes that the lookups use, so it has to run
 * before GetColor or GetDarkColor. Problems found while indexing or looking up are logged instead
 * of thrown, and a RecordingLogSink captures them.
 */
#include "game/content/AllColors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace game {
namespace {

// The returned name is not the path read from disk; the error tests expect that name in the
// message. If the file cannot be opened the text is empty.
TextAsset PaletteFixture() {
  std::ifstream in(std::string(TF_SOURCE_DIR) + "/tests/game/content/fixtures/palette.json");
  std::stringstream text;
  text << in.rdbuf();
  return {"assets/palette.json", text.str()};
}

TEST(AllColorsTest, LoadedPaletteInAnyOrderGivesOneValuePerListedColour) {
  AllColors palette = AllColors::Load(PaletteFixture());
  EXPECT_TRUE(palette.ColorIndex.empty()) << "nothing is indexed before SetData";
  // Created just before SetData so that the empty log speaks for the indexing step.
  engine::RecordingLogSink log;
  palette.SetData();
  EXPECT_TRUE(log.lines().empty());

  for (const auto* index : {&palette.ColorIndex, &palette.DarkColorIndex}) {
    EXPECT_EQ(index->size(), 3u);
  }
  EXPECT_EQ(palette.ColorIndex.at(ColorType::Red), engine::Color(1.0f, 0.25f, 0.25f, 1.0f));
  EXPECT_EQ(palette.DarkColorIndex.at(ColorType::Red), engine::Color(0.5f, 0.1f, 0.1f, 1.0f));
  EXPECT_EQ(palette.ColorIndex.at(ColorType::Blue), engine::Color(0.2f, 0.4f, 1.0f, 1.0f));
  EXPECT_EQ(palette.GetDarkColor(ColorType::NoColor), engine::Color(0.4f, 0.4f, 0.4f, 1.0f));
  EXPECT_EQ(palette.TextureIndex,
            (std::map<ColorType, std::string>{{ColorType::NoColor, ""},
                                              {ColorType::Red, "plate_red"},
                                              {ColorType::Blue, "plate_blue"}}));
}

TEST(AllColorsTest, DuplicateColourIsLoggedAndTheFirstEntryKept) {
  AllColors palette;
  // The two Red entries differ in light colour, texture and dark colour, so each index shows by
  // itself which entry it kept.
  palette.colors = {{ColorType::Red, {1, 0, 0, 1}, "first", {0.5f, 0, 0, 1}},
                    {ColorType::Green, {0, 1, 0, 1}, "green", {0, 0.5f, 0, 1}},
                    {ColorType::Red, {0.9f, 0, 0, 1}, "second", {0.4f, 0, 0, 1}}};
  engine::RecordingLogSink log;
  palette.SetData();
  EXPECT_EQ(
      log.Of(engine::LogLevel::Error),
      (std::vector<std::string>{"palette: Red is listed more than once; the first entry is kept"}));
  EXPECT_EQ(palette.GetColor(ColorType::Red), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(palette.GetDarkColor(ColorType::Red), engine::Color(0.5f, 0, 0, 1));
  EXPECT_EQ(palette.TextureIndex.at(ColorType::Red), "first");

  log.Clear();
  // Had the indexes or the duplicate check carried state over, the second call would report Green
  // and both Red entries as repeats, giving three errors instead of one.
  palette.SetData();
  EXPECT_EQ(log.Of(engine::LogLevel::Error).size(), 1u)
      << "a second call rebuilds, it does not pile up";
  EXPECT_EQ(palette.ColorIndex.size(), 2u);
}

TEST(AllColorsTest, MissingColourIsLoggedAndDrawnInThePlainMissingColour) {
  AllColors palette;
  palette.colors = {{ColorType::Red, {1, 0, 0, 1}, "", {0.5f, 0, 0, 1}}};
  palette.SetData();
  // Made after SetData, so the errors it holds come from the two lookups of Cyan, each of which
  // names the index that missed.
  engine::RecordingLogSink log;
  EXPECT_EQ(palette.GetColor(ColorType::Cyan), AllColors::kMissingColor);
  EXPECT_EQ(palette.GetDarkColor(ColorType::Cyan), AllColors::kMissingColor);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no light colour for Cyan"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no dark colour for Cyan"));
}

TEST(AllColorsTest, BadPaletteFileNamesFileAndKeyPath) {
  TextAsset file = PaletteFixture();
  // Swaps the nine characters of the first such value for a string. If the fixture no longer held
  // that text, find would give npos and replace would throw outside the try block, failing the
  // test.
  file.text.replace(file.text.find("\"g\": 0.25"), 9, "\"g\": \"x\"");
  try {
    AllColors::Load(file);
    FAIL() << "accepted";
  } catch (const engine::JsonReadError& error) {
    EXPECT_STREQ(error.what(),
                 "assets/palette.json: colors[1].color.g: expected a number, found a string");
  }
}

// A palette of no colours drew every plate and target in the missing colour.
TEST(AllColorsTest, APaletteWithNoColoursIsRefusedNamingTheFile) {
  try {
    AllColors::Load({"assets/palette.json", R"({"colors":[]})"});
    FAIL() << "accepted";
  } catch (const engine::JsonReadError& error) {
    EXPECT_STREQ(error.what(), "assets/palette.json: colors: the palette lists no colours");
  }
}

TEST(AllColorsTest, PaletteWrittenAndLoadedBackIsEqual) {
  AllColors palette = AllColors::Load(PaletteFixture());
  // Compares the colour lists, not the indexes, which are empty on both sides until SetData runs.
  AllColors back = AllColors::Load({"again.json", engine::ToJsonText(palette, true)});
  EXPECT_EQ(back.colors, palette.colors);
}

}  // namespace
}  // namespace game
