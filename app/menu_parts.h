#pragma once

#include <string>

#include "core/game_enums.h"
#include "engine/action.h"
#include "engine/drawable.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

// The pieces the menu screens and popups are made of: their colours, buttons with a
// caption, and the popup card over its dim.
struct MenuColors {
  static constexpr engine::Color kInk{0.29f, 0.18f, 0.1f, 1.0f};
  static constexpr engine::Color kSoftInk{0.47f, 0.38f, 0.3f, 1.0f};
  static constexpr engine::Color kLight{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color kCream{1.0f, 0.96f, 0.86f, 1.0f};
};

// A button with a translated caption across it.
engine::GameObject* CaptionButton(engine::Scene& scene, std::string name,
                                  engine::GameObject* parent, const char* sprite,
                                  engine::Vector3 local, engine::Vector2 size, const char* term,
                                  float fontSize, engine::Action onClick);

// A popup: a panel with a full-screen dim that swallows every tap outside the card, and
// the card (popping in when shown) with its header. The card is what the caller fills; a
// header without a term is left for the caller's own text.
struct PopupParts {
  engine::GameObject* panel = nullptr;
  engine::GameObject* dim = nullptr;
  engine::GameObject* card = nullptr;
};
PopupParts PopupCard(engine::Scene& scene, std::string name, engine::GameObject* parent,
                     engine::Vector2 cardSize, const char* titleTerm);

// The round close button at the card's top right corner.
engine::GameObject* CloseButton(engine::Scene& scene, engine::GameObject* card,
                                engine::Vector2 cardSize, engine::Action onClick);

// Button actions the scene binds: a sound, then a screen or popup request.
void RequestPopup(POPUP_DIALOG popup, const char* sound = "sfxButtonBack");
void RequestScene(GAME_SCENE scene, const char* sound = "sfxButtonOK");

}  // namespace app
