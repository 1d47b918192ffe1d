#pragma once
// Keeps a label's text in the language in use: the label shows the text of `key` (with "{0}"
// replaced by `argument`) and follows a change of language while it is shown, and when it is
// shown again. Sits on the label's object, beside its engine::Text.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class LocalizedText : public engine::Component {
 public:
  // Sets the key (and argument) and writes the text at once, so it reads right before the first
  // frame too.
  void Set(std::string key, std::string argument = {});
  const std::string& key() const { return key_; }
  // Writes the text of the language in use into the label.
  void Apply();

 protected:
  void OnEnable() override;
  void Update() override;
  bool wantsUpdate() const override { return true; }

 private:
  std::string key_;
  std::string argument_;
  int appliedVersion_ = -1;
};

// Gives `text` the text of `key` through the LocalizedText on its object (added when missing).
void SetLocalizedText(engine::Text* text, std::string key, std::string argument = {});

}  // namespace game
