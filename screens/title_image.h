#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/ref.h"

// The title picture in the chosen language, picked each time the title is shown.
class TitleImage : public engine::Component {
 public:
  engine::Ref<engine::Image> _title;

 protected:
  void OnEnable() override;

 private:
  bool _warned = false;
};
