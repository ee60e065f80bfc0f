#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/ref.h"

// The tutorial's hand, with the picture of what it carries.
class TutorialHand : public engine::Component {
 public:
  engine::Ref<engine::Image> _dragObjectImage;
  std::string _dragSprite;  // the picture last set; empty: none

  // The hand carries `sprite`, at its native size.
  void SetImage(std::string_view sprite);
  // The hand carries nothing (and keeps nothing to show again).
  void RemoveImage();

 protected:
  // The picture follows _dragSprite every frame.
  void Update() override;

 private:
  void Refresh();
};
