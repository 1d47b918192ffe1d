// `trayfall-level render` as a designer runs it: the program draws a level file to a PNG, and the
// picture is read back where the game, built the same way at the same screen size, puts each
// stack. No stored pictures: each check compares with the colours the level was built with.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/look/GameMeshes.h"
#include "platform/app/DeviceLanguage.h"
#include "platform/headless/HeadlessGame.h"
#include "tests/support/GameFixture.h"
#include "tools/GameAtLevel.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFixture;

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and error together
};

ToolRun RunTool(const std::string& arguments) {
  ToolRun run;
  const std::string command = std::string(TF_LEVEL_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;

  // The mean of the 3 x 3 pixels around a screen point (origin bottom left, as the engine counts).
  glm::ivec3 At(glm::vec2 screen) const {
    const int cx = static_cast<int>(screen.x), cy = height - 1 - static_cast<int>(screen.y);
    glm::ivec3 sum(0);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const std::size_t i = (static_cast<std::size_t>(cy + dy) * width + (cx + dx)) * 3;
        sum += glm::ivec3(rgb[i], rgb[i + 1], rgb[i + 2]);
      }
    }
    return sum / 9;
  }
};

bool Load(const std::string& path, Picture* picture) {
  int channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &picture->width, &picture->height, &channels, 3);
  if (!data) return false;
  picture->rgb.assign(data, data + static_cast<std::size_t>(picture->width) * picture->height * 3);
  stbi_image_free(data);
  return true;
}

float Distance(glm::ivec3 a, glm::ivec3 b) { return glm::length(glm::vec3(a - b)); }

glm::ivec3 ToRgb(const glm::vec4& c) {
  return glm::ivec3(glm::round(glm::clamp(glm::vec3(c), 0.0f, 1.0f) * 255.0f));
}

class RenderCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(TF_TEST_OUT_DIR) /
           ("render-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path dir_;
};

// Two trays side by side and one above their middle, which grays the column of stacks under it:
// stacks 0-3 and 4-7 below, 8-11 above, two colours of six stacks each.
std::string SmallLevel() {
  return GameFixture::LevelJson("3", 2, 2,
                                {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.75f, 0.0f}},
                                {{1, 0},
                                 {3, 0},
                                 {1, 0},
                                 {3, 0},
                                 {3, 0},
                                 {1, 0},
                                 {3, 0},
                                 {1, 0},
                                 {1, 0},
                                 {3, 0},
                                 {3, 0},
                                 {1, 0}},
                                {"Red", "Blue", "Red", "Blue", "Red", "Blue"});
}

TEST_F(RenderCommandTest, EachStackShowsItsColourWhereTheGameStandsIt) {
  const std::string level = Write("3.json", SmallLevel());
  const std::string png = (dir_ / "3.png").string();
  const ToolRun run = RunTool("render " + level + " -o " + png + " --width 270");
  ASSERT_EQ(run.status, 0) << run.output;
  Picture picture;
  ASSERT_TRUE(Load(png, &picture)) << png;
  ASSERT_EQ(picture.width, 270);
  ASSERT_EQ(picture.height, 584);  // a 390 x 844 phone's shape

  // The same game at the same size, as the picture was taken: level 3 from its file's name.
  engine::MemoryKeyValueStore store;
  tools::StartAtLevel(store, 3, true);
  platform::HeadlessOptions options;
  options.store = &store;
  options.screenWidth = picture.width;
  options.screenHeight = picture.height;
  platform::LanguageForRun language("en", "");
  platform::HeadlessGame game(tools::ContentAtLevel(*game::ReadTextFile(level), 3), options);
  game.Start();
  ASSERT_TRUE(game.runner().Settle());
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const auto& stacks = game.runner().stacks().entries();
  ASSERT_EQ(stacks.size(), 12u);
  int gray = 0;
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    game::Plate* stack = stacks[i].plate.get();
    ASSERT_NE(stack, nullptr);
    const glm::vec3 top = stack->singlePlates.back()->transform()->position() +
                          glm::vec3(0.0f, game::look::kPlateWell, 0.0f);
    const glm::ivec3 pixel = picture.At(glm::vec2(camera->WorldToScreenPoint(top)));
    if (stack->isGray) {
      // Under the upper tray, out of sight from above.
      ++gray;
      continue;
    }
    EXPECT_LT(Distance(pixel, ToRgb(stack->lightColor)), 40.0f)
        << "stack " << i << " shows (" << pixel.x << ", " << pixel.y << ", " << pixel.z << ")";
  }
  EXPECT_EQ(gray, 4);  // the upper tray covers one column of places in each tray below
  // Beyond the board, the backdrop: neither red nor blue.
  const glm::ivec3 corner = picture.At({5.0f, 5.0f});
  for (const auto& entry : stacks)
    EXPECT_GT(Distance(corner, ToRgb(entry.plate->lightColor)), 60.0f);
}

