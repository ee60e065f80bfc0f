#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Text;
}

// Writes "v" and the application's version into a label once, before its first frame.
class Text_GameVersion : public engine::Component {
 public:
  // The label; when the scene sets none, the text on this object.
  engine::Ref<engine::Text> thisText;

 protected:
  void Awake() override;
  void Start() override;
};
