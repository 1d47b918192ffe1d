#pragma once
// Analytics that sends nothing and keeps every report, in order, for tests and the simulator.

#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"

namespace engine {

struct AnalyticsReport {
  enum class Kind { LevelStart, LevelFinished };
  Kind kind = Kind::LevelStart;
  std::string levelName;
  bool completed = false;  // LevelFinished only
  int score = 0;           // LevelFinished only

  friend bool operator==(const AnalyticsReport&, const AnalyticsReport&) = default;
};

class RecordingAnalytics : public AnalyticsService {
 public:
  void ReportLevelStart(const std::string& levelName) override;
  void ReportLevelFinished(bool completed, int score, const std::string& levelName) override;

  const std::vector<AnalyticsReport>& reports() const { return reports_; }
  void Clear() { reports_.clear(); }

 private:
  std::vector<AnalyticsReport> reports_;
};

}  // namespace engine
