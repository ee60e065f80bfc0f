/*
 * Shows the promotion panel when the house-ad event is raised, listening only between OnEnable and
 * OnDisable. The link button checks the scheme before anything reaches the link opener.
 */
#include "services/custom_ads.h"

#include <string_view>

#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/link_opener.h"
#include "services/custom_event_controller.h"

namespace {

bool IsWebLink(std::string_view link) {
  const auto startsWith = [link](std::string_view scheme) {
    if (link.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = link[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("https://") || startsWith("http://");
}

}  // namespace

void CustomAds::OnEnable() {
  CustomEventController::OnCustomAdsTriggerEvent.Add<&CustomAds::ShowAds>(this);
}

void CustomAds::OnDisable() {
  CustomEventController::OnCustomAdsTriggerEvent.Remove<&CustomAds::ShowAds>(this);
}

void CustomAds::ShowAds() {
  if (ads) ads->SetActive(true);
}

void CustomAds::CloseAds() {
  if (ads) ads->SetActive(false);
}

void CustomAds::GoToAdsPage() {
  // A promotion opens a web page and nothing else (no mail, no files, no other programs).
  if (!IsWebLink(url)) {
    engine::Log::Warning(url.empty() ? std::string("House ad: no link set; nothing opened")
                                     : "House ad: \"" + url +
                                           "\" is not an http or https link; nothing opened");
    return;
  }
  platform::LinkOpener::Instance().Open(url);
}
