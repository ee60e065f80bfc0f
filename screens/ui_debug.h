#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "engine/text.h"

// An on-screen debug text that other code appends to (only a development build draws it).
class UIDebug : public engine::Component {
 public:
  static inline engine::SingleInstance<UIDebug> Instance;

  engine::Ref<engine::Text> _textDebug;

  // Appends with nothing between.
  void AddText(std::string_view text);
  // Empties the text; the argument is not used.
  void ClearText(std::string_view text);

 protected:
  void Awake() override;
};
