#include "core/text_localize_extension.h"

#include <string>

#include "engine/text.h"
#include "platform/localization_service.h"

void TextLocalizeExtension::Localize(engine::Text& text, std::string_view wordID) {
  // An empty term has nothing to look up (and would only log a missing translation).
  std::string translated = wordID.empty()
                               ? std::string()
                               : platform::LocalizationService::Instance().GetTranslation(wordID);
  text.text = translated.empty() ? std::string(wordID) : std::move(translated);
}
