#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace app {

enum class SpriteShape { Emoji, Rect, RoundRect, Circle };

struct Rgba {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
};

// What a sprite name stands for: an emoji picture or a plain shape, and its native
// size in world units.
struct SpriteEntry {
  std::string name;
  SpriteShape shape = SpriteShape::Rect;
  std::string emoji;
  std::string label;
  float w = 1.0f;
  float h = 1.0f;
  Rgba color;  // shapes: fill; emoji: tint
  // A round rect's corner radius, as a share of its shorter half side (0 square, 1 round).
  float corner = 0.45f;
};

// The sprite map of data/sprites/*.json, merged. Loaded headless too, so native sizes
// are known without a window; the renderer reads the same entries.
class SpriteCatalog {
 public:
  // Reads every .json file of the folder in name order; a name already defined keeps its
  // first definition (with a warning). A broken file is skipped with an error line.
  void LoadDirectory(const std::string& dir);
  // One file's text; source names it in log lines. False when it is not a sprite map.
  bool LoadText(std::string_view json, std::string_view source);

  const SpriteEntry* Find(std::string_view name) const;
  int IndexOf(std::string_view name) const;  // -1 when unmapped
  const SpriteEntry& At(int index) const { return _entries[static_cast<std::size_t>(index)]; }
  int size() const { return static_cast<int>(_entries.size()); }

  // Tells the engine every sprite's native size, for Image::SetNativeSize.
  void RegisterNativeSizes() const;

  // Parses "#rrggbb" or "#rrggbbaa"; false on anything else.
  static bool ParseColor(std::string_view text, Rgba& out);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::vector<SpriteEntry> _entries;
  std::unordered_map<std::string, int, Hash, std::equal_to<>> _index;
};

}  // namespace app
