/*
 * Switches the panel only while its reference resolves, but passes the word to UpdateText either
 * way.
 */
#include "core/view_objective_text.h"

void View_ObjectiveText::SetObjectiveUIState(bool isActive, std::string_view word) {
  if (engine::GameObject* panel = objectiveUIObject.Get()) panel->SetActive(isActive);
  UpdateText(word);
}

void View_ObjectiveText::SetNewObjectiveText(std::string_view objectiveWord) {
  UpdateText(objectiveWord);
}
