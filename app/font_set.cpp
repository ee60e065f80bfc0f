/*
 * Draws UTF-8 text into SDL surfaces, mixing SDL_ttf text with colour emoji pictures. Load has to
 * come first, since fonts open only once SDL_ttf runs; after that they are opened on demand and
 * kept by face and size, and emoji pictures are kept by their bytes. One walker cuts a line into
 * text runs and single emoji for measuring and drawing alike, so wrapping judges the same pieces
 * that get drawn. The kept fonts and pictures belong to the set, while a finished line or block
 * passes to the caller, who frees it.
 */
#include "app/font_set.h"

#include <algorithm>

#include "app/surface_scale.h"
#include "engine/log.h"

namespace app {

namespace {

// Decodes one code point at s[i], advancing i; a broken sequence gives U+FFFD.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // The caller must make sure that i is inside s. Every path moves i forward by at least one byte,
  // which is what ends the loops built on this function.
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = 1;
  std::uint32_t cp = b0;
  if (b0 >= 0xF0 && b0 < 0xF8) {
    len = 4;
    cp = b0 & 0x07u;
  } else if (b0 >= 0xE0) {
    // Bytes from 0xF8 up also land here. They begin no valid sequence, so they get length 1 and
    // are turned away below.
    len = b0 < 0xF0 ? 3 : 1;
    cp = b0 & 0x0Fu;
  } else if (b0 >= 0xC2) {
    // Two-byte sequences start at 0xC2 because 0xC0 and 0xC1 could only spell ASCII in a longer
    // form. Those two join the stray continuation bytes in the next branch.
    len = 2;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0x80) {
    ++i;
    return 0xFFFD;
  }
  if (len == 1 && b0 >= 0x80) {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<std::size_t>(len) > s.size()) {
    // A sequence cut off by the end of the text uses up what is left and gives a single U+FFFD.
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0u) != 0x80u) {
      // Only the lead byte is skipped, so good text behind it survives: E2 41 42 gives U+FFFD,
      // then A, then B.
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC, the euro
    // sign.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += static_cast<std::size_t>(len);
  return cp;
}

// Zero-width marks that belong to the emoji before them.
bool IsJoiner(std::uint32_t cp) {
  return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D || cp == 0x20E3 ||
         (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

// An emoji's box in a line of a font of this height, for measuring and drawing alike: 9/10
// of the line, so it stays inside the text's ascent and descent, in the bitmap's shape
// (wider than tall: 136 x 128 in Noto Color Emoji).
struct EmojiBox {
  int w;
  int h;
};
EmojiBox EmojiBoxFor(int fontHeight) {
  const int h = std::max(1, fontHeight * 9 / 10);
  // Adding 64, half the divisor, rounds to the nearest pixel: a font height of 40 gives h = 36 and
  // w = (4896 + 64) / 128 = 38.
  return {(h * 136 + 64) / 128, h};
}

std::string WithoutJoiners(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t from = i;
    const std::uint32_t cp = NextCodePoint(s, i);
    // Drops only the two variation selectors and keeps the other bytes as they came.
    if (cp == 0xFE0F || cp == 0xFE0E) continue;
    out.append(s.substr(from, i - from));
  }
  return out;
}

}  // namespace

// The fonts are closed before TTF_Quit, which must come last. Glyphs and fonts that failed are
// kept as null; SDL_FreeSurface accepts null, the fonts are tested.
FontSet::~FontSet() {
  for (auto& [name, surface] : _glyphs) SDL_FreeSurface(surface);
  for (Sized& s : _fonts) {
    if (s.font != nullptr) TTF_CloseFont(s.font);
  }
  if (_emoji != nullptr) TTF_CloseFont(_emoji);
  if (_ttfInit) TTF_Quit();
}

// False means that SDL_ttf did not start. A font file that cannot be opened still gives true, and
// _textOk and _emojiOk tell which are there. A second call does not start SDL_ttf again, so the
// one TTF_Quit stays matched.
bool FontSet::Load() {
  if (!_ttfInit) {
    if (TTF_Init() != 0) {
      engine::Log::Error(std::string("fonts: SDL_ttf failed to start: ") + TTF_GetError());
      return false;
    }
    _ttfInit = true;
  }
  _textOk = Font(FontFace::Regular, 24) != nullptr;
  // Opened now so that a missing bold file is logged at load rather than at the first bold text.
  Font(FontFace::Bold, 24);
  _emojiOk = Emoji() != nullptr;
  return true;
}

TTF_Font* FontSet::Font(FontFace face, int px) {
  if (!_ttfInit) return nullptr;
  // Clamping comes before the search, so sizes 1 and 4 share one entry.
  px = std::clamp(px, 4, 400);
  for (const Sized& s : _fonts) {
    if (s.face == face && s.px == px) return s.font;
  }
  const char* path = face == FontFace::Bold ? kBoldPath : kRegularPath;
  TTF_Font* font = TTF_OpenFont(path, px);
  if (font == nullptr) {
    // Logged once per face: the failed size is remembered as null.
    const bool first = std::none_of(_fonts.begin(), _fonts.end(),
                                    [face](const Sized& s) { return s.face == face; });
    if (first) {
      engine::Log::Error(std::string("fonts: cannot open ") + path + " (" + TTF_GetError() +
                         "); its text is not drawn");
    }
  }
  _fonts.push_back({face, px, font});
  return font;
}

TTF_Font* FontSet::Emoji() {
  // An opened font is kept; a failed open is tried again on the next call but logged once.
  if (_emoji != nullptr || !_ttfInit) return _emoji;
  // Any size picks the font's one bitmap strike.
  _emoji = TTF_OpenFont(kEmojiPath, 109);
  if (_emoji == nullptr && !_emojiReported) {
    _emojiReported = true;
    engine::Log::Error(std::string("fonts: cannot open ") + kEmojiPath + " (" + TTF_GetError() +
                       "); pictures draw as labelled boxes");
  }
  return _emoji;
}

bool FontSet::IsEmoji(TTF_Font* text, std::uint32_t cp) {
  if (cp < 0x2000) return false;
  TTF_Font* emoji = Emoji();
  if (emoji == nullptr) return false;
  // Symbols that have a colour picture show as the picture, as on a phone.
  if (cp >= 0x1F000 || (cp >= 0x2600 && cp <= 0x27BF) || cp == 0x2B50 || cp == 0x2B55) {
    return TTF_GlyphIsProvided32(emoji, cp) != 0;
  }
  // Outside the picture ranges the text font has first claim, and the emoji font only fills its
  // gaps. The text font must not be null here; the callers return before this without one.
  return TTF_GlyphIsProvided32(text, cp) == 0 && TTF_GlyphIsProvided32(emoji, cp) != 0;
}

// The surface stays in _glyphs and is freed by the destructor, so callers must not free it. Null
// means there is no picture.
SDL_Surface* FontSet::EmojiGlyph(std::string_view emoji) {
  if (emoji.empty()) return nullptr;
  auto it = _glyphs.find(std::string(emoji));
  if (it != _glyphs.end()) return it->second;
  SDL_Surface* glyph = nullptr;
  TTF_Font* font = Emoji();
  if (font != nullptr) {
    std::size_t i = 0;
    const std::uint32_t first = NextCodePoint(emoji, i);
    if (TTF_GlyphIsProvided32(font, first) != 0) {
      const std::string plain = WithoutJoiners(emoji);
      SDL_Surface* raw = TTF_RenderUTF8_Blended(font, plain.c_str(), SDL_Color{255, 255, 255, 255});
      if (raw != nullptr) {
        glyph = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
      }
    }
  }
  // A failure is stored as null too, so a missing picture is not rendered again each time.
  _glyphs.emplace(std::string(emoji), glyph);
  return glyph;
}

int FontSet::LineHeight(FontFace face, int px) {
  TTF_Font* font = Font(face, px);
  return font == nullptr ? 0 : TTF_FontLineSkip(font);
}

// Text gathers in run until an emoji or the end, then goes out whole: a word, a picture and a word
// give onText, onEmoji, onText. Joiners are skipped, so a joined family of emoji comes out as
// separate pictures and skin tones are dropped.
template <class OnText, class OnEmoji>
void FontSet::ForEachRun(TTF_Font* font, std::string_view utf8, OnText&& onText,
                         OnEmoji&& onEmoji) {
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    onText(run);
    run.clear();
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t from = i;
    const std::uint32_t cp = NextCodePoint(utf8, i);
    if (IsJoiner(cp)) continue;
    if (IsEmoji(font, cp)) {
      // The text before the emoji must go out first, or the pieces would change places.
      flush();
      onEmoji(utf8.substr(from, i - from));
    } else {
      run.append(utf8.substr(from, i - from));
    }
  }
  flush();
}

