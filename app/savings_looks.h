#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animator;
}  // namespace engine

namespace app {

// The ladder card bounces while its animator plays the state given (a rung reached); scene
// content, the way an animation clip would be.
class BounceLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> _anim;
  std::string _state = "Achieve";
  float _height = 0.18f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float _restY = 0.0f;
};

}  // namespace app
