// One program at a time on a store file: a second one would read the file once and then write its
// own, older progress over the first one's. Two real processes, and nothing is killed: this test
// holds the file through the store, and the programs it starts must refuse it and say why.
#if !defined(__EMSCRIPTEN__)

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/storage/native/SqliteKeyValueStore.h"

using platform::storage::SqliteKeyValueStore;
namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs `program` with `args` through the shell, quoted, and waits for it to end by itself.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
  auto quote = [](const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  };
  std::string command = quote(program);
  for (const auto& arg : args) command += " " + quote(arg);
  command += " 2>&1 </dev/null";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class StoreFileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tf-store-lock-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    file = (dir / "same.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  std::string file;
};

TEST_F(StoreFileLockTest, ASecondStoreOnTheFileIsRefusedUntilTheFirstIsGone) {
  auto first = SqliteKeyValueStore::Open(file);
  ASSERT_TRUE(first) << first.error;
  first.store->SetInt("level", 3);
  first.store->Flush();

  auto second = SqliteKeyValueStore::Open(file);
  EXPECT_FALSE(second);
  EXPECT_TRUE(second.inUse);
  EXPECT_NE(second.error.find(file + ": in use by another program"), std::string::npos)
      << second.error;

  first.store.reset();
  auto third = SqliteKeyValueStore::Open(file);
  ASSERT_TRUE(third) << third.error;
  EXPECT_EQ(third.store->GetInt("level"), 3);
}

// The simulator, and the window, which opens its store before it opens a window, so this needs
// no display: each refuses the held file with exit status 2, naming it.
TEST_F(StoreFileLockTest, ProgramsOnAStoreAnotherProgramHoldsSayWhoHasItAndExit2) {
  std::vector<std::string> programs;
#ifdef TF_PROGRAM_TRAYFALL_SIM
  programs.push_back(TF_PROGRAM_TRAYFALL_SIM);
#endif
#ifdef TF_PROGRAM_TRAYFALL
  programs.push_back(TF_PROGRAM_TRAYFALL);
#endif
  ASSERT_FALSE(programs.empty()) << "the build has neither trayfall-sim nor trayfall";
  const std::string assets = std::string(TF_SOURCE_DIR) + "/assets";
  ::setenv("TRAYFALL_ASSETS", assets.c_str(), 1);

  auto held = SqliteKeyValueStore::Open(file);
  ASSERT_TRUE(held) << held.error;
  held.store->SetInt("level", 3);
  held.store->Flush();
  for (const auto& program : programs) {
    SCOPED_TRACE(program);
    ProgramRun run = RunProgram(program, {"--store", file});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(file + ": in use by another program"), std::string::npos)
        << run.output;
  }
  EXPECT_EQ(held.store->GetInt("level"), 3);

  // Once this test lets go, the simulator plays on the same file.
  held.store.reset();
#ifdef TF_PROGRAM_TRAYFALL_SIM
  ProgramRun run = RunProgram(TF_PROGRAM_TRAYFALL_SIM, {"--store", file, "--summary"});
  EXPECT_EQ(run.status, 0) << run.output;
#endif
}

}  // namespace

#endif  // __EMSCRIPTEN__
