// Includes point down the layers; the upward ones are named in tools/layer_allowlist.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Bottom first. Folders above every layer (the executable, tests, tools) count as the top.
constexpr std::array<const char*, 6> kLayers = {"engine", "platform", "core",
                                                "stage",  "screens",  "services"};
// Files under these folders are not scanned by CheckLayers. The names matter only when a layer
// includes a header from one of them, which is then an upward include.
constexpr std::array<const char*, 5> kAboveLayers = {"app", "tests", "bench", "fuzz", "tools"};
// One more than the highest layer rank: services has rank 5 and this is 6, so an include of
// app/runner.h points up even from services.
constexpr int kTop = static_cast<int>(kLayers.size());

// The rank of a path's first folder; -1 for a path outside the project's folders.
int RankOf(const std::string& path) {
  // Without a slash, find gives npos and substr keeps the whole text, so a bare header name is
  // looked up as if it were a folder.
  const std::string top = path.substr(0, path.find('/'));
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    if (top == kLayers[i]) return static_cast<int>(i);
  }
  for (const char* above : kAboveLayers) {
    if (top == above) return kTop;
  }
  // CheckLayers reports only a header ranked above its file, so a header with rank -1 is never a
  // finding, whichever layer includes it.
  return -1;
}

// One usable line of the allowlist. The line number is kept for the report on a stale entry, and
// used turns true once the scan meets the include that the entry permits.
struct Allowed {
  std::string from;
  std::string header;
  int line = 0;
  bool used = false;
};

