/*
 * Turns the links file into a struct of strings in one pass. When the file does not parse, or its
 * root is not an object, one warning is logged and every link stays empty.
 */
#include "app/link_settings.h"

#include <filesystem>
#include <optional>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/json.h"

namespace app {

LinkSettings LinkSettings::Read() {
  LinkSettings links;
  const std::filesystem::path file = platform::DataFolder::SettingsFile("links.json");
  const std::optional<nlohmann::json> root = platform::Json::ParseFile(file);
  if (!root || !root->is_object()) {
    engine::Log::Warning("links: no links in " + file.string());
    return links;
  }
  const std::string source = file.string();
  const platform::Json::Place place{source, "links"};
  // The default is empty, so a missing key costs only its own link. Used only after the check
  // above, since it dereferences root.
  const auto text = [&](const char* key) {
    return platform::Json::Get<std::string>(*root, key, std::string(), place);
  };
  links.privacyPolicy = text("privacy_policy");
  links.promotionStore = text("promotion_store");
  links.storePage = text("store_page");
  links.houseAd = text("house_ad_url");
  links.feedbackForm = text("feedback_form");
  links.supportEmail = text("support_email");
  return links;
}

}  // namespace app
