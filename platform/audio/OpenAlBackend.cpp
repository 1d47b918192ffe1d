#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SteadyClock.h"

namespace platform::audio {
namespace {

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  }
  return pcm;
}

}  // namespace

OpenAlBackend::OpenAlBackend(const SoundBank& bank, std::vector<std::string> coming)
    : coming_(std::move(coming)) {
  for (const auto& clip : bank.clips()) Add(clip);
}

void OpenAlBackend::Add(const SoundClip& clip) {
  if (buffers_.count(clip.name)) return;  // the first clip of a name is the one kept
  coming_.erase(std::remove(coming_.begin(), coming_.end(), clip.name), coming_.end());
  std::vector<std::int16_t> pcm = ToPcm16(clip.samples);
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
               kSampleRate);
  if (alGetError() != AL_NO_ERROR) {
    engine::Log::Error("Audio: OpenAL refused the clip \"" + clip.name + "\"");
    alDeleteBuffers(1, &buffer);
    return;
  }
  buffers_[clip.name] = buffer;
}

OpenAlBackend::~OpenAlBackend() {
  for (auto& slot : slots_) {
    alSourceStop(slot.source);
    alDeleteSources(1, &slot.source);
  }
  for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

OpenAlBackend::Slot* OpenAlBackend::SlotOf(Voice voice) {
  for (auto& slot : slots_) {
    if (voice && slot.voice == voice) return &slot;
  }
  return nullptr;
}

const OpenAlBackend::Slot* OpenAlBackend::SlotOf(Voice voice) const {
  return const_cast<OpenAlBackend*>(this)->SlotOf(voice);
}

OpenAlBackend::Slot* OpenAlBackend::FreeSlot() {
  const auto now = engine::SteadyClock::now();
  const auto faded = std::chrono::duration<double>(kFadeSeconds);
  // A free source that has finished fading out; failing that a new source; failing that the one
  // that was stopped longest ago, whose fade is furthest along.
  Slot* stopped = nullptr;
  for (auto& slot : slots_) {
    if (slot.voice && IsPlaying(slot.voice)) continue;
    if (now - slot.stoppedAt >= faded) return &slot;
    if (!stopped || slot.stoppedAt < stopped->stoppedAt) stopped = &slot;
  }
  if (static_cast<int>(slots_.size()) < kMaxVoices) {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) {
      // Sounds are not placed in space: each plays as it was rendered, whatever the listener
      // does. Set once for the source's life: in a browser each change of place rebuilds the
      // source's panning, and a tap starts several sounds in one frame.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
      slots_.push_back({source, 0, false, {}});
      return &slots_.back();
    }
  }
  if (stopped) return stopped;
  // Every voice busy: cut the oldest one-shot.
  Slot* oldest = nullptr;
  for (auto& slot : slots_) {
    if (!slot.loop && (!oldest || slot.voice < oldest->voice)) oldest = &slot;
  }
  return oldest;
}

engine::AudioBackend::Voice OpenAlBackend::Start(const std::string& clip, float gain, bool loop) {
  auto buffer = buffers_.find(clip);
  if (buffer == buffers_.end()) {
    // Still being made: this sound is skipped, the next one plays.
    if (std::find(coming_.begin(), coming_.end(), clip) != coming_.end()) return 0;
    if (std::find(warnedClips_.begin(), warnedClips_.end(), clip) == warnedClips_.end()) {
      warnedClips_.push_back(clip);
      engine::Log::Warning("Audio: no sound for the clip \"" + clip + "\"");
    }
    return 0;
  }
  Slot* slot = FreeSlot();
  if (!slot) return 0;
  alSourceStop(slot->source);
  alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer->second));
  alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(slot->source, AL_GAIN, gain);
  alSourcePlay(slot->source);
  slot->voice = nextVoice_++;
  slot->loop = loop;
  slot->stoppedAt = {};
  return slot->voice;
}

void OpenAlBackend::SetGain(Voice voice, float gain) {
  if (Slot* slot = SlotOf(voice)) alSourcef(slot->source, AL_GAIN, gain);
}

void OpenAlBackend::Stop(Voice voice) {
  if (Slot* slot = SlotOf(voice)) {
    // Silenced, not stopped: OpenAL ramps the gain down, and the source is stopped for good once
    // the fade is over (Update) or when it is next needed.
    alSourcef(slot->source, AL_GAIN, 0.0f);
    slot->voice = 0;
    slot->loop = false;
    slot->stoppedAt = engine::SteadyClock::now();
  }
}

void OpenAlBackend::Update() {
  const auto now = engine::SteadyClock::now();
  for (auto& slot : slots_) {
    if (slot.voice || slot.stoppedAt == std::chrono::steady_clock::time_point{}) continue;
    if (now - slot.stoppedAt < std::chrono::duration<double>(kFadeSeconds)) continue;
    alSourceStop(slot.source);
    slot.stoppedAt = {};
  }
}

bool OpenAlBackend::IsPlaying(Voice voice) const {
  const Slot* slot = SlotOf(voice);
  if (!slot) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace platform::audio
