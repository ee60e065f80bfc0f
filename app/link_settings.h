#pragma once

#include <string>

namespace app {

// The links the screens and services open, from the links settings file. A link is empty
// when the file or its key is missing or bad (the reader says so once); its button then
// refuses to open it.
struct LinkSettings {
  std::string privacyPolicy;
  std::string promotionStore;
  std::string storePage;
  std::string houseAd;
  std::string feedbackForm;
  std::string supportEmail;

  // Reads data/settings/links.json (or its replacement from --settings-dir).
  static LinkSettings Read();
};

}  // namespace app
