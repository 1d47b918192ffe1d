#pragma once
// An application that never ends by itself: Quit() is only counted, so a test or the simulator can
// see that the game asked for it and go on looking.

#include <string>

#include "engine/services/ApplicationService.h"

namespace engine {

class RecordingApplication : public ApplicationService {
 public:
  RecordingApplication();

  void Quit() override { ++quitCount_; }
  std::string DataPath() const override { return dataPath_; }

  int quitCount() const { return quitCount_; }
  bool quitRequested() const { return quitCount_ > 0; }
  void SetDataPath(std::string path) { dataPath_ = std::move(path); }

  // "<temp folder>/trayfall-data": a writable place that is not the player's real data.
  static std::string DefaultDataPath();

 private:
  int quitCount_ = 0;
  std::string dataPath_;
};

}  // namespace engine
