#include "app/font_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Line wrapping measures what drawing makes: a measured line is as wide as its picture,
// emoji or not.
TEST(FontSetTest, AMeasuredLineIsAsWideAsItsPicture) {
  app::FontSet fonts;
  if (!fonts.Load() || !fonts.hasText() || !fonts.hasEmoji()) GTEST_SKIP() << "fonts missing";
  const char* lines[] = {"Bubur Ayam", "🍲", "Bubur 🍲 Ayam", "🍲🥤🍜 and text", "x🧋"};
  for (const char* line : lines) {
    for (int px : {14, 22, 40}) {
      SDL_Surface* picture =
          fonts.RenderLine(app::FontFace::Regular, px, line, {255, 255, 255, 255});
      ASSERT_NE(picture, nullptr) << line;
      EXPECT_EQ(fonts.MeasureLine(app::FontFace::Regular, px, line), picture->w)
          << "\"" << line << "\" at " << px << " px";
      SDL_FreeSurface(picture);
    }
  }
}

}  // namespace
