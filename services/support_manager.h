#pragma once

#include <string>
#include <string_view>

#include "core/hub_event.h"
#include "engine/component.h"

// Which of the support links was asked for.
enum class SupportLink { StorePage, FeedbackForm, Mail };

// The support buttons' handlers: the feedback form, a feedback mail to the support address
// and the store page for a rating. The three addresses are settings (the links settings
// file), set by the scene. The mail carries the device's details: the link is opened and
// never written to the log or printed.
class SupportManager : public engine::Component {
 public:
  static constexpr std::string_view kMailSubject = "Quendrix Kritik dan Saran";

  // Told when a link was asked for, with the scheme it was opened with ("" when refused).
  static inline HubEvent<SupportLink, const char*> onLinkEvent;

  std::string _storePageUrl;
  std::string _feedbackFormUrl;
  std::string _supportEmail;  // one plain local@domain, or no mail is written

  // The feedback form, then the stage confirm.
  void SendEmail();
  void OnSendEmail();
  void LinkToKirimTebakan();
  // The feedback mail, then the stage selection.
  void KirimEmail();
  // The stage selection, then the store page.
  void OnRateUs();
  void LinkToRatePage();
  void OnMoreGames();

  // The mail link to `address` with the game's subject and a body listing the device.
  static std::string MailLink(std::string_view address);
  // The platform's link escaping with every space written as %20.
  static std::string MyEscapeURL(std::string_view text);
  // One address of letters, digits and . _ + - before a single "@", and a domain of two or
  // more dot-separated labels of letters, digits and inner "-".
  static bool IsPlainAddress(std::string_view address);

 private:
  static void Open(SupportLink kind, std::string_view url);
};
