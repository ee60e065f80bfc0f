#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Text assets by name from the data folder: data/<name>.json, then data/<name>.txt.
class TextAssets {
 public:
  static void SetRoot(std::string path);  // default: the build's data folder
  static const std::string& root();
  // Missing or unreadable: nullopt and one warning. Names with ".." or an absolute path
  // are refused the same way.
  static std::optional<std::string> Load(std::string_view name);
};

}  // namespace engine
