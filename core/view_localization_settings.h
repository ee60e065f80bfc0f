#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/single_instance.h"
#include "platform/observable.h"

// The global language switch: the language name applied to the localization service, and
// the same choice as an index and as EnumLanguage for code that picks texts itself.
// The language buttons call SetLanguage.
class View_LocalizationSettings : public engine::Component {
 public:
  // The one switch; set when it is created.
  static inline engine::SingleInstance<View_LocalizationSettings> Instance;

  // The current language name; the scene sets the first value before the switch starts.
  platform::Observable<std::string> _language;
  std::vector<std::string> availableLanguage;
  int chosenLanguage = 0;
  EnumLanguage _LanguageType = EnumLanguage::English;

  void SetLanguage(std::string_view language);

 protected:
  void Awake() override;
  void Start() override;

 private:
  platform::Observable<std::string>::SubscriptionId _subscription = 0;
};
