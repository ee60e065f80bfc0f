/*
 * Builds the shared pieces of the menus as scene objects and passes screen and popup requests on
 * to the game controller. The builders place their parts relative to the parent they are given and
 * return the objects for the caller to fill or keep. The request functions look the controller up
 * at each call, so they can be bound before it exists.
 */
#include "app/menu_parts.h"

#include <utility>

#include "app/scene_parts.h"
#include "app/screen_looks.h"
#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace app {

using engine::Vector2;
using engine::Vector3;

engine::GameObject* CaptionButton(engine::Scene& scene, std::string name,
                                  engine::GameObject* parent, const char* sprite, Vector3 local,
                                  Vector2 size, const char* term, float fontSize,
                                  engine::Action onClick) {
  engine::GameObject* button =
      Tappable(scene, std::move(name), parent, sprite, local, size, std::move(onClick));
  // The caption's box is smaller than the button: a 2.0 by 0.6 button leaves 1.9 by 0.52 for the
  // text.
  TermLabel(scene, "Caption", button, Vector3{}, Vector2{size.x - 0.1f, size.y - 0.08f}, fontSize,
            MenuColors::kLight, term);
  return button;
}

PopupParts PopupCard(engine::Scene& scene, std::string name, engine::GameObject* parent,
                     Vector2 cardSize, const char* titleTerm) {
  PopupParts parts;
  parts.panel = Node(scene, std::move(name), parent);
  // The dim is a sibling of the card, not its child, so the card's pop-in does not scale it.
  parts.dim = &Picture(scene, "Dim", parts.panel, "menu/dim", Vector3{}, Vector2{12.8f, 7.2f}, true)
                   ->gameObject();
  parts.card = Node(scene, "Card", parts.panel);
  parts.card->AddComponent<PopIn>();
  // Centred like the face but 0.1 larger each way, which leaves a rim of 0.05 on every side.
  Picture(scene, "Edge", parts.card, "menu/card_edge", Vector3{},
          Vector2{cardSize.x + 0.1f, cardSize.y + 0.1f}, true);
  Picture(scene, "Face", parts.card, "menu/card", Vector3{}, cardSize);
  const float top = cardSize.y * 0.5f;
  Picture(scene, "Header", parts.card, "menu/card_header", Vector3{0.0f, top, 0.0f},
          Vector2{cardSize.x * 0.62f, 0.72f});
  if (titleTerm != nullptr) {
    TermLabel(scene, "Title", parts.card, Vector3{0.0f, top, 0.0f},
              Vector2{cardSize.x * 0.6f, 0.6f}, 30.0f, MenuColors::kLight, titleTerm);
  }
  return parts;
}

engine::GameObject* CloseButton(engine::Scene& scene, engine::GameObject* card, Vector2 cardSize,
                                engine::Action onClick) {
  // Centred 0.1 in from the corner; half its 0.62 side is 0.31, so it sticks out 0.21 past both
  // edges.
  return Tappable(scene, "Close", card, "menu/close_button",
                  Vector3{cardSize.x * 0.5f - 0.1f, cardSize.y * 0.5f - 0.1f, 0.0f},
                  Vector2{0.62f, 0.62f}, std::move(onClick));
}

// The sound plays even when there is no controller; the request is then dropped with a warning.
void RequestPopup(POPUP_DIALOG popup, const char* sound) {
  if (sound != nullptr) AudioManager::Play(sound);
  if (GameController* controller = GameController::Instance) {
    controller->ChangePopUpDialog(popup);
  } else {
    engine::Log::Warning("menus: no screen state for a popup");
  }
}

void RequestScene(GAME_SCENE scene, const char* sound) {
  if (sound != nullptr) AudioManager::Play(sound);
  if (GameController* controller = GameController::Instance) {
    controller->ChangeScene(scene);
  } else {
    engine::Log::Warning("menus: no screen state for a screen change");
  }
}

}  // namespace app
