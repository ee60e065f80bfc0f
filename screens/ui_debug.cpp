/*
 * Registers itself as the shared instance, then appends to or empties one label, if set.
 */
#include "screens/ui_debug.h"

void UIDebug::Awake() { Instance.Register(this); }

void UIDebug::AddText(std::string_view text) {
  if (engine::Text* label = _textDebug.Get()) label->text.append(text);
}

void UIDebug::ClearText(std::string_view text) {
  (void)text;
  if (engine::Text* label = _textDebug.Get()) label->text.clear();
}
