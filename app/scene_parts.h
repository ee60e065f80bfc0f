#pragma once

#include <string>

#include "core/game_enums.h"
#include "engine/action.h"
#include "engine/drawable.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

class ParticleIcon;

namespace app {

// The small pieces every area's assembly is made of.

// An empty object at a local position under `parent` (the scene's root when null).
engine::GameObject* Node(engine::Scene& scene, std::string name, engine::GameObject* parent,
                         engine::Vector3 local = {});

// A picture filling a rect. Only what asks for it catches pointer hits, so a drop passes
// through every other picture to the target below it.
engine::Image* Picture(engine::Scene& scene, std::string name, engine::GameObject* parent,
                       std::string sprite, engine::Vector3 local, engine::Vector2 size,
                       bool catchesHits = false);

// A line of text filling a rect.
engine::Text* Label(engine::Scene& scene, std::string name, engine::GameObject* parent,
                    engine::Vector3 local, engine::Vector2 size, float fontSize,
                    engine::Color color = engine::Color::white(),
                    engine::TextAlignment alignment = engine::TextAlignment::Center,
                    std::string text = {});

// A label showing a translated term, following the language switch.
engine::Text* TermLabel(engine::Scene& scene, std::string name, engine::GameObject* parent,
                        engine::Vector3 local, engine::Vector2 size, float fontSize,
                        engine::Color color, const char* term);

// A picture that is a button: it catches taps and runs `onClick`.
engine::GameObject* Tappable(engine::Scene& scene, std::string name, engine::GameObject* parent,
                             std::string sprite, engine::Vector3 local, engine::Vector2 size,
                             engine::Action onClick);

// A flying icon: three particles of `sprite` heading for the icon's attractor; `onEnd` runs
// on the icon once the last one has arrived.
ParticleIcon* FlyingIcon(engine::Scene& scene, const char* name, PARTICLE_ICON_TYPE type,
                         const char* sprite, engine::Vector2 particleSize, float travelTime,
                         void (ParticleIcon::*onEnd)());

}  // namespace app
