#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens http, https and mailto links with the desktop opener (xdg-open, run
// directly with an argument list, never through a shell). Headless and in
// tests it only records them. Other schemes and links holding spaces or
// control characters are refused with a warning. Main thread only.
class LinkOpener {
 public:
  static LinkOpener& Instance();

  // True when the link was accepted (opened, or recorded headless).
  bool Open(std::string_view url);
  static bool IsAllowed(std::string_view url);

  // Link escaping: UTF-8 bytes other than A-Z a-z 0-9 - _ . ~ become %XX
  // (upper-case hex), a space becomes "+".
  static std::string EscapeURL(std::string_view text);

  // The window build turns launching on; off by default.
  void SetLaunchEnabled(bool enabled) { launch_ = enabled; }
  bool launchEnabled() const { return launch_; }
  // The latest links accepted, oldest first (at most kKeptLinks: a long session's record
  // stays small).
  static constexpr std::size_t kKeptLinks = 16;
  const std::vector<std::string>& opened() const { return opened_; }
  void ClearRecorded();

  LinkOpener();

 private:
  bool Launch(const std::string& url) const;

  // Room a recorded link is written in (the game's links are well within it).
  static constexpr std::size_t kLinkRoom = 256;

  bool launch_ = false;
  std::vector<std::string> opened_;
  // Strings with their room made at the start, taken by the first links recorded: a link
  // opened in play writes into room kept for it.
  std::vector<std::string> spare_;
};

}  // namespace platform
