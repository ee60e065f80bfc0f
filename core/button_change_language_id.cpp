#include "core/button_change_language_id.h"

#include "engine/game_object.h"
#include "engine/log.h"

void Button_ChangeLanguageID::Awake() {
  if (!thisButton) thisButton = gameObject().GetComponent<engine::Button>();
  engine::Button* button = thisButton.Get();
  if (!button) {
    engine::Log::Warning("Button_ChangeLanguageID on \"" + gameObject().name() +
                         "\" has no button");
    return;
  }
  // The button keeps its listeners (the scene's SetLanguage among them), so this one checks
  // for itself whether it is enabled; the weak handle covers this component going first.
  engine::Ref<Button_ChangeLanguageID> self(this);
  button->onClick.AddListener([self] {
    Button_ChangeLanguageID* me = self.Get();
    if (me && me->isActiveAndEnabled()) engine::Log::Info("Change " + me->languageID);
  });
}
