/*
 * Turns game events, the Escape key and button callbacks into full-screen panels and their sounds.
 * Awake subscribes to the event hub, and OnDestroy undoes the same subscriptions. A win shows its
 * panel at once, while a loss goes through a delayed coroutine whose handle is kept so that a
 * reset or a new start can stop it. A level start also looks up a table of milestones, with the
 * progress record deciding whether one is still due.
 */
#include "game/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/StringKeys.h"
#include "game/level/LevelManager.h"
#include "game/notifications/NotificationController.h"
#include "game/progress/UserProgressModel.h"
#include "game/ui/GameEvents.h"
#include "game/ui/LocalizedText.h"

namespace game {
namespace {

// Narrower than 9:16: the panels are shrunk a little so they keep clear of the screen's edges.
constexpr float kNarrowAspect = 0.5625f;
constexpr float kNarrowPanelScale = 0.93f;

// A panel reference left unset is skipped, so callers need no check of their own.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void PlaySound(SoundNames sound) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(sound, 1.0f);
}

// Holds pointers to members rather than values, so the table can be constant: the flag functions
// are applied to the progress record and the icon to this manager only when a milestone is shown.
struct Milestone {
  int level;
  bool (UserProgressModel::*isUnlocked)() const;
  void (UserProgressModel::*setUnlocked)();
  std::string UIManager::*icon;
  const char* caption;      // string keys
  const char* description;  // what the new piece does
};

// First match wins. In Chinese, levels 8 and 20 share a caption on purpose.
const Milestone kMilestones[] = {
    {8, &UserProgressModel::MysteryPlateUnlocked, &UserProgressModel::SetMysteryPlateUnlocked,
     &UIManager::imgMysteryPlate, keys::kMysteryPlateCaption, keys::kMysteryPlateText},
    {20, &UserProgressModel::MysteryTrayUnlocked, &UserProgressModel::SetMysteryTrayUnlocked,
     &UIManager::imgMysteryTray, keys::kMysteryTrayCaption, keys::kMysteryTrayText},
    {25, &UserProgressModel::TwinPlateUnlocked, &UserProgressModel::SetTwinPlateUnlocked,
     &UIManager::imgTwinPlate, keys::kTwinPlateCaption, keys::kTwinPlateText},
};

}  // namespace

UIManager* UIManager::instance = nullptr;

void UIManager::Awake() {
  instance = this;
  GameEvents::ActionGameWin.Subscribe(this, &UIManager::ShowGameWinPanel);
  GameEvents::ActionGameLose.Subscribe(this, &UIManager::ShowGameLosePanel);
  GameEvents::ActionStartGame.Subscribe(this, &UIManager::ShowMilestonePanel);
  GameEvents::ActionGameReset.Subscribe(this, &UIManager::CancelLosePanel);
  GameEvents::ActionStartGame.Subscribe(this, &UIManager::CancelLosePanel);
}

void UIManager::Start() { PanelSizeAdjust(); }

void UIManager::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) Show(exitPanel, true);
}

// Each pair here must match one in Awake; a subscription added there needs its counterpart here,
// or the hub would keep a callback to a destroyed object.
void UIManager::OnDestroy() {
  GameEvents::ActionGameWin.Unsubscribe(this, &UIManager::ShowGameWinPanel);
  GameEvents::ActionGameLose.Unsubscribe(this, &UIManager::ShowGameLosePanel);
  GameEvents::ActionStartGame.Unsubscribe(this, &UIManager::ShowMilestonePanel);
  GameEvents::ActionGameReset.Unsubscribe(this, &UIManager::CancelLosePanel);
  GameEvents::ActionStartGame.Unsubscribe(this, &UIManager::CancelLosePanel);
  // Leaves the pointer alone if another manager has taken it over since.
  if (instance == this) instance = nullptr;
}

void UIManager::PanelSizeAdjust() {
  float aspect =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // The comparison is strict: 540x960 gives exactly 0.5625 and keeps scale 1, while 540x1200 gives
  // 0.45 and gets 0.93.
  panelScale = glm::vec3(aspect < kNarrowAspect ? kNarrowPanelScale : 1.0f);
}

void UIManager::SettingsButtonSound() { PlaySound(SoundNames::Button); }

void UIManager::ShowGameWinPanel() {
  PlaySound(SoundNames::Win);
  Show(gameWinPanel, true);
}

void UIManager::ShowGameLosePanel() {
  // A second loss during the wait restarts the delay, so one pending panel remains at most. The
  // handle is still empty on the first loss.
  StopCoroutine(losePanelDelay_);
  losePanelDelay_ = StartCoroutine(ShowAfterDelay());
}

void UIManager::CancelLosePanel() {
  StopCoroutine(losePanelDelay_);
  losePanelDelay_ = engine::CoroutineHandle();
}

engine::Co UIManager::ShowAfterDelay() {
  co_await engine::WaitForSeconds(gameOverUIEnableDelay);
  PlaySound(SoundNames::Lose);
  Show(gameLosePanel, true);
}

void UIManager::EnableHardLevelPanel() { Show(hardLevelPanel, true); }
void UIManager::DisableHardLevelPanel() { Show(hardLevelPanel, false); }

void UIManager::ReplayCallback() {
  // Checked before anything else, so a refused replay makes no sound and fires no event.
  if (LevelManager::instance && !LevelManager::instance->CanLeaveLevel()) return;
  PlaySound(SoundNames::Button);
  GameEvents::FireEventRestartGameAction();
  if (LevelManager::instance) LevelManager::instance->ReloadLevel();
}

void UIManager::QuitGame() {
  PlaySound(SoundNames::Button);
  if (notificationController) {
    notificationController->SetNotificationOnApplicationQuit();
  } else {
    engine::Log::Error(
        "Interface: UIManager has no notificationController; quitting without "
        "setting the reminders");
    // Without the controller this asks the application to quit directly, so the control still
    // works.
    engine::Services::Application().Quit();
  }
}

void UIManager::ShowMilestonePanel() {
  if (!LevelManager::instance) return;
  const int level = LevelManager::instance->GetCurrentLevelNumber();
  UserProgressModel& progress = UserProgressModel::Instance();
  for (const Milestone& m : kMilestones) {
    // On level 20 the first row fails on its number and the second matches; on a replay its flag
    // is already set, so the loop runs out and nothing opens.
    if (level != m.level || (progress.*m.isUnlocked)()) continue;
    if (milestoneIcon) milestoneIcon->sprite = this->*m.icon;
    SetLocalizedText(milestoneText.get(), m.caption);
    SetLocalizedText(milestoneDescription.get(), m.description);
    (progress.*m.setUnlocked)();
    Show(milestonePanel, true);
    return;
  }
}

}  // namespace game
