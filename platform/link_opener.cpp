/*
 * Checks a link, keeps it in a short record and, when launching is on, starts xdg-open on it in a
 * separate process. Open() takes these steps in that order, so a refused link is neither recorded
 * nor launched, and a recorded one stays in the record even if Launch() fails. ClearRecorded()
 * gives the strings back to the spare ones that Open() draws from.
 */
#include "platform/link_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/log.h"

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Absolute path of an executable found on PATH (looked up before fork).
std::string FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    auto colon = dirs.find(':');
    // At the last entry colon is npos, and substr then takes all that is left.
    std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;  // relative PATH entries are not trusted
    std::string candidate = std::string(dir) + "/" + std::string(name);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

LinkOpener& LinkOpener::Instance() {
  static LinkOpener opener;
  return opener;
}

LinkOpener::LinkOpener() {
  opened_.reserve(kKeptLinks);
  spare_.resize(kKeptLinks);
  for (std::string& room : spare_) room.reserve(kLinkRoom);
}

void LinkOpener::ClearRecorded() {
  // Moved rather than copied, so each string brings its room back with it.
  for (std::string& link : opened_) spare_.push_back(std::move(link));
  opened_.clear();
}

bool LinkOpener::IsAllowed(std::string_view url) {
  for (char c : url) {
    // Unsigned first: where char is signed, a UTF-8 byte such as 0xC3 would be negative and count
    // as a control character.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;  // spaces and control characters: not one link
  }
  for (std::string_view scheme : {"https://", "http://"}) {
    if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
  }
  constexpr std::string_view kMail = "mailto:";
  return StartsWithNoCase(url, kMail) && url.size() > kMail.size();
}

bool LinkOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    // Only the part before any query: a mail link's subject and body stay out of the log.
    engine::Log::Warning("Link refused (only http, https and mailto open): " +
                         std::string(url.substr(0, std::min<std::size_t>(url.find('?'), 80))));
    return false;
  }
  if (opened_.size() < kKeptLinks) {
    if (spare_.empty()) {
      opened_.emplace_back(url);
    } else {
      opened_.push_back(std::move(spare_.back()));
      spare_.pop_back();
      opened_.back().assign(url);
    }
  } else {
    // The oldest goes, and its string's room takes the new link.
    std::rotate(opened_.begin(), opened_.begin() + 1, opened_.end());
    opened_.back().assign(url);
  }
  // With launching off, recording the link is all there is to do, and it counts as accepted.
  if (!launch_) return true;
  return Launch(opened_.back());
}

bool LinkOpener::Launch(const std::string& url) const {
  std::string opener = FindOnPath("xdg-open");
  if (opener.empty()) {
    engine::Log::Warning("No xdg-open to open the link");
    return false;
  }
  // Fork twice so the opener is not our child to reap; no shell anywhere.
  pid_t child = ::fork();
  if (child < 0) {
    engine::Log::Warning("Can't start xdg-open");
    return false;
  }
  if (child == 0) {
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      // The link is a single argument as it stands, so an & or ; in it has no special meaning.
      // execv returns only when it fails; _exit then leaves without running the exit handlers
      // copied from the game.
      const char* argv[] = {opener.c_str(), url.c_str(), nullptr};
      ::execv(opener.c_str(), const_cast<char* const*>(argv));
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // A signal can interrupt the wait; without another try the child would stay unreaped.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // True means that the second fork worked. A failed execv ends the grandchild with 127, which is
  // not seen here.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string LinkOpener::EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // A byte becomes three characters at most, so out does not grow in the loop.
  out.reserve(text.size() * 3);
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                 u == '-' || u == '_' || u == '.' || u == '~';
    if (plain) {
      out += c;
    } else if (u == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high four bits, then the low four: "&" is 0x26 and becomes %26.
      out += kHex[u >> 4];
      out += kHex[u & 0x0f];
    }
  }
  return out;
}

}  // namespace platform