int FontSet::MeasureLine(FontFace face, int px, std::string_view utf8) {
  TTF_Font* font = Font(face, px);
  if (font == nullptr) return 0;
  const EmojiBox emoji = EmojiBoxFor(TTF_FontHeight(font));
  int width = 0;
  ForEachRun(
      font, utf8,
      [&](const std::string& run) {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, run.c_str(), &w, &h) == 0) width += w;
      },
      [&](std::string_view e) {
        if (EmojiGlyph(e) != nullptr) width += emoji.w;  // drawn only when the font has it
      });
  return width;
}

SDL_Surface* FontSet::RenderLine(FontFace face, int px, std::string_view utf8, SDL_Color color) {
  TTF_Font* font = Font(face, px);
  if (font == nullptr || utf8.empty()) return nullptr;
  const int height = TTF_FontHeight(font);
  const EmojiBox emoji = EmojiBoxFor(height);
  struct Piece {
    SDL_Surface* surface;
    int y;
  };
  std::vector<Piece> pieces;
  ForEachRun(
      font, utf8,
      [&](const std::string& run) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.c_str(), color);
        if (s != nullptr) pieces.push_back({s, 0});
      },
      [&](std::string_view e) {
        SDL_Surface* scaled = ScaleSurface(EmojiGlyph(e), emoji.w, emoji.h);
        // Centres the picture in the line: height 40 and a box of 36 give y = 2. The scaled
        // surface is this line's own and is freed below, unlike the kept glyph it came from.
        if (scaled != nullptr) pieces.push_back({scaled, (height - emoji.h) / 2});
      });
  if (pieces.empty()) return nullptr;
  // A lone text run is already a whole line and is handed over without a copy. A lone emoji set
  // down by its y goes through the code below, to get the full line height.
  if (pieces.size() == 1 && pieces[0].y == 0) return pieces[0].surface;
  int width = 0;
  for (const Piece& p : pieces) width += p.surface->w;
  SDL_Surface* line =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  int x = 0;
  for (const Piece& p : pieces) {
    // If the line could not be created, the loop still runs to free every piece, and null is
    // returned.
    if (line != nullptr) {
      // Runs never overlap, so copy them as they are (blending onto clear would darken edges).
      SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
      SDL_Rect dst{x, p.y, p.surface->w, p.surface->h};
      SDL_BlitSurface(p.surface, nullptr, line, &dst);
    }
    x += p.surface->w;
    SDL_FreeSurface(p.surface);
  }
  return line;
}

