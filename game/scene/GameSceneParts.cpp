#include "game/scene/GameSceneParts.h"
#include "game/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/presentation/PanelAnimation.h"

namespace game::scene_parts {

GameObject* Make(Scene& s, const char* name, GameObject* parent, glm::vec3 local) {
  GameObject* o = s.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  o->transform().SetLocalPosition(local);
  return o;
}

// A rectangle of the interface stretched over its parent.
engine::RectTransform* Stretch(GameObject* o) {
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  return rect;
}

PanelParts Panel(Scene& s, const char* name, GameObject* parent) {
  GameObject* panel = Make(s, name, parent);
  Stretch(panel);
  panel->AddComponent<engine::Image>()->sprite = name;
  GameObject* window = Make(s, "Window", panel);
  window->AddComponent<engine::RectTransform>()->sizeDelta = {900.0f, 1100.0f};
  window->AddComponent<engine::Image>()->sprite = "panel_window";
  auto* animation = panel->AddComponent<PanelAnimation>();
  animation->parentPanel = panel;
  animation->panel = &window->transform();
  panel->SetActive(false);
  return {panel, window, animation};
}

engine::Button* MakeButton(Scene& s, const char* name, GameObject* parent, glm::vec2 at,
                           std::function<void()> onClick) {
  GameObject* o = Make(s, name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = at;
  rect->sizeDelta = {360.0f, 140.0f};
  o->AddComponent<engine::Image>()->sprite = name;
  auto* button = o->AddComponent<engine::Button>();
  button->onClick.AddListener(std::move(onClick));
  return button;
}

engine::Toggle* MakeToggle(Scene& s, const char* name, GameObject* parent, glm::vec2 at,
                           std::function<void(bool)> onChange) {
  GameObject* o = Make(s, name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = at;
  rect->sizeDelta = {160.0f, 90.0f};
  o->AddComponent<engine::Image>()->sprite = name;
  auto* toggle = o->AddComponent<engine::Toggle>();
  toggle->onValueChanged.AddListener(std::move(onChange));
  return toggle;
}

// A mesh that only shows where something is (a dock and its places); no rule reads it.
void AddLook(GameObject* o, const char* mesh, std::shared_ptr<engine::Material> material) {
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->SetSharedMaterial(std::move(material));
}

void PlayButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(SoundNames::Button, 1.0f);
}

engine::Text* Label(Scene& s, const char* name, GameObject* parent, const char* key) {
  GameObject* o = Make(s, name, parent);
  o->AddComponent<engine::RectTransform>();
  auto* label = o->AddComponent<engine::Text>();
  if (*key) SetLocalizedText(label, key);
  // A label only shows text: the level number over the board must not swallow taps on stacks.
  label->raycastTarget = false;
  return label;
}

void Style(engine::Text* text, float size, engine::Color color, float outline,
           engine::Color outlineColor) {
  text->fontSize = size;
  text->color = color;
  text->outlineWidth = outline;
  text->outlineColor = outlineColor;
}

void Place(engine::Text* text, glm::vec2 at, glm::vec2 size) {
  auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
  rect->anchoredPosition = at;
  rect->sizeDelta = size;
}

// Stretched over its parent.
void Fill(engine::Text* text) {
  auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
}

// Hung from the top edge of its parent (the safe area: below the notch).
void TopCentre(GameObject* o, glm::vec2 at, glm::vec2 size) {
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1.0f};
  rect->anchoredPosition = at;
  rect->sizeDelta = size;
}

// A panel's caption, on the ribbon across the top of its window.
void Caption(engine::Text* caption) {
  // Narrower than the ribbon, so that a caption shrunk to fit keeps clear of its rounded ends.
  Place(caption, {0.0f, 432.0f}, {720.0f, 130.0f});
  Style(caption, 88.0f, kCaptionWhite, 5.0f, kCaptionRim);
  caption->resizeTextForBestFit = true;
}

void Icon(Scene& s, const char* name, GameObject* parent, const char* sprite, glm::vec2 at,
          glm::vec2 size) {
  GameObject* o = Make(s, name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = at;
  rect->sizeDelta = size;
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
}

}  // namespace game::scene_parts