TEST_F(RenderCommandTest, RefusesWhatItCannotDrawNamingWhy) {
  const std::string good = Write("3.json", SmallLevel());
  const std::string broken = Write("4.json", "{\"levelNumber\": \"4\"}");
  std::string unsound = SmallLevel();
  unsound.replace(unsound.find("\"Blue\""), 6, "\"blue\"");  // a colour that is no member name
  const std::string misnamed = Write("5.json", unsound);
  const std::string out = (dir_ / "x.png").string();
  struct Case {
    std::string arguments;
    int status;
    std::string said;
  };
  const std::vector<Case> cases = {
      {good + " -o " + out + " --width 10", 2, "--width: expected a whole number from 64 to 2160"},
      {good + " -o " + out + " --width wide", 2, "--width: expected a whole number"},
      {good + " -o " + out + " --width", 2, "--width needs a value"},
      {good, 2, "either -o FILE.png or --sheet FILE.png"},
      {good + " " + good + " -o " + out, 2, "-o draws one level file"},
      {(dir_ / "absent.json").string() + " -o " + out, 1, "absent.json: cannot be read"},
      {broken + " -o " + out, 1, "4.json: "},
      {misnamed + " -o " + out, 1, "5.json: allTargets[1].color"},
      {"--sheet " + out + " " + good + " " + misnamed, 1, "5.json: allTargets[1].color"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool("render " + c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << c.arguments << "\n" << run.output;
    EXPECT_FALSE(fs::exists(out)) << c.arguments;
  }
}

TEST_F(RenderCommandTest, ASheetHoldsEveryLevelInRowsAndIsTheSameOnEveryRun) {
  const std::string a = Write("3.json", SmallLevel());
  const std::string b = Write("7.json", SmallLevel());
  const std::string first = (dir_ / "sheet1.png").string();
  const std::string second = (dir_ / "sheet2.png").string();
  const std::string files = a + " " + b + " " + a;
  ASSERT_EQ(RunTool("render --sheet " + first + " --width 64 --columns 2 " + files).status, 0);
  ASSERT_EQ(RunTool("render --sheet " + second + " --width 64 --columns 2 " + files).status, 0);
  Picture sheet;
  ASSERT_TRUE(Load(first, &sheet));
  // Two to a row: two columns wide and two rows tall, each thumbnail 64 x 138 under its label.
  EXPECT_GT(sheet.width, 2 * 64);
  EXPECT_LT(sheet.width, 3 * 64);
  EXPECT_GT(sheet.height, 2 * 138);
  EXPECT_LT(sheet.height, 3 * 138);
  std::ifstream one(first, std::ios::binary), two(second, std::ios::binary);
  const std::string bytesOne((std::istreambuf_iterator<char>(one)), {});
  const std::string bytesTwo((std::istreambuf_iterator<char>(two)), {});
  EXPECT_EQ(bytesOne, bytesTwo);
}

}  // namespace
