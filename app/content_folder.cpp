/*
 * Finds the folder with the game's data by testing an ordered list of candidates for the stage
 * table. Executable supplies the path the installed candidate is worked out from, and NotFound
 * lists the same candidates when the search fails.
 */
#include "app/content_folder.h"

#include <system_error>

// Set by the build: the content's place relative to the installed binary's folder, and the
// source tree's data folder.
#ifndef PULZEN_INSTALLED_CONTENT
#define PULZEN_INSTALLED_CONTENT "../share/pulzen-stall"
#endif
#ifndef PULZEN_SOURCE_CONTENT
#define PULZEN_SOURCE_CONTENT ""
#endif

namespace app {

std::vector<std::filesystem::path> ContentFolder::Candidates(
    const std::filesystem::path& executable) {
  std::vector<std::filesystem::path> out;
  // With the default setting, a binary in /usr/bin gives /usr/share/pulzen-stall. The ".." is
  // resolved in the text alone, without following links on disk.
  out.push_back((executable.parent_path() / PULZEN_INSTALLED_CONTENT).lexically_normal());
  const std::filesystem::path source = PULZEN_SOURCE_CONTENT;
  if (!source.empty()) out.push_back(source);
  return out;
}

std::optional<std::filesystem::path> ContentFolder::Find(const std::filesystem::path& executable) {
  for (const std::filesystem::path& folder : Candidates(executable)) {
    if (HoldsContent(folder)) return folder;
  }
  return std::nullopt;
}

bool ContentFolder::HoldsContent(const std::filesystem::path& folder) {
  // With an error code, a folder that is missing or can't be read counts as not holding the
  // content instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "StageData.json", ec);
}

std::filesystem::path ContentFolder::Executable(const char* argv0) {
  std::error_code ec;
  // On Linux this link names the running binary however it was started; elsewhere argv0 is
  // resolved against the current directory.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  const std::filesystem::path given = argv0 != nullptr ? argv0 : "";
  std::filesystem::path absolute = std::filesystem::absolute(given, ec);
  return ec ? given : absolute;
}

std::string ContentFolder::NotFound(const std::filesystem::path& executable) {
  std::string text = "no game data (StageData.json and the rest): looked in ";
  const std::vector<std::filesystem::path> candidates = Candidates(executable);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0) text += ", then ";
    text += candidates[i].string();
    // The labels rely on Candidates putting the installed folder first.
    text += i == 0 ? " (next to the installed binary)" : " (the source tree it was built from)";
  }
  return text;
}

}  // namespace app
