/*
 * Turns the events of audio sources into backend voices and keeps those voices in step with their
 * sources. Events arrive through the listener registered in the constructor, and OnEvent starts or
 * stops voices at once, recording them in the source's Tracked entry. Update later works through
 * the same entries, dropping ended voices, refreshing gains and discarding entries whose source is
 * gone.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>

namespace engine {

AudioPlayer::AudioPlayer(AudioBackend& backend) : backend_(backend) {
  listener_ = AudioSource::AddListener(
      [this](const AudioSource& source, const AudioEvent& event) { OnEvent(source, event); });
}

AudioPlayer::~AudioPlayer() {
  // Unregistering comes first, so no later event can call into a destroyed player.
  AudioSource::RemoveListener(listener_);
  for (auto& tracked : tracked_) StopAll(tracked);
}

// With volume 0.5, scale 0.5 and masterGain 0.8 the gain is 0.2; a negative product becomes 0.
float AudioPlayer::GainOf(const AudioSource& source, float volumeScale) const {
  if (source.mute) return 0.0f;
  return std::max(0.0f, source.volume * volumeScale * masterGain);
}

AudioPlayer::Tracked& AudioPlayer::TrackedFor(const AudioSource& source) {
  for (auto& tracked : tracked_) {
    // A destroyed source's address may be reused by a new one: match only live entries.
    if (tracked.key == &source && tracked.source) return tracked;
  }
  tracked_.push_back({&source, Ref<const AudioSource>(&source), 0, {}});
  return tracked_.back();
}

void AudioPlayer::StopAll(Tracked& tracked) {
  if (tracked.main) backend_.Stop(tracked.main);
  for (auto& shot : tracked.oneShots) backend_.Stop(shot.voice);
  tracked.main = 0;
  tracked.oneShots.clear();
}

void AudioPlayer::OnEvent(const AudioSource& source, const AudioEvent& event) {
  Tracked& tracked = TrackedFor(source);
  switch (event.kind) {
    case AudioEvent::Kind::Play:
      // The old voice must be stopped before its number is overwritten, or nothing could stop it
      // afterwards. A failed Start leaves 0, meaning no main voice.
      if (tracked.main) backend_.Stop(tracked.main);
      tracked.main = backend_.Start(event.clip, GainOf(source, 1.0f), event.loop);
      return;
    case AudioEvent::Kind::PlayOneShot: {
      AudioBackend::Voice voice =
          backend_.Start(event.clip, GainOf(source, event.volumeScale), false);
      if (voice) tracked.oneShots.push_back({voice, event.volumeScale});
      return;
    }
    case AudioEvent::Kind::Stop:
      StopAll(tracked);
      return;
  }
}

void AudioPlayer::Update() {
  backend_.Update();
  for (auto& tracked : tracked_) {
    const AudioSource* source = tracked.source.get();
    // Only the voices are stopped here; the entry is erased after the loop, so tracked_ doesn't
    // change while it is being walked.
    if (!source) {
      StopAll(tracked);
      continue;
    }
    if (tracked.main && !backend_.IsPlaying(tracked.main)) tracked.main = 0;
    if (tracked.main) backend_.SetGain(tracked.main, GainOf(*source, 1.0f));
    auto& shots = tracked.oneShots;
    shots.erase(std::remove_if(shots.begin(), shots.end(),
                               [this](const OneShot& s) { return !backend_.IsPlaying(s.voice); }),
                shots.end());
    for (auto& shot : shots) backend_.SetGain(shot.voice, GainOf(*source, shot.volumeScale));
  }
  tracked_.erase(
      std::remove_if(tracked_.begin(), tracked_.end(), [](const Tracked& t) { return !t.source; }),
      tracked_.end());
}

int AudioPlayer::playingVoices() const {
  int count = 0;
  for (auto& tracked : tracked_) {
    count += (tracked.main && backend_.IsPlaying(tracked.main)) ? 1 : 0;
    for (auto& shot : tracked.oneShots) count += backend_.IsPlaying(shot.voice) ? 1 : 0;
  }
  return count;
}

}  // namespace engine
