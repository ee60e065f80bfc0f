/*
 * Handles the support buttons by opening a link and, in most handlers, changing the screen. Each
 * link goes through Open, which hands it to the platform and then tells the listeners of
 * onLinkEvent the outcome. The mail path first checks the configured address and then builds a
 * mailto link with escaped subject and body. A refused address or a failed opening reaches
 * listeners as an empty scheme, and the screen change happens all the same.
 */
#include "services/support_manager.h"

#include <cstddef>
#include <string>

#include "core/game_controller.h"
#include "engine/log.h"
#include "platform/device_info.h"
#include "platform/link_opener.h"

namespace {

constexpr std::size_t kMaxLocalPart = 64;
constexpr std::size_t kMaxDomain = 253;
constexpr std::size_t kMaxLabel = 63;

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The scheme a link is opened with, as a name that lives for the run.
const char* SchemeOf(std::string_view url) {
  // Only the URL's letters are lowered, so each prefix must be given in lower case; "HTTPS:" then
  // matches "https:". The colon belongs to the prefix, which keeps "http:" from matching an
  // "https:" link.
  auto starts = [url](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  if (starts("https:")) return "https";
  if (starts("http:")) return "http";
  if (starts("mailto:")) return "mailto";
  return "other";
}

void ChangeScene(GAME_SCENE scene) {
  // Without a controller the request is dropped with a warning, and the handler carries on.
  if (GameController* controller = GameController::Instance) {
    controller->ChangeScene(scene);
  } else {
    engine::Log::Warning("SupportManager: no screen state to change the screen with");
  }
}

}  // namespace

bool SupportManager::IsPlainAddress(std::string_view address) {
  const std::size_t at = address.find('@');
  if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);
  if (local.empty() || local.size() > kMaxLocalPart || local.front() == '.' ||
      local.back() == '.' || local.find("..") != std::string_view::npos) {
    return false;
  }
  // A list of allowed characters, so "?", "&", "%" and ",", which have a meaning inside a mailto
  // link, are refused.
  for (char c : local) {
    if (!IsAlnum(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
  }
  if (domain.empty() || domain.size() > kMaxDomain) return false;
  int labels = 0;
  std::size_t start = 0;
  // The "<=" gives a trailing dot one more round, where the empty label is refused. For
  // "mail.example" the labels start at 0 and 5, then `start` becomes 13, past the size of 12, and
  // the loop ends with two labels.
  while (start <= domain.size()) {
    std::size_t end = domain.find('.', start);
    if (end == std::string_view::npos) end = domain.size();
    const std::string_view label = domain.substr(start, end - start);
    if (label.empty() || label.size() > kMaxLabel || label.front() == '-' || label.back() == '-') {
      return false;
    }
    for (char c : label) {
      if (!IsAlnum(c) && c != '-') return false;
    }
    ++labels;
    start = end + 1;
  }
  // A single label such as "localhost" is not enough.
  return labels >= 2;
}

std::string SupportManager::MyEscapeURL(std::string_view text) {
  // After the platform's escaping a "+" can only stand for a space (a "+" of the text is
  // already %2B), so the mail program sees %20.
  const std::string escaped = platform::LinkOpener::EscapeURL(text);
  std::string out;
  out.reserve(escaped.size() + escaped.size() / 2);
  for (char c : escaped) {
    // The text "a b+c" arrives here as "a+b%2Bc" and leaves as "a%20b%2Bc".
    if (c == '+') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

// The address goes into the link unescaped, so callers have to pass it through IsPlainAddress
// first, as KirimEmail does.
std::string SupportManager::MailLink(std::string_view address) {
  const platform::DeviceInfo& device = platform::DeviceInfo::Current();
  std::string body = "Ketik kritik dan saranmu di sini\n\n\n\n________________\n Model: ";
  body += device.deviceModel;
  body += "\n OS: ";
  body += device.operatingSystem;
  body += "\n Name: ";
  body += device.deviceName;
  body += "\n Type: ";
  body += device.deviceType;
  body += "\n UID: ";
  body += device.deviceUniqueIdentifier;
  body += "\n Game Version: 1.0\n Build ID: 1 ";
  std::string link = "mailto:";
  link += address;
  link += "?subject=";
  link += MyEscapeURL(kMailSubject);
  link += "&body=";
  // Escaping the finished body keeps its line breaks, and any "&" in a device name, from ending
  // the body parameter early.
  link += MyEscapeURL(body);
  return link;
}

void SupportManager::Open(SupportLink kind, std::string_view url) {
  const bool opened = platform::LinkOpener::Instance().Open(url);
  // SchemeOf returns string literals, so the pointer stays valid for a listener that keeps it.
  onLinkEvent.Raise(kind, opened ? SchemeOf(url) : "");
}

void SupportManager::SendEmail() { LinkToKirimTebakan(); }

void SupportManager::OnSendEmail() { LinkToKirimTebakan(); }

void SupportManager::LinkToKirimTebakan() {
  Open(SupportLink::FeedbackForm, _feedbackFormUrl);
  ChangeScene(GAME_SCENE::STAGE_CONFIRM);
}

void SupportManager::KirimEmail() {
  if (IsPlainAddress(_supportEmail)) {
    Open(SupportLink::Mail, MailLink(_supportEmail));
  } else {
    // Anything else could add recipients or headers to the mail.
    engine::Log::Warning(
        "SupportManager: the support address in the links settings is not one "
        "plain address; no mail is written");
    // Open is not reached on this path, so the refusal is raised here for listeners to hear of it.
    onLinkEvent.Raise(SupportLink::Mail, "");
  }
  ChangeScene(GAME_SCENE::STAGE_SELECTION);
}

void SupportManager::OnRateUs() {
  // The screen changes before the link opens, the reverse of the form and mail handlers.
  ChangeScene(GAME_SCENE::STAGE_SELECTION);
  LinkToRatePage();
}

void SupportManager::LinkToRatePage() { Open(SupportLink::StorePage, _storePageUrl); }

void SupportManager::OnMoreGames() {}
