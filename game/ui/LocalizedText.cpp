/*
 * Writes a label's text by looking up its key in the current language, and looks it up again
 * whenever the string version changes. Setting a key, enabling the component and the per-frame
 * check all end in the same write.
 */
#include "game/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/content/Strings.h"

namespace game {

void LocalizedText::Set(std::string key, std::string argument) {
  key_ = std::move(key);
  argument_ = std::move(argument);
  Apply();
}

void LocalizedText::Apply() {
  // Recorded ahead of the early return, so a label without a key or a Text is not tried again
  // every frame.
  appliedVersion_ = Strings::version();
  auto* text = gameObject()->GetComponent<engine::Text>();
  if (!text || key_.empty()) return;
  text->text = argument_.empty() ? Strings::Get(key_) : Strings::Format(key_, argument_);
}

void LocalizedText::OnEnable() { Apply(); }

void LocalizedText::Update() {
  if (appliedVersion_ != Strings::version()) Apply();
}

void SetLocalizedText(engine::Text* text, std::string key, std::string argument) {
  if (!text) return;
  auto* localized = text->gameObject()->GetComponent<LocalizedText>();
  if (!localized) localized = text->gameObject()->AddComponent<LocalizedText>();
  localized->Set(std::move(key), std::move(argument));
}

}  // namespace game
