#pragma once
// Helpers of the simulator tests: a temporary folder with level files, the program run with
// captured output, and its JSON lines read back.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/storage/JsonValue.h"
#include "game/content/LevelFiles.h"
#include "platform/headless/SimulatorProgram.h"

namespace sim_test {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    static int serial = 0;
    // CTest runs tests in parallel, each in its own process; the web build's processes all share
    // one pid, so the test's own name keeps the folders apart.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    for (char& c : owner) {
      if (c == '/') c = '_';
    }
    path_ =
        fs::temp_directory_path() / ("trayfall-sim-test-" + owner + "-" +
                                     std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& text) const {
    fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

 private:
  fs::path path_;
};

// Level files n.json in `dir`/levels and a matching level list; returns the two options.
inline std::vector<std::string> WriteLevels(const TempDir& dir,
                                            const std::vector<std::string>& levels) {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    dir.Write("levels/" + std::to_string(i + 1) + ".json", levels[i]);
  }
  std::string listFile = dir.Write("level_list.json", game::LevelListFor(levels.size()));
  return {"--levels", (dir.path() / "levels").string(), "--level-list", listFile};
}

struct ProgramRun {
  int status = -1;
  std::string out, err;
  // The output's lines parsed as JSON (for --json runs).
  std::vector<engine::Json> Records() const {
    std::vector<engine::Json> records;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) records.push_back(engine::Json::parse(line));
    return records;
  }
};

inline ProgramRun RunProgram(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  ProgramRun run;
  run.status = platform::RunSimulatorProgram(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace sim_test

#include "game/scene/GameContent.h"
#include "platform/headless/Simulator.h"

namespace sim_test {

// The level list for `count` level files named 1..count.
inline std::string LevelList(std::size_t count) { return game::LevelListFor(count); }

// A simulator over the given level files (empty: the bundled ones) that collects its records.
struct SimRun {
  platform::RecordCollector collected;
  std::unique_ptr<platform::Simulator> simulator;

  explicit SimRun(const std::vector<std::string>& levels = {},
                  platform::SimulatorOptions options = {}) {
    std::unique_ptr<game::GameContent> content;
    if (levels.empty()) {
      content = game::GameContent::Load(game::GameContentPaths::Bundled());
    } else {
      std::vector<game::TextAsset> files;
      for (std::size_t i = 0; i < levels.size(); ++i)
        files.push_back({std::to_string(i + 1) + ".json", levels[i]});
      content = game::GameContent::FromTexts(std::move(files),
                                             {"level_list.json", LevelList(levels.size())});
    }
    simulator =
        std::make_unique<platform::Simulator>(std::move(content), options, collected.sink());
  }
  const std::vector<engine::Json>& Run(const std::string& script) {
    simulator->Run(platform::ParseScript(script, "test.sim"));
    return collected.records;
  }
  const std::vector<engine::Json>& records() const { return collected.records; }
  const engine::Json& state() const { return collected.records.back(); }

  // The records of one type, or of one type whose `key` has `value`.
  std::vector<engine::Json> Of(const std::string& type) const {
    std::vector<engine::Json> out;
    for (const auto& r : collected.records) {
      if (r["type"] == type) out.push_back(r);
    }
    return out;
  }
  // Names of the event hub fires, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& r : Of("event")) names.push_back(r["name"].get<std::string>());
    return names;
  }
  // Index of the first record matching, or -1.
  int IndexOf(const std::string& type, const std::string& key, const engine::Json& value) const {
    for (std::size_t i = 0; i < collected.records.size(); ++i) {
      const auto& r = collected.records[i];
      if (r["type"] == type && r.contains(key) && r[key] == value) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace sim_test
