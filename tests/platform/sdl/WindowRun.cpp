#include "tests/platform/sdl/WindowRun.h"

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stb/stb_image.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/UserProfileConstant.h"
#include "platform/storage/native/SqliteKeyValueStore.h"

namespace window_test {

engine::Color Image::At(int x, int y) const {
  const int row = height - 1 - y;
  if (x < 0 || x >= width || row < 0 || row >= height) return {0.0f, 0.0f, 0.0f, 0.0f};
  const std::size_t i = (static_cast<std::size_t>(row) * width + x) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

Image LoadPng(const std::string& path) {
  Image image;
  int channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!data) return {};
  image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
  stbi_image_free(data);
  return image;
}

namespace {

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy under window-shots/ in the build folder (the tests' working folder), named after the test,
// so a person can look at what the checks looked at.
void KeepForPeople(const std::string& shot) {
  static int serial = 0;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "shot";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  std::error_code ignored;
  std::filesystem::create_directories("window-shots", ignored);
  std::filesystem::copy_file(shot, "window-shots/" + name + "-" + std::to_string(++serial) + ".png",
                             std::filesystem::copy_options::overwrite_existing, ignored);
}

}  // namespace

ProgramResult RunTrayfall(const sim_test::TempDir& dir, const std::vector<std::string>& args,
                          bool underXvfb, const std::string& env) {
  const std::string errFile = (dir.path() / "stderr.txt").string();
  // Under the sanitizers the GL driver's and X library's own allocations would count as leaks of
  // the program; ours are checked by the other tests.
  std::string command =
      env + " ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" + Quoted((dir.path() / "data").string()) +
      " ";
  // Tests run side by side, each with a server of its own: -a takes the first free display from a
  // number of this process's own, so two servers rarely race for one number.
  if (underXvfb)
    command += "xvfb-run -a -n " + std::to_string(200 + ::getpid() % 4000) +
               " -s '-screen 0 1280x1024x24' ";
  command += Quoted(TF_TRAYFALL);
  for (const auto& arg : args) command += " " + Quoted(arg);
  command += " >/dev/null 2>" + Quoted(errFile);
  int raw = std::system(command.c_str());
  ProgramResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.err = ReadFile(errFile);
  return result;
}

std::string ProgressAt(int level) {
  return "{\"_currentLevel\":" + std::to_string(level) +
         ",\"_currentLevelWithoutHardCount\":" + std::to_string(level) +
         ",\"_tutorialProgress\":100,\"_levelProgressList\":[],\"_mysteryPlateUnlocked\":false,"
         "\"_mysteryTrayUnlocked\":false,\"_twinPlateUnlocked\":false}";
}

ScriptedShot::ScriptedShot(const std::string& script, int level) {
  const std::string shot = (dir.path() / "shot.png").string();
  const std::string text = "screen 540 960\n" + script + "screenshot " + shot + "\n";
  const std::string file = dir.Write("play.sim", text);
  const std::string storeFile = (dir.path() / "store.db").string();
  if (level > 0) {
    auto opened = platform::storage::SqliteKeyValueStore::Open(storeFile);
    EXPECT_TRUE(opened) << opened.error;
    if (opened) {
      opened.store->SetString(game::UserProfileConstant::KeyUserProgress, ProgressAt(level));
      opened.store->Flush();
    }
    twinStore.SetString(game::UserProfileConstant::KeyUserProgress, ProgressAt(level));
  }
  // In the game's own language, as the twin (which has no device language) speaks it.
  result =
      RunTrayfall(dir, {"--seed", "1", "--store", storeFile, "--lang", "zh", "--script", file});
  image = LoadPng(shot);
  KeepForPeople(shot);
  platform::SimulatorOptions options;
  options.store = &twinStore;
  twin = std::make_unique<sim_test::SimRun>(std::vector<std::string>{}, options);
  twin->Run(text);
}

engine::Rect ScriptedShot::RectOf(const std::string& name) {
  engine::GameObject* o = twin->simulator->game().scene().Find(name);
  auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->screenRect() : engine::Rect{};
}

float Distance(const engine::Color& a, const engine::Color& b) {
  return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
}

}  // namespace window_test
