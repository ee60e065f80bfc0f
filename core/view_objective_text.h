#pragma once

#include <string_view>

#include "core/view_localized_text.h"
#include "engine/game_object.h"
#include "engine/ref.h"

// A localized text on the objective panel.
class View_ObjectiveText : public View_LocalizedText {
 public:
  engine::Ref<engine::GameObject> objectiveUIObject;

  // Shows or hides the panel, then remembers and shows the term.
  void SetObjectiveUIState(bool isActive, std::string_view word);
  void SetNewObjectiveText(std::string_view objectiveWord);
};
