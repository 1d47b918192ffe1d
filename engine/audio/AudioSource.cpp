/*
 * Broadcasts what sources are asked to play to a process-wide list of listeners. Play, PlayOneShot
 * and Stop update the source's own state first and then call Notify, so a listener that reads the
 * source sees the new state.
 */
#include "engine/audio/AudioSource.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
struct Listener {
  int id;
  std::function<void(const AudioSource&, const AudioEvent&)> fn;
};
std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}
int gNextListener = 1;
}  // namespace

void AudioSource::Play() {
  isPlaying_ = true;
  Notify({AudioEvent::Kind::Play, clip, volume, loop, mute, 1.0f});
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
  ++oneShots_;
  // With volume 0.8 and scale 0.5 the event carries volume 0.4, and also the bare 0.5 so a
  // listener can recompute the gain later.
  Notify(
      {AudioEvent::Kind::PlayOneShot, oneShotClip, volume * volumeScale, false, mute, volumeScale});
}

void AudioSource::Stop() {
  isPlaying_ = false;
  Notify({AudioEvent::Kind::Stop, clip, volume, loop, mute, 1.0f});
}

int AudioSource::AddListener(std::function<void(const AudioSource&, const AudioEvent&)> listener) {
  int id = gNextListener++;
  Listeners().push_back({id, std::move(listener)});
  return id;
}

void AudioSource::RemoveListener(int id) {
  auto& all = Listeners();
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (it->id == id) {
      all.erase(it);
      return;
    }
  }
}

void AudioSource::Notify(const AudioEvent& event) const {
  // Iterating over a copy lets a listener add or remove listeners during the call without
  // invalidating the loop.
  auto copy = Listeners();
  for (auto& l : copy) l.fn(*this, event);
}

}  // namespace engine
