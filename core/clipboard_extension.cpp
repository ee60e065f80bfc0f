/*
 * Hands the given text straight to the platform clipboard, keeping nothing.
 */
#include "core/clipboard_extension.h"

#include "platform/clipboard.h"

void ClipboardExtension::CopyToClipboard(std::string_view str) {
  platform::Clipboard::SetText(str);
}
