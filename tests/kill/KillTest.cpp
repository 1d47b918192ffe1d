// Saves survive a hard kill: a writer child (SaveWriter.cpp) plays and flushes its progress into
// one SQLite file, is killed with SIGKILL at a random moment, and the file must then open, pass
// PRAGMA integrity_check, and hold progress at least as far as the last flush the child reported
// as returned (and at most one level further: a flush may land just before the kill). The next
// child goes on from what it finds. TF_KILLS kills (default 40; `make kill-test` runs more).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "game/progress/UserProfileConstant.h"
#include "game/progress/UserProgressModel.h"
#include "platform/storage/native/SqliteKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

struct Ack {
  int level = 0;
  int shown = 0;
};

// The writer child, its standard output on a pipe the test reads.
class Writer {
 public:
  explicit Writer(const std::string& store) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execl(TF_SAVE_WRITER, TF_SAVE_WRITER, store.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Writer() {
    if (out_ >= 0) ::close(out_);
  }
  bool started() const { return pid_ > 0 && out_ >= 0; }

  // Reads the acknowledgements until `count` more have come or the child has ended.
  void ReadAcks(int count) {
    for (int seen = 0; seen < count;) {
      char c;
      if (::read(out_, &c, 1) != 1) return;
      if (c != '\n') {
        line_ += c;
        continue;
      }
      Ack ack;
      char word[8] = {};
      if (std::sscanf(line_.c_str(), "%7s %d %d", word, &ack.level, &ack.shown) == 3) {
        last_ = ack;
        heard_ = true;
        ++seen;
        if (std::string(word) == "ack") ++flushes_;
      }
      line_.clear();
    }
  }
  // SIGKILL to the child this writer started, and its exit collected.
  int Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return status;
  }
  // Acknowledgements that were written before the kill but not read yet count too.
  void DrainAfterKill() { ReadAcks(1 << 30); }
  const Ack& last() const { return last_; }
  bool heard() const { return heard_ || flushes_ > 0; }
  int flushes() const { return flushes_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string line_;
  Ack last_;
  bool heard_ = false;
  int flushes_ = 0;
};

std::string IntegrityCheck(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string result;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

int Kills() {
  const char* text = std::getenv("TF_KILLS");
  return text ? std::max(1, std::atoi(text)) : 40;
}

TEST(KillTest, ProgressFlushedBeforeAHardKillSurvivesIt) {
  const fs::path dir = fs::temp_directory_path() / ("tf-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "prefs.db").string();
  std::mt19937 random(12);
  Ack before;  // what the store held before this child started
  int acks = 0;
  const int kills = Kills();
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    Writer writer(file);
    ASSERT_TRUE(writer.started());
    // Some acknowledgements first (none: a kill while it opens the store and builds the game),
    // then a random moment within the next few flushes.
    writer.ReadAcks(static_cast<int>(random() % 6));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    const int status = writer.Kill();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
    writer.DrainAfterKill();
    acks += writer.flushes();
    const Ack flushed = writer.heard() ? writer.last() : before;

    ASSERT_EQ(IntegrityCheck(file), "ok");
    auto opened = platform::storage::SqliteKeyValueStore::Open(file);
    ASSERT_TRUE(opened) << opened.error;
    engine::Storage::Install(opened.store.get());
    game::UserProgressModel::ResetForTests();
    engine::RecordingLogSink log;
    const game::UserProgressModel& progress = game::UserProgressModel::Instance();
    EXPECT_TRUE(log.Of(engine::LogLevel::Error).empty()) << log.Of(engine::LogLevel::Error)[0];
    EXPECT_GE(progress.CurrentLevel(), flushed.level);
    EXPECT_LE(progress.CurrentLevel(), flushed.level + 1);
    EXPECT_GE(progress.CurrentLevelWithoutHardCount(), flushed.shown);
    EXPECT_LE(progress.CurrentLevelWithoutHardCount(), flushed.shown + 1);
    // The shown number never runs ahead of the level played: both move in one flush.
    EXPECT_LE(progress.CurrentLevelWithoutHardCount() - flushed.shown,
              progress.CurrentLevel() - flushed.level);
    EXPECT_FALSE(
        opened.store->HasKey(std::string(game::UserProfileConstant::KeyUserProgress) + ".corrupt"));
    before = {progress.CurrentLevel(), progress.CurrentLevelWithoutHardCount()};
    game::UserProgressModel::ResetForTests();
    engine::Storage::Install(nullptr);
    if (HasFatalFailure() || HasNonfatalFailure()) break;
  }
  EXPECT_GT(acks, kills / 2) << "the writers hardly flushed: the kills tested little";
  std::printf("kill test: %d kills, %d flushes acknowledged before them, reached level %d\n", kills,
              acks, before.level);
  fs::remove_all(dir);
}

}  // namespace
