/*
 * Turns JSON maps of sprite names into one list of entries, with an index from each name to its
 * place in that list. LoadDirectory picks the files and their order and hands each text to
 * LoadText, which checks values one by one and falls back to defaults with a warning, so a bad
 * item does not cost the rest of its file. Entries are only appended, so an index stays good
 * across later loads, while a pointer from Find may not. RegisterNativeSizes covers what is loaded
 * when it runs, so it belongs after loading.
 */
#include "app/sprite_catalog.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/log.h"
#include "engine/sprite_sizes.h"
#include "engine/text_file.h"
#include "platform/json.h"

namespace app {

namespace {

// Gives -1 for anything but a hex digit, which ParseColor takes as the sign of a malformed colour.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float Size(const nlohmann::json& v, const char* key, std::string_view name,
           std::string_view source) {
  auto it = v.find(key);
  if (it == v.end()) return 1.0f;
  // A missing key quietly means 1; a value that is there must be above 0 and at most 100. The
  // negated test turns away NaN as well as zero and negatives.
  if (!it->is_number() || !(it->get<double>() > 0.0) || it->get<double>() > 100.0) {
    engine::Log::Warning(std::string("sprites: ") + std::string(source) + ": \"" +
                         std::string(name) + "\" has a bad " + key + ", using 1");
    return 1.0f;
  }
  return it->get<float>();
}

}  // namespace

bool SpriteCatalog::ParseColor(std::string_view text, Rgba& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  int v[4] = {255, 255, 255, 255};
  // Each round reads one pair of digits: for "#ff8000", i = 2 reads '8' and '0' and stores 128 as
  // green. Seven characters give three rounds, so alpha keeps its 255. out is written only once
  // every pair has passed.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = Hex(text[i + 1]);
    const int lo = i + 2 < text.size() ? Hex(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    v[i / 2] = hi * 16 + lo;
  }
  out = Rgba{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
             static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3])};
  return true;
}

void SpriteCatalog::LoadDirectory(const std::string& dir) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The error_code forms report trouble through ec instead of throwing. An error partway ends the
  // loop, and the files found so far are then not loaded either.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) {
    engine::Log::Error("sprites: cannot read the folder " + dir + ": " + ec.message());
    return;
  }
  // Directory order is unspecified and the first definition of a name wins, so sorting keeps the
  // outcome the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::string why;
    std::optional<std::string> text =
        engine::TextFile::TryRead(path.string(), engine::TextFile::kDefaultMaxBytes, why);
    if (!text) {
      engine::Log::Error("sprites: cannot read " + path.string() + ": " +
                         (why.empty() ? std::string("missing") : why) + "; skipped");
      continue;
    }
    LoadText(*text, path.filename().string());
  }
}

bool SpriteCatalog::LoadText(std::string_view json, std::string_view source) {
  const std::string where = "sprites: " + std::string(source);
  const std::optional<nlohmann::json> doc = platform::Json::Parse(json, where);
  const nlohmann::json* sprites = doc ? platform::Json::Find(*doc, "sprites") : nullptr;
  if (sprites == nullptr || !sprites->is_object()) {
    engine::Log::Error(where + " is not a sprite map ({\"sprites\": {...}}); skipped");
    return false;
  }
  for (const auto& item : sprites->items()) {
    // Named copies, not a structured binding: clang's lambdas can't capture bindings.
    const std::string& name = item.key();
    const nlohmann::json& v = item.value();
    auto warn = [&](const std::string& what) {
      engine::Log::Warning(where + ": \"" + name + "\" " + what);
    };
    if (!v.is_object()) {
      warn("is not an object; skipped");
      continue;
    }
    if (_index.find(name) != _index.end()) {
      warn("is already defined; the first definition stays");
      continue;
    }
    // A key that is there must hold text; anything else is reported and left out.
    auto text = [&](const char* key) -> std::optional<std::string> {
      auto it = v.find(key);
      if (it == v.end()) return std::nullopt;
      if (!it->is_string()) {
        warn(std::string("has a \"") + key + "\" that is not text; ignored");
        return std::nullopt;
      }
      return it->get<std::string>();
    };
    SpriteEntry e;
    e.name = name;
    e.w = Size(v, "w", name, source);
    e.h = Size(v, "h", name, source);
    if (std::optional<std::string> label = text("label")) e.label = std::move(*label);
    if (auto it = v.find("corner"); it != v.end()) {
      if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 1.0) {
        e.corner = it->get<float>();
      } else {
        warn("has a bad corner (want a number from 0 to 1)");
      }
    }
    // An emoji is coloured by "tint" and a shape by "color"; the key that does not apply is passed
    // over without a warning.
    const char* colorKey = "color";
    std::optional<std::string> emoji = text("emoji");
    if (emoji && !emoji->empty()) {
      e.shape = SpriteShape::Emoji;
      e.emoji = std::move(*emoji);
      colorKey = "tint";
    } else {
      const std::string shape = text("shape").value_or(std::string());
      if (shape == "rect") {
        e.shape = SpriteShape::Rect;
      } else if (shape == "roundrect") {
        e.shape = SpriteShape::RoundRect;
      } else if (shape == "circle") {
        e.shape = SpriteShape::Circle;
      } else {
        // The grey is only a fallback: a valid "color" below still replaces it, and a label given
        // in the file stays.
        warn("has neither an emoji nor a known shape; drawn as a box");
        e.shape = SpriteShape::Rect;
        e.color = Rgba{200, 200, 200, 255};
        if (e.label.empty()) e.label = name;
      }
    }
    if (auto it = v.find(colorKey); it != v.end()) {
      Rgba c;
      if (it->is_string() && ParseColor(it->get_ref<const std::string&>(), c)) {
        e.color = c;
      } else {
        warn(std::string("has a bad ") + colorKey + " (want #rrggbb or #rrggbbaa)");
      }
    }
    // The size before the push is the place the entry is about to take. The name has to be copied
    // into the index before e is moved from.
    _index.emplace(e.name, static_cast<int>(_entries.size()));
    _entries.push_back(std::move(e));
  }
  return true;
}

const SpriteEntry* SpriteCatalog::Find(std::string_view name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &_entries[static_cast<std::size_t>(i)];
}

int SpriteCatalog::IndexOf(std::string_view name) const {
  auto it = _index.find(name);
  return it == _index.end() ? -1 : it->second;
}

void SpriteCatalog::RegisterNativeSizes() const {
  for (const SpriteEntry& e : _entries) {
    engine::SpriteSizes::Register(e.name, engine::Vector2{e.w, e.h});
  }
}

}  // namespace app