SDL_Surface* FontSet::RenderBlock(FontFace face, int px, std::string_view utf8, SDL_Color color,
                                  int wrapWidth, int align) {
  TTF_Font* font = Font(face, px);
  if (font == nullptr || utf8.empty()) return nullptr;
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // With <=, a text that ends in a newline gets a last empty line: "a\n" gives "a" and "". The
  // break below ends the loop once the last part is taken.
  while (begin <= utf8.size()) {
    std::size_t end = utf8.find('\n', begin);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view para = utf8.substr(begin, end - begin);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (wrapWidth <= 0 || MeasureLine(face, px, para) <= wrapWidth) {
      lines.emplace_back(para);
    } else {
      // Greedy word wrap; a word wider than the box gets a line of its own.
      std::string current;
      std::size_t w = 0;
      while (w < para.size()) {
        std::size_t sp = para.find(' ', w);
        if (sp == std::string_view::npos) sp = para.size();
        const std::string_view word = para.substr(w, sp - w);
        std::string trial = current.empty() ? std::string(word) : current + " " + std::string(word);
        // The test for an empty current keeps a too wide first word from pushing an empty line
        // ahead of itself. At a break the space between the two words is dropped.
        if (!current.empty() && MeasureLine(face, px, trial) > wrapWidth) {
          lines.push_back(current);
          current = std::string(word);
        } else {
          current = std::move(trial);
        }
        w = sp + 1;
      }
      lines.push_back(current);
    }
    if (end == utf8.size()) break;
    begin = end + 1;
  }
  if (lines.size() == 1) return RenderLine(face, px, lines[0], color);
  const int skip = TTF_FontLineSkip(font);
  std::vector<SDL_Surface*> rendered;
  int width = 0;
  for (const std::string& l : lines) {
    SDL_Surface* s = l.empty() ? nullptr : RenderLine(face, px, l, color);
    // An empty line is kept as null, because the index in this list sets the line's height in the
    // block.
    rendered.push_back(s);
    if (s != nullptr) width = std::max(width, s->w);
  }
  // The last line needs only its own height, not a full skip: three lines with a skip of 30 and a
  // height of 28 make 88.
  const int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
  SDL_Surface* block =
      width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                : nullptr;
  for (std::size_t k = 0; k < rendered.size(); ++k) {
    SDL_Surface* s = rendered[k];
    if (s == nullptr) continue;
    if (block != nullptr) {
      // Negative aligns left, zero centres, positive aligns right: a line of 120 in a block of 200
      // starts at 0, 40 or 80. The block is as wide as its widest line, not as wrapWidth.
      const int x = align < 0 ? 0 : align == 0 ? (width - s->w) / 2 : width - s->w;
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_Rect dst{x, static_cast<int>(k) * skip, s->w, s->h};
      SDL_BlitSurface(s, nullptr, block, &dst);
    }
    SDL_FreeSurface(s);
  }
  return block;
}

}  // namespace app
