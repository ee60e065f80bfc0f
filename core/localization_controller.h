#pragma once

#include <string>
#include <string_view>
#include <vector>

// Thin bridge to the localization service.
class LocalizationController {
 public:
  LocalizationController() = delete;

  // Makes the named language the service's current one (the service then tells every
  // subscribed view); an unknown name changes nothing.
  static void ApplyLanguage(std::string_view languageChosen);
  // The service's enabled language names, in its order.
  static std::vector<std::string> getAllLanguageAvailable();
  static std::string getDefaultDeviceLanguage();
  static std::string GetTextLocalization(std::string_view textToLocalize);
};
