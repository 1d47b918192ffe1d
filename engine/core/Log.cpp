/*
 * Writes each line to stderr, when that is enabled, and then calls the registered sinks directly,
 * before Write returns. One shared state holds the sinks, the next id and the switch, and the
 * static Log methods work on it. RecordingLogSink registers itself on construction, keeps the
 * lines it hears and unregisters when destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  LogSink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool stderrEnabled = true;
};

// Built on first use, so logging works even from the constructors of globals in other files.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  auto& state = State();
  if (state.stderrEnabled) {
    // The line in one write, without printf.
    const std::string shown =
        std::string("[") + LogLevelName(level) + "] " + line.text.c_str() + "\n";
    std::fputs(shown.c_str(), stderr);
  }
  // A sink may add or remove sinks; walk a copy.
  auto sinks = state.sinks;
  // A sink added during this walk gets its first line from the next Write.
  for (auto& entry : sinks) entry.sink(line);
}

int Log::AddSink(LogSink sink) {
  auto& state = State();
  // Ids count up and are not handed out again after a removal, so a stale id removes nothing.
  int id = state.nextId++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->id == id) {
      sinks.erase(it);
      return;
    }
  }
}

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

RecordingLogSink::RecordingLogSink() {
  // The callback holds this object's address, which is why the class cannot be copied and removes
  // its sink in the destructor.
  id_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

RecordingLogSink::~RecordingLogSink() { Log::RemoveSink(id_); }

std::vector<std::string> RecordingLogSink::Of(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& line : lines_) {
    if (line.level == level) out.push_back(line.text);
  }
  return out;
}

bool RecordingLogSink::Contains(LogLevel level, std::string_view fragment) const {
  for (auto& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
