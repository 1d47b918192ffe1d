#pragma once
// The publisher analytics SDK as the game sees it: two fire-and-forget reports, no extra
// properties, nothing read back.

#include <string>

namespace engine {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // A level began to be played; `levelName` is the game's level text.
  virtual void ReportLevelStart(const std::string& levelName) = 0;
  // A level ended: won (`completed`) or lost, with its score.
  virtual void ReportLevelFinished(bool completed, int score, const std::string& levelName) = 0;
};

}  // namespace engine
