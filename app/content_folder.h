#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Where the game's shipped content (tables, settings, sprites, terms) is found: next to the
// binary as it is installed (<prefix>/bin/../share/pulzen-stall), else the source tree the
// binary was built from. The first folder that holds the content wins.
class ContentFolder {
 public:
  ContentFolder() = delete;

  // The folders looked at, in order, for a binary at `executable`.
  static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executable);

  // The first candidate that holds the content, or nothing.
  static std::optional<std::filesystem::path> Find(const std::filesystem::path& executable);

  // Whether a folder holds the content (its stage table is there).
  static bool HoldsContent(const std::filesystem::path& folder);

  // This running binary's own path (argv0 when the system can't say).
  static std::filesystem::path Executable(const char* argv0);

  // "no game data: looked in A (installed), B (source tree)".
  static std::string NotFound(const std::filesystem::path& executable);
};

}  // namespace app
