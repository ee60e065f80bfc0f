/*
 * Checks that copying overwrites earlier clipboard text; the seeded "before" exposes a copy that
 * does nothing.
 */
#include "core/clipboard_extension.h"

#include <gtest/gtest.h>

#include "platform/clipboard.h"

namespace {

TEST(ClipboardExtension, CopyReplacesTheClipboard) {
  platform::Clipboard::SetText("before");
  ClipboardExtension::CopyToClipboard("0001000200030004");
  EXPECT_EQ(platform::Clipboard::GetText(), "0001000200030004");
}

}  // namespace
