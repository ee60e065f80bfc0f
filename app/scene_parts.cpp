/*
 * Builds scene objects in layers: Node creates and places an object, Picture and Label give it a
 * rect and one drawable, and TermLabel and Tappable add behaviour to those. FlyingIcon stands
 * apart, joining a particle emitter and an icon on one object through a callback. The raw pointers
 * returned let the caller go on wiring what the scene created.
 */
#include "app/scene_parts.h"

#include <utility>

#include "core/text_localize_extension.h"
#include "core/view_localized_text.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "platform/localization_service.h"
#include "stage/particle_icon.h"

namespace app {

engine::GameObject* Node(engine::Scene& scene, std::string name, engine::GameObject* parent,
                         engine::Vector3 local) {
  // The position is set after parenting, since it is local to the parent.
  engine::GameObject* go = scene.CreateObject(std::move(name), parent);
  go->transform().SetLocalPosition(local);
  return go;
}

engine::Image* Picture(engine::Scene& scene, std::string name, engine::GameObject* parent,
                       std::string sprite, engine::Vector3 local, engine::Vector2 size,
                       bool catchesHits) {
  engine::GameObject* go = Node(scene, std::move(name), parent, local);
  go->SetRectSize(size);
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  // Set either way rather than left to the component's default, so a plain picture doesn't take a
  // drop meant for what lies below.
  image->raycastTarget = catchesHits;
  return image;
}

engine::Text* Label(engine::Scene& scene, std::string name, engine::GameObject* parent,
                    engine::Vector3 local, engine::Vector2 size, float fontSize,
                    engine::Color color, engine::TextAlignment alignment, std::string text) {
  engine::GameObject* go = Node(scene, std::move(name), parent, local);
  go->SetRectSize(size);
  auto* label = go->AddComponent<engine::Text>();
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->text = std::move(text);
  return label;
}

engine::Text* TermLabel(engine::Scene& scene, std::string name, engine::GameObject* parent,
                        engine::Vector3 local, engine::Vector2 size, float fontSize,
                        engine::Color color, const char* term) {
  // No text is passed, so the label starts empty and centred until Localize fills it below.
  engine::Text* label = Label(scene, std::move(name), parent, local, size, fontSize, color);
  auto* view = label->gameObject().AddComponent<View_LocalizedText>();
  // The view gets both the label and the term, which it needs to translate the text again later.
  view->localizedText = label;
  view->currentLocalizationWord = term;
  // Room for the term in every language: a change of language rewrites it in place.
  label->text.reserve(platform::LocalizationService::Instance().LongestTranslation(term));
  // Comes after the reserve, so this first text already goes into the enlarged buffer.
  TextLocalizeExtension::Localize(*label, term);
  return label;
}

engine::GameObject* Tappable(engine::Scene& scene, std::string name, engine::GameObject* parent,
                             std::string sprite, engine::Vector3 local, engine::Vector2 size,
                             engine::Action onClick) {
  // The final true makes the picture catch hits; without it taps would pass through the button.
  engine::Image* face =
      Picture(scene, std::move(name), parent, std::move(sprite), local, size, true);
  auto* button = face->gameObject().AddComponent<engine::Button>();
  button->onClick.AddListener(std::move(onClick));
  return &face->gameObject();
}

ParticleIcon* FlyingIcon(engine::Scene& scene, const char* name, PARTICLE_ICON_TYPE type,
                         const char* sprite, engine::Vector2 particleSize, float travelTime,
                         void (ParticleIcon::*onEnd)()) {
  // No parent is given here, unlike in the other helpers.
  engine::GameObject* root = scene.CreateObject(name);
  auto* emitter = root->AddComponent<engine::UIParticleEmitter>();
  emitter->particleSprite = sprite;
  emitter->count = 3;
  emitter->spread = 0.25f;
  emitter->particleSize = particleSize;
  emitter->travelTime = travelTime;
  auto* icon = root->AddComponent<ParticleIcon>();
  icon->_ParticleIconType = type;
  // The callback keeps a raw pointer to the icon, which works because emitter and icon sit on the
  // same object. onEnd is called unchecked, so it must not be null.
  emitter->onAllEnded = [icon, onEnd] { (icon->*onEnd)(); };
  return icon;
}

}  // namespace app
