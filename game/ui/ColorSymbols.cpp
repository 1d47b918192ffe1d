/*
 * Rebuilds, on every update, a list of marks (a colour and a world position) from the live board,
 * then fits a pool of text labels to that list. Collect only appends, so Update has to clear the
 * list first, and Show must run last because it pairs label i with mark i. The labels are all that
 * is kept between updates: they are reused or hidden here, not destroyed.
 */
#include "game/ui/ColorSymbols.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/board/Plate.h"
#include "game/board/SinglePlate.h"
#include "game/board/Tray.h"
#include "game/content/LevelInfo.h"
#include "game/content/Strings.h"
#include "game/gameplay/CoreGameplay.h"
#include "game/gameplay/Docks.h"
#include "game/gameplay/SingleDockSlot.h"
#include "game/gameplay/Slot.h"
#include "game/gameplay/Target.h"
#include "game/level/LevelManager.h"

namespace game {
namespace {

// Just above the top plate's face, so the symbol sits on the stack.
constexpr float kAboveTop = 0.12f;
const engine::Color kSymbolWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kSymbolRim{0.1f, 0.1f, 0.14f, 0.9f};
constexpr float kSymbolSize = 56.0f;
constexpr float kSymbolRimWidth = 6.0f;

// The null test has to come first, since the callers pass whatever their references hold,
// including nothing.
bool Alive(const engine::Component* c) {
  return c && c->gameObject()->activeInHierarchy() && !c->gameObject()->isDestroying();
}

}  // namespace

bool ColorSymbols::IsEnabled() { return engine::Storage::Prefs().GetInt(kKey, 0) == 1; }

void ColorSymbols::SetEnabled(bool enabled) {
  engine::KeyValueStore& store = engine::Storage::Prefs();
  store.SetInt(kKey, enabled ? 1 : 0);
  store.Flush();
}

std::string ColorSymbols::SymbolOf(ColorType color) {
  if (color == ColorType::NoColor) return "";
  return Strings::Get(std::string("symbol.") + ColorTypeName(color));
}

void ColorSymbols::Awake() {
  root_ = gameObject()->scene().CreateGameObject("ColorSymbols", nullptr);
}

void ColorSymbols::Update() {
  // Cleared even while the switch is off: Show then finds no marks and hides the labels left from
  // before.
  marks_.clear();
  if (IsEnabled()) Collect();
  Show();
}

void ColorSymbols::Collect() {
  LevelManager* levels = LevelManager::instance;
  if (!levels || !levels->levelInfo) return;
  for (const auto& stack : levels->levelInfo->allPlates) {
    if (!Alive(stack.get()) || stack->isGray || stack->isMystery || stack->isClicked) continue;
    // A stack in a closed tray need not be marked as mystery itself, so the tray is asked
    // separately; without this its colour would show.
    if (stack->parentTray && stack->parentTray->isMystery) continue;
    // Calling back() on an empty vector is undefined, so the empty test must stay in front.
    if (stack->singlePlates.empty() || !stack->singlePlates.back()) continue;
    glm::vec3 top = stack->singlePlates.back()->transform()->position();
    marks_.push_back({stack->colorInfo, top + glm::vec3(0.0f, kAboveTop, 0.0f)});
  }
  for (const auto& target : levels->levelInfo->allTargets) {
    if (!Alive(target.get()) || target->slots.empty() || !target->slots.back()) continue;
    // On the rack's last place, the one filled last: the rack's left end may lie off the screen.
    glm::vec3 last = target->slots.back()->transform()->position();
    marks_.push_back({target->color, last + glm::vec3(0.0f, kAboveTop, 0.0f)});
  }
  if (CoreGameplay* gameplay = CoreGameplay::instance) {
    for (const auto& dock : gameplay->docks) {
      if (!Alive(dock.get()) || dock->isLocked || dock->color == ColorType::NoColor) continue;
      // On the dock's front plate that has landed.
      const SinglePlate* front = nullptr;
      // There is no break, so the last place with a visible plate wins: with plates visible in
      // places 0, 1 and 2, front ends as the one in place 2.
      for (const auto& place : dock->singleDockSlots) {
        if (place && place->plateVisibleOnDock) front = place->plateVisibleOnDock.get();
      }
      // A dock can have its colour before any plate is visible on it; it gets no mark until then.
      if (!front) continue;
      marks_.push_back(
          {dock->color, front->transform()->position() + glm::vec3(0.0f, kAboveTop, 0.0f)});
    }
  }
}

void ColorSymbols::Show() {
  if (!root_) return;
  // The pool grows to the largest number of marks met so far: with 3 labels and 5 marks, Symbol3
  // and Symbol4 are added.
  while (labels_.size() < marks_.size()) {
    engine::GameObject* o = gameObject()->scene().CreateGameObject(
        "Symbol" + std::to_string(labels_.size()), &root_->transform());
    auto* text = o->AddComponent<engine::Text>();
    text->fontSize = kSymbolSize;
    text->color = kSymbolWhite;
    text->outlineWidth = kSymbolRimWidth;
    text->outlineColor = kSymbolRim;
    text->raycastTarget = false;
    labels_.emplace_back(text);
  }
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    engine::Text* text = labels_[i].get();
    if (!text) continue;
    const bool used = i < marks_.size();
    if (used) {
      text->gameObject()->transform().SetPosition(marks_[i].position);
      const std::string symbol = SymbolOf(marks_[i].color);
      // A label may stand for another mark than on the last update, so its text is compared each
      // time and written only when it differs.
      if (text->text != symbol) text->text = symbol;
    }
    if (text->gameObject()->activeSelf() != used) text->gameObject()->SetActive(used);
  }
}

}  // namespace game
