#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Button;
}

namespace Strovane {

// A back-key handler that presses a registered on-screen button, when that button is shown
// and enabled. It acts only where the scene carries it.
class AndroidBackButtonHandler : public engine::Component {
 public:
  // The button the back key presses, or none.
  static inline engine::Ref<engine::Button> ActionButton;

  static void RegisterActionButton(engine::Button* button);

 protected:
  void Update() override;
};

}  // namespace Strovane
