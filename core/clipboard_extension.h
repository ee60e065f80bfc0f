#pragma once

#include <string_view>

class ClipboardExtension {
 public:
  ClipboardExtension() = delete;

  // Replaces the system clipboard's content with str.
  static void CopyToClipboard(std::string_view str);
};
