#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace app {

enum class FontFace { Regular, Bold };

// The game's fonts, found at their Debian paths: DejaVu Sans for text and Noto Color
// Emoji for pictures. Noto is a bitmap font with one glyph size, so each emoji is
// rendered once and scaled. A missing font logs one error and its text is skipped.
class FontSet {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr const char* kEmojiPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Initialises SDL_ttf and checks that the font files open. False when SDL_ttf fails.
  bool Load();

  // One line of text at a pixel size and colour; emoji in it come from the emoji font,
  // scaled to the line's height and never tinted. Caller owns it; null when nothing draws.
  SDL_Surface* RenderLine(FontFace face, int px, std::string_view utf8, SDL_Color color);

  // Lines broken at '\n' and, with wrapWidth > 0, between words to fit that width,
  // aligned left (-1), centre (0) or right (1) within the block. Caller owns it.
  SDL_Surface* RenderBlock(FontFace face, int px, std::string_view utf8, SDL_Color color,
                           int wrapWidth, int align);

  // The emoji glyph bitmap at its one native size (kept by the font set, do not free),
  // or null when the emoji font lacks it.
  SDL_Surface* EmojiGlyph(std::string_view emoji);

  int LineHeight(FontFace face, int px);
  int MeasureLine(FontFace face, int px, std::string_view utf8);
  bool hasText() const { return _textOk; }
  bool hasEmoji() const { return _emojiOk; }

 private:
  struct Sized {
    FontFace face;
    int px;
    TTF_Font* font;
  };

  TTF_Font* Font(FontFace face, int px);
  TTF_Font* Emoji();
  bool IsEmoji(TTF_Font* text, std::uint32_t cp);
  // A line as its runs, in order: text for the text font, and single emoji (with their
  // joiners). Measuring and drawing both walk a line through this.
  template <class OnText, class OnEmoji>
  void ForEachRun(TTF_Font* font, std::string_view utf8, OnText&& onText, OnEmoji&& onEmoji);

  bool _ttfInit = false;
  bool _textOk = false;
  bool _emojiOk = false;
  bool _emojiReported = false;
  std::vector<Sized> _fonts;
  TTF_Font* _emoji = nullptr;
  std::unordered_map<std::string, SDL_Surface*> _glyphs;
};

}  // namespace app
