/*
 * Checks that baked levels and the level list survive being written and read back, and pins the
 * error text for damaged input. Apart from the fixture case, the file tests build a value in code,
 * turn it into text, and then either compare what comes back or damage one spot in the JSON before
 * reading. The fixture comes from disk, so it checks the format without relying on the writer. The
 * colour parser is tested last because target colours are stored as names and need it to become a
 * ColorType.
 */
#include "game/content/LevelFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/storage/Json.h"
#include "game/content/ColorType.h"

namespace game {
namespace {

// A fixture that cannot be opened gives empty text instead of failing here, so a wrong name shows
// up later, in the reader.
TextAsset Fixture(const std::string& name) {
  std::ifstream in(std::string(TF_SOURCE_DIR) + "/tests/game/content/fixtures/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return {"fixtures/" + name, text.str()};
}

// Returns the keys in iteration order. The expected lists below are not alphabetical, so these
// checks also need a Json type that keeps the order of the text.
std::vector<std::string> Keys(const engine::Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Holds values that are easy to lose on the way: a level number with a letter, both states of each
// flag, and 0.1f, which has no exact binary form and comes back equal only if enough digits are
// written.
ProcessedLevelData SampleLevel() {
  ProcessedLevelData level;
  level.levelNumber = "12a";
  level.boxSize = 4;
  level.stackSize = 3;
  level.matchQuantity = 2;
  level.allPlates = {{ColorType::Cream, 3, true, false}, {ColorType::Red, 1, false, true}};
  level.allTargets = {{"Cream", 2}, {"Red", 1}};
  level.allTrays = {{0, {-1.25f, 0.5f, 3.0f}, true}, {7, {0.1f, 0.0f, -2.0f}, false}};
  return level;
}

TEST(LevelFilesTest, BakedLevelWrittenAndReadBackIsEqualWithKeysInFieldOrder) {
  for (bool pretty : {false, true}) {
    std::string text = WriteProcessedLevelData(SampleLevel(), pretty);
    EXPECT_EQ(ReadProcessedLevelData({"out.json", text}), SampleLevel());

    engine::Json json = engine::Json::parse(text);
    EXPECT_EQ(Keys(json),
              (std::vector<std::string>{"levelNumber", "boxSize", "stackSize", "matchQuantity",
                                        "allPlates", "allTargets", "allTrays"}));
    // Searches the raw text, which does not depend on how the parser orders keys. The first
    // "stackSize" is the level's own, since allPlates with its stack sizes comes later.
    EXPECT_LT(text.find("\"boxSize\""), text.find("\"stackSize\""));
    EXPECT_EQ(Keys(json["allPlates"][0]),
              (std::vector<std::string>{"color", "stackSize", "isMystery", "isTwin"}));
    EXPECT_EQ(Keys(json["allTrays"][0]),
              (std::vector<std::string>{"idx", "position", "isMystery"}));
    EXPECT_EQ(json["allPlates"][0]["color"], 10)
        << "a stack colour is written as its integer value";
    EXPECT_EQ(json["allTargets"][0]["color"], "Cream") << "a target colour is written as its name";
  }
  // Called without the second argument, so this also fixes the default: indented by two spaces.
  EXPECT_NE(WriteProcessedLevelData(SampleLevel()).find("\n  \"boxSize\": 4,\n"), std::string::npos)
      << "written levels are indented";
}

TEST(LevelFilesTest, BakedFixtureReadsStackColoursAsIntegersAndTargetColoursAsNames) {
  ProcessedLevelData level = ReadProcessedLevelData(Fixture("level_3.json"));
  EXPECT_EQ(level.levelNumber, "3a");
  ASSERT_EQ(level.allPlates.size(), 4u);
  EXPECT_EQ(level.allPlates[0].color, ColorType::Red);
  EXPECT_EQ(level.allPlates[1], (PlateInfo{ColorType::Green, 2, true, false}));
  ASSERT_EQ(level.allTargets.size(), 3u);
  // The reader keeps a target colour as plain text. A name in the wrong case therefore passes
  // reading and turns into NoColor only when it is parsed.
  EXPECT_EQ(ParseColorType(level.allTargets[0].color), ColorType::Red);
  EXPECT_EQ(ParseColorType(level.allTargets[1].color), ColorType::NoColor)
      << "\"red\" is not a member name";
  ASSERT_EQ(level.allTrays.size(), 1u);
  EXPECT_EQ(level.allTrays[0].position, glm::vec3(-1.5f, 0.0f, 2.25f));
}

TEST(LevelFilesTest, LevelListWrittenAndReadBackIsEqual) {
  AllLevelData list;
  for (int i = 1; i <= 20; ++i) {
    // The remainders vary the three counts between entries: i = 5 gives 2, 0 and 1. An entry read
    // from the wrong place would not compare equal.
    list.levels.push_back({std::to_string(i), 3, 4, i % 3, i % 5, i % 2, 2, {"Red", "Blue"}, {}});
  }
  // Index 4 is the level named "5". It alone has extra targets, so both empty and filled lists
  // make the round trip.
  list.levels[4].extraTargets = {"Cyan"};
  std::string text = WriteAllLevelData(list);
  AllLevelData back = ReadAllLevelData({"levels.json", text});
  EXPECT_EQ(back, list);
  EXPECT_EQ(back.levels.size(), 20u);
  EXPECT_EQ(Keys(engine::Json::parse(text)["levels"][0]),
            (std::vector<std::string>{"levelNumber", "stackSize", "boxSize", "mysteryPlateNumber",
                                      "mysteryTrayNumber", "twinPlateNumber", "matchQuantity",
                                      "allTargets", "extraTargets"}));
}

// The message is only the expected start of the error text, not all of it.
struct BadFile {
  std::string text;
  std::string message;
};

TEST(LevelFilesTest, BadBakedFilesNameTheFileAndKeyPath) {
  engine::Json good = engine::Json::parse(WriteProcessedLevelData(SampleLevel()));
  // Applies the change to a fresh copy, so each case has exactly one fault and the cases do not
  // build on each other.
  auto with = [&](auto change) {
    engine::Json json = good;
    change(json);
    return json.dump();
  };
  // Paths count from zero, and several cases damage the second element to prove that the index is
  // the real one. 11 is one above the highest colour value. 4294967296 is 2 to the power 32, which
  // would become 0 if it were cut to 32 bits without a range check.
  const BadFile cases[] = {
      {with([](engine::Json& j) { j["allPlates"][1]["stackSize"] = "3"; }),
       "levels/12.json: allPlates[1].stackSize: expected an integer, found a string"},
      {with([](engine::Json& j) { j["allPlates"][0]["color"] = "Red"; }),
       "levels/12.json: allPlates[0].color: expected an integer, found a string"},
      {with([](engine::Json& j) { j["allPlates"][0]["color"] = 11; }),
       "levels/12.json: allPlates[0].color: 11 is not a ColorType value (0 to 10)"},
      {with([](engine::Json& j) { j["allTrays"][1]["position"].erase("z"); }),
       "levels/12.json: allTrays[1].position.z: missing key"},
      {with([](engine::Json& j) { j.erase("boxSize"); }), "levels/12.json: boxSize: missing key"},
      {with([](engine::Json& j) { j["matchQuantity"] = 4294967296LL; }),
       "levels/12.json: matchQuantity: integer 4294967296 is out of range (-2147483648 to "
       "2147483647)"},
      {with([](engine::Json& j) { j["allTargets"][1]["color"] = 1; }),
       "levels/12.json: allTargets[1].color: expected a string, found an integer"},
      {"{\"levelNumber\": \"1\",", "levels/12.json: not valid JSON: "},
  };
  for (const BadFile& c : cases) {
    try {
      ReadProcessedLevelData({"levels/12.json", c.text});
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::JsonReadError& error) {
      // Compares only as many characters as the case gives, because the text after "not valid
      // JSON: " is left open.
      EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
    }
  }
}

TEST(LevelFilesTest, BadLevelListNamesTheEntry) {
  AllLevelData list;
  list.levels.resize(3);
  engine::Json json = engine::Json::parse(WriteAllLevelData(list));
  // Puts the fault in the last entry and in the second item of its list, so the message has to
  // carry both indices, 2 and 1.
  json["levels"][2]["allTargets"] = engine::Json::array({"Red", false});
  try {
    ReadAllLevelData({"levels.json", json.dump()});
    FAIL() << "accepted";
  } catch (const engine::JsonReadError& error) {
    EXPECT_STREQ(error.what(),
                 "levels.json: levels[2].allTargets[1]: expected a string, found a boolean");
  }
}

TEST(ColorTypeTest, OnlyExactMemberNamesParse) {
  for (int value = 0; value <= 10; ++value) {
    auto color = static_cast<ColorType>(value);
    EXPECT_EQ(ParseColorType(ColorTypeName(color)), color) << ColorTypeName(color);
  }
  EXPECT_STREQ(ColorTypeName(ColorType::Lavender), "Lavender");
  // An unknown name is not an error but gives NoColor. Ignoring case, trimming spaces or accepting
  // digits would each break one of these.
  for (const char* name : {"red", "RED", " Red", "Red ", "1", "", "Magenta", "NoColour"}) {
    EXPECT_EQ(ParseColorType(name), ColorType::NoColor) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace game
