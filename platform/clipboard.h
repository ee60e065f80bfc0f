#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The system clipboard: kept in memory; the window build installs a backend
// that also hands the text to the desktop. Main thread only.
class Clipboard {
 public:
  static void SetText(std::string_view text);
  static std::string GetText();
  // setter gets every new text; getter (optional) answers GetText.
  static void SetBackend(std::function<void(const std::string&)> setter,
                         std::function<std::string()> getter = {});
  static void ClearBackend();
};

}  // namespace platform
