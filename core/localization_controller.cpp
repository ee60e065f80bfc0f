/*
 * Forwards language queries and changes to the one localization service, keeping no state of its
 * own.
 */
#include "core/localization_controller.h"

#include "engine/log.h"
#include "platform/localization_service.h"

namespace {
platform::LocalizationService& Service() { return platform::LocalizationService::Instance(); }
}  // namespace

void LocalizationController::ApplyLanguage(std::string_view languageChosen) {
  engine::Log::Info("Change Language to " + std::string(languageChosen));
  // The request is logged before this check, so the log line alone does not prove that the
  // language changed.
  if (Service().HasLanguage(languageChosen)) Service().SetCurrentLanguage(languageChosen);
}

std::vector<std::string> LocalizationController::getAllLanguageAvailable() {
  return Service().GetAllLanguages();
}

std::string LocalizationController::getDefaultDeviceLanguage() {
  return Service().GetDeviceLanguage();
}

std::string LocalizationController::GetTextLocalization(std::string_view textToLocalize) {
  return Service().GetTranslation(textToLocalize);
}
