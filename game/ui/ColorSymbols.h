#pragma once
// The colour-blind aid: while its switch is on, every colour the player must tell apart carries
// the symbol of that colour (one per palette colour, from the string tables' "symbol.<Colour>"
// keys): the top of every stack whose colour shows, every target, and every dock holding plates.
// It only draws: it reads the board and changes nothing a rule reads. A stack that hides its
// colour (gray, mystery, in a closed mystery tray) gets no symbol, so the aid gives nothing away.
//
// The switch is stored like the sound switches: an integer under "ColorSymbolsDataKey", 1 for
// on; missing (a fresh install) or any other value reads as off.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/content/ColorType.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ColorSymbols : public engine::Component {
 public:
  static constexpr const char* kKey = "ColorSymbolsDataKey";
  static bool IsEnabled();
  // Stores the switch and flushes the store at once.
  static void SetEnabled(bool enabled);
  // The symbol of `color`; "" for NoColor.
  static std::string SymbolOf(ColorType color);

  struct Mark {
    ColorType color;
    glm::vec3 position;  // world
  };
  // Where symbols stand on the board as it is now (empty while the switch is off).
  const std::vector<Mark>& marks() const { return marks_; }

 protected:
  void Awake() override;
  void Update() override;
  bool wantsUpdate() const override { return true; }

 private:
  void Collect();
  void Show();

  std::vector<Mark> marks_;
  engine::Ref<engine::GameObject> root_;
  std::vector<engine::Ref<engine::Text>> labels_;
};

}  // namespace game
