/*
 * Appends each analytics report to a list in call order.
 */
#include "engine/services/RecordingAnalytics.h"

namespace engine {

void RecordingAnalytics::ReportLevelStart(const std::string& levelName) {
  // A level start has no result, so completed and score get fixed fillers.
  reports_.push_back({AnalyticsReport::Kind::LevelStart, levelName, false, 0});
}

void RecordingAnalytics::ReportLevelFinished(bool completed, int score,
                                             const std::string& levelName) {
  reports_.push_back({AnalyticsReport::Kind::LevelFinished, levelName, completed, score});
}

}  // namespace engine
