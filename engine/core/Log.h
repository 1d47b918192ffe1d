#pragma once
// The engine's log: three levels, any number of sinks. Every line goes to every sink in the order
// the sinks were added; the default sink writes to stderr and can be switched off (tests and the
// simulator read the log through their own sinks instead).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Returns an id for RemoveSink.
  static int AddSink(LogSink sink);
  static void RemoveSink(int id);
  static void SetStderrEnabled(bool enabled);
};

// Captures every line written while it lives; for tests.
class RecordingLogSink {
 public:
  RecordingLogSink();
  ~RecordingLogSink();
  RecordingLogSink(const RecordingLogSink&) = delete;
  RecordingLogSink& operator=(const RecordingLogSink&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Lines of one level, in order.
  std::vector<std::string> Of(LogLevel level) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
