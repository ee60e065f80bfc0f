#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace test {

// Files a player's machine (or an attacker) may put where the game reads its content and
// settings: each case makes one at the given path. Readers must log a warning, fall back to
// their defaults, and neither crash nor hang.
struct HostileFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

inline void PrintTo(const HostileFile& f, std::ostream* os) { *os << f.name; }

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// JSON nested 100,000 levels deep.
inline std::string DeepNesting() { return std::string(100000, '[') + std::string(100000, ']'); }

// The kinds every reader faces; `wrongTypes` is the reader's own text with values of the
// wrong kind (it is left out when empty).
inline std::vector<HostileFile> HostileFiles(const std::string& wrongTypes = {}) {
  std::vector<HostileFile> files = {
      {"Missing", [](const std::filesystem::path&) {}},
      {"Empty", [](const std::filesystem::path& f) { WriteText(f, ""); }},
      {"NotJson", [](const std::filesystem::path& f) { WriteText(f, "{\"a\": [1, 2"); }},
      {"DeepNesting", [](const std::filesystem::path& f) { WriteText(f, DeepNesting()); }},
      {"Huge",
       [](const std::filesystem::path& f) {
         WriteText(f, "{\"pad\": \"" + std::string(std::size_t{5} << 20, 'x') + "\"}");
       }},
      {"Fifo", [](const std::filesystem::path& f) { ::mkfifo(f.c_str(), 0600); }},
      {"LinkToDevZero",
       [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
      {"Folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
  };
  if (!wrongTypes.empty()) {
    files.push_back(
        {"WrongTypes", [wrongTypes](const std::filesystem::path& f) { WriteText(f, wrongTypes); }});
  }
  return files;
}

}  // namespace test
