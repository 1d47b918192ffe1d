#include "platform/audio/OpenAlAudio.h"

#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/storage/TextFile.h"
#include "platform/audio/FreedMemory.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/OpenAlResume.h"

namespace platform::audio {

OpenAlAudio::OpenAlAudio(std::string soundFolder) : soundFolder_(std::move(soundFolder)) {}

OpenAlAudio::~OpenAlAudio() { Shutdown(); }

bool OpenAlAudio::Connect(void* openedDevice, std::string* warning) {
  auto* device = static_cast<ALCdevice*>(openedDevice);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    std::string text = "Audio: no audio device could be opened; the game runs without sound";
    engine::Log::Warning(text);
    if (warning) *warning = text;
    return false;
  }
  device_ = device;
  context_ = context;
  return true;
}

bool OpenAlAudio::Init(std::string* warning) {
  if (context_) return true;
  ALCdevice* device = alcOpenDevice(nullptr);
  SoundBank bank;
  if (device) {
    // Rendered before the context exists: the device starts playing with its context, so a slow
    // render does not put silence ahead of the game's first sound.
    std::vector<std::string> errors;
    bank.LoadFolder(soundFolder_, errors);
    for (const auto& error : errors) engine::Log::Error("Audio: " + error);
  }
  if (!Connect(device, warning)) return false;
  backend_ = std::make_unique<OpenAlBackend>(bank);
  clips_.clear();
  for (const auto& clip : bank.clips()) clips_.push_back(clip.name);
  bank = SoundBank();
  ReturnFreedMemory();
  player_ = std::make_unique<engine::AudioPlayer>(*backend_);
  player_->masterGain = masterGain_;
  return true;
}

bool OpenAlAudio::Open(std::string* warning) {
  if (context_) return true;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!Connect(device, warning)) return false;
  // Only the names for now (reading the recipes is the first pieces of RenderStep's work), so
  // that a sound of one of them asked for meanwhile is skipped quietly.
  std::vector<std::string> errors;
  ListSoundFolder(soundFolder_, recipeFiles_, errors);
  for (const auto& error : errors) engine::Log::Error("Audio: " + error);
  std::vector<std::string> coming;
  for (const auto& file : recipeFiles_) coming.emplace_back(engine::PathStem(file));
  clips_.clear();
  backend_ = std::make_unique<OpenAlBackend>(SoundBank(), std::move(coming));
  renderer_.reset();
  recipes_.clear();
  recipesRead_ = 0;
  recipesToRead_ = true;
  player_ = std::make_unique<engine::AudioPlayer>(*backend_);
  player_->masterGain = masterGain_;
  return true;
}

bool OpenAlAudio::RenderStep(double seconds) {
  const auto until =
      SoundRenderer::Clock::now() + std::chrono::duration_cast<SoundRenderer::Clock::duration>(
                                        std::chrono::duration<double>(std::max(0.0, seconds)));
  if (recipesToRead_ && backend_) {
    // At least one recipe a step, more while the time lasts; the clips are made from the next
    // step on, once all are read.
    std::vector<std::string> errors;
    while (recipesRead_ < recipeFiles_.size()) {
      ReadSoundRecipeFile(recipeFiles_[recipesRead_++], recipes_, errors);
      if (SoundRenderer::Clock::now() >= until) break;
    }
    for (const auto& error : errors) engine::Log::Error("Audio: " + error);
    if (recipesRead_ < recipeFiles_.size()) return false;
    recipesToRead_ = false;
    recipeFiles_.clear();
    std::vector<std::string> coming;
    for (const auto& recipe : recipes_) coming.push_back(recipe.name);
    backend_->SetComing(std::move(coming));
    renderer_ = std::make_unique<SoundBankRenderer>(std::move(recipes_));
    recipes_.clear();
    return false;
  }
  if (!renderer_) return true;
  const bool done = renderer_->Step(until, [this](SoundClip&& clip) {
    backend_->Add(clip);
    clips_.push_back(clip.name);
  });
  if (done) {
    renderer_.reset();
    ReturnFreedMemory();
  }
  return done;
}

void OpenAlAudio::Update() {
  if (player_) player_->Update();
}

void OpenAlAudio::Resume() {
  if (context_) ResumeOpenAlContext();
}

void OpenAlAudio::SetMasterGain(float gain) {
  masterGain_ = gain;
  if (player_) player_->masterGain = gain;
}

bool OpenAlAudio::HasClip(const std::string& clip) const {
  return std::find(clips_.begin(), clips_.end(), clip) != clips_.end();
}

int OpenAlAudio::playingVoices() const { return player_ ? player_->playingVoices() : 0; }

void OpenAlAudio::Shutdown() {
  // The player stops its voices through the backend, which needs the context still current.
  player_.reset();
  renderer_.reset();
  recipesToRead_ = false;
  recipeFiles_.clear();
  recipes_.clear();
  recipesRead_ = 0;
  backend_.reset();
  if (context_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    context_ = nullptr;
  }
  if (device_) {
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    device_ = nullptr;
  }
}

}  // namespace platform::audio
