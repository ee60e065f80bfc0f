#include "core/text_localize_extension.h"

#include <string>

#include "engine/text.h"
#include "platform/localization_service.h"

void TextLocalizeExtension::Localize(engine::Text& text, std::string_view wordID) {
  // An empty term has nothing to look up (and would only log a missing translation).
  // Written into the text's own string: a text shown again keeps its room.
  const std::string_view translated =
      wordID.empty() ? std::string_view()
                     : platform::LocalizationService::Instance().Translation(wordID);
  text.text.assign(translated.empty() ? wordID : translated);
}
