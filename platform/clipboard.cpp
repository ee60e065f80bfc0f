/*
 * Keeps one text for the whole process and an optional pair of callbacks: setting stores the text
 * before passing it to the setter, and reading asks the getter if there is one.
 */
#include "platform/clipboard.h"

#include <utility>

namespace platform {
namespace {

struct ClipboardState {
  std::string text;
  std::function<void(const std::string&)> setter;
  std::function<std::string()> getter;
};

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

}  // namespace

void Clipboard::SetText(std::string_view text) {
  auto& s = State();
  s.text = std::string(text);
  if (s.setter) s.setter(s.text);
}

std::string Clipboard::GetText() {
  auto& s = State();
  return s.getter ? s.getter() : s.text;
}

void Clipboard::SetBackend(std::function<void(const std::string&)> setter,
                           std::function<std::string()> getter) {
  auto& s = State();
  s.setter = std::move(setter);
  s.getter = std::move(getter);
}

// The stored text stays, so GetText answers with the last one set here.
void Clipboard::ClearBackend() { SetBackend({}, {}); }

}  // namespace platform
