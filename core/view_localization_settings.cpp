#include "core/view_localization_settings.h"

#include <algorithm>

#include "core/localization_controller.h"
#include "engine/log.h"
#include "platform/localization_service.h"

void View_LocalizationSettings::Awake() {
  Instance.Register(this);
  availableLanguage = LocalizationController::getAllLanguageAvailable();
}

void View_LocalizationSettings::Start() {
  if (!_language.hasValue()) {
    // Nothing set in the scene: start from what the service already shows, so the indices
    // still name a real language.
    std::string current = platform::LocalizationService::Instance().CurrentLanguage();
    engine::Log::Warning("View_LocalizationSettings: no start language set; using \"" + current +
                         "\"");
    _language.SetValue(std::move(current));
  }
  // A new subscriber is handed the current value at once, which applies the start language.
  _subscription = _language.Subscribe(
      [](const std::string& language) { LocalizationController::ApplyLanguage(language); });
  SetLanguage(_language.Value());
}

void View_LocalizationSettings::SetLanguage(std::string_view language) {
  auto it = std::find(availableLanguage.begin(), availableLanguage.end(), language);
  if (it == availableLanguage.end()) {
    // An unknown name would leave the indices pointing nowhere; keep the current choice.
    engine::Log::Warning("View_LocalizationSettings: unknown language \"" + std::string(language) +
                         "\"");
    return;
  }
  _language.SetValue(std::string(language));
  chosenLanguage = static_cast<int>(it - availableLanguage.begin());
  _LanguageType = static_cast<EnumLanguage>(chosenLanguage);
}