// Every finding names the file and line it is about.
std::vector<std::string> CheckLayers(const fs::path& root, const fs::path& allowlist) {
  std::vector<std::string> findings;
  std::vector<Allowed> allowed;
  {
    std::ifstream in(allowlist);
    // The check goes on with an empty allowlist, so each upward include in the tree is reported as
    // well.
    if (!in) findings.push_back(allowlist.string() + ": can't be read");
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::istringstream fields(text);
      Allowed entry;
      entry.line = n;
      std::string why;
      // A blank line fails the extraction and is skipped like a comment. The extraction comes
      // first because from[0] needs a word that has been read.
      if (!(fields >> entry.from) || entry.from[0] == '#') continue;
      // One word is enough for the reason, as the extraction stops at the next space and the rest
      // of the line is not looked at.
      if (!(fields >> entry.header >> why)) {
        findings.push_back("tools/layer_allowlist:" + std::to_string(n) +
                           ": wants the including file, the included header and why");
        // A malformed line never becomes an entry, so it is not reported a second time as stale.
        continue;
      }
      allowed.push_back(entry);
    }
  }

  // Only quoted includes match, with spaces allowed around the hash sign. The anchor at the line
  // start leaves out an include that follows a // on its line.
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<fs::path> files;
  for (const char* layer : kLayers) {
    // The iterator below throws on a folder that does not exist, so a missing layer is passed
    // over.
    if (!fs::is_directory(root / layer)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order; sorting keeps the findings in the same order from run
  // to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    // The generic form has forward slashes on every platform, which RankOf splits at and the
    // allowlist entries are compared with.
    const std::string from = file.lexically_relative(root).generic_string();
    const int rank = RankOf(from);
    std::ifstream in(file);
    std::string text;
    std::smatch match;
    for (int n = 1; std::getline(in, text); ++n) {
      if (!std::regex_search(text, match, include)) continue;
      const std::string header = match[1].str();
      // Equal ranks pass too: screens/a.h may include screens/b.h, while core (2) including stage
      // (3) goes on to the allowlist.
      if (RankOf(header) <= rank) continue;
      auto entry = std::find_if(allowed.begin(), allowed.end(), [&](const Allowed& a) {
        return a.from == from && a.header == header;
      });
      if (entry != allowed.end()) {
        // The entry stays in the list, so a repeated include of the same header is accepted as
        // well. Of two identical entries only the first is marked, and the second is reported as
        // stale.
        entry->used = true;
        continue;
      }
      findings.push_back(from + ":" + std::to_string(n) + ": includes " + header +
                         ", a layer above; only the calls in tools/layer_allowlist may point up");
    }
  }
  // This has to wait until all files are read, since any of them could still have used an entry.
  for (const Allowed& entry : allowed) {
    if (entry.used) continue;
    findings.push_back("tools/layer_allowlist:" + std::to_string(entry.line) + ": " + entry.from +
                       " no longer includes " + entry.header + " upward; drop the line");
  }
  return findings;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST(LayerRule, EveryUpwardIncludeOfTheTreeIsAllowlisted) {
  const fs::path root = PULZEN_SOURCE_DIR;
  const std::vector<std::string> findings = CheckLayers(root, root / "tools/layer_allowlist");
  EXPECT_TRUE(findings.empty()) << Joined(findings);
}

// A small tree with one planted include per case, checked against a one-line allowlist.
struct PlantCase {
  const char* name;
  const char* file;
  const char* include;
  const char* expected;  // the finding, or "" for none
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// PlantCase.
void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.file << ": " << c.include; }

class LayerRulePlanted : public ::testing::TestWithParam<PlantCase> {};

TEST_P(LayerRulePlanted, FindsWhatPointsUp) {
  const PlantCase& c = GetParam();
  TempFolder root;
  for (const char* layer : kLayers) fs::create_directories(root.path() / layer);
  fs::create_directories(root.path() / "tools");
  WriteBytes(root / "tools/layer_allowlist",
             "# why\ncore/back_key.cpp screens/hud.h the back key pauses through the HUD\n");
  // This include uses the allowlist entry. Without it every case would get an extra finding about
  // a stale line.
  WriteBytes(root / "core/back_key.cpp", "#include \"screens/hud.h\"\n");
  fs::create_directories((root / c.file).parent_path());
  WriteBytes(root / c.file, std::string("// planted\n\n") + c.include + "\n");

  const std::vector<std::string> findings =
      CheckLayers(root.path(), root.path() / "tools/layer_allowlist");
  if (std::string(c.expected).empty()) {
    EXPECT_TRUE(findings.empty()) << Joined(findings);
  } else {
    // Exactly one finding shows that the planted include is reported and that nothing else in the
    // small tree is.
    ASSERT_EQ(findings.size(), 1u) << Joined(findings);
    EXPECT_EQ(findings[0].substr(0, std::string(c.expected).size()), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerRulePlanted,
    ::testing::Values(
        PlantCase{"DownwardIsFine", "stage/a.cpp", "#include \"core/b.h\"", ""},
        PlantCase{"SameLayerIsFine", "screens/a.h", "#  include \"screens/b.h\"", ""},
        PlantCase{"SystemHeadersAreIgnored", "engine/a.cpp", "#include <vector>", ""},
        PlantCase{"OneLayerUp", "core/a.cpp", "#include \"stage/b.h\"",
                  "core/a.cpp:3: includes stage/b.h"},
        PlantCase{"FromAHeaderInASubfolder", "engine/deep/a.h", "#include \"platform/b.h\"",
                  "engine/deep/a.h:3: includes platform/b.h"},
        PlantCase{"IntoTheExecutable", "services/a.cpp", "#include \"app/runner.h\"",
                  "services/a.cpp:3: includes app/runner.h"},
        PlantCase{"AllowlistedHeaderFromAnotherFile", "core/other.cpp",
                  "#include \"screens/hud.h\"", "core/other.cpp:3: includes screens/hud.h"},
        PlantCase{"AllowlistedIncludeGone", "core/back_key.cpp", "#include \"core/x.h\"",
                  "tools/layer_allowlist:2: core/back_key.cpp no longer includes screens/hud.h"}),
    [](const ::testing::TestParamInfo<PlantCase>& info) { return std::string(info.param.name); });

}  // namespace
