#include "engine/text_assets.h"

#include <fstream>
#include <sstream>

#include "engine/log.h"

#ifndef PULZEN_DATA_DIR
#define PULZEN_DATA_DIR "data"
#endif

namespace engine {
namespace {
std::string& Root() {
  static std::string root = PULZEN_DATA_DIR;
  return root;
}

bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find("..") != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  return true;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = ss.str();
  return true;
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
  if (ReadFile(base + ".json", text) || ReadFile(base + ".txt", text)) return text;
  Log::Warning("TextAssets: missing asset \"" + std::string(name) + "\" under " + Root());
  return std::nullopt;
}

}  // namespace engine
