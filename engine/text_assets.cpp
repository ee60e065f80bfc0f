/*
 * Turns an asset name into text: the name is checked, joined to the root folder and tried with
 * each extension in turn through TextFile. The root is one process-wide string, so SetRoot affects
 * later loads only.
 */
#include "engine/text_assets.h"

#include <utility>

#include "engine/log.h"
#include "engine/text_file.h"

#ifndef PULZEN_DATA_DIR
#define PULZEN_DATA_DIR "data"
#endif

namespace engine {
namespace {
std::string& Root() {
  static std::string root = PULZEN_DATA_DIR;
  return root;
}

// The ".." test looks at the raw text, so "a..b" is refused too, while "levels/one" passes. A zero
// character is refused because open would end the path there.
bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find("..") != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  return true;
}

enum class Read { Done, Missing, Refused };

// A file that is there but refused (not a regular file, too large) is logged.
Read ReadFile(const std::string& path, std::string& out) {
  std::string why;
  std::optional<std::string> text = TextFile::TryRead(path, TextFile::kDefaultMaxBytes, why);
  if (text) {
    out = std::move(*text);
    return Read::Done;
  }
  // An empty reason means the file does not exist, which lets Load go on to the next extension.
  if (why.empty()) return Read::Missing;
  Log::Warning("TextAssets: " + path + ": " + why + "; not read");
  return Read::Refused;
}
}  // namespace

void TextAssets::SetRoot(std::string path) { Root() = std::move(path); }

const std::string& TextAssets::root() { return Root(); }

std::optional<std::string> TextAssets::Load(std::string_view name) {
  if (!SafeName(name)) {
    Log::Warning("TextAssets: refused asset name \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  const std::string base = Root() + "/" + std::string(name);
  std::string text;
  for (const char* extension : {".json", ".txt"}) {
    switch (ReadFile(base + extension, text)) {
      case Read::Done:
        return text;
      // A refused .json ends the search without trying the .txt; ReadFile has already logged the
      // reason.
      case Read::Refused:
        return std::nullopt;
      case Read::Missing:
        break;
    }
  }
  Log::Warning("TextAssets: missing asset \"" + std::string(name) + "\" under " + Root());
  return std::nullopt;
}

}  // namespace engine
