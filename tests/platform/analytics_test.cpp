/*
 * Checks what Analytics writes to analytics.jsonl in the current data folder and what it keeps in
 * memory. Each test points DataFolder at a temporary folder or at none, sends events, resets
 * DataFolder and then reads the lines back. DataFolder's setting is shared by the process, so the
 * reset comes before any ASSERT that could leave the test early. The text of the lines is compared
 * with the output of nlohmann::json, which serves as the reference for number formats, escapes and
 * key order.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// A file that was never made gives an empty list, so a test sees it as a wrong line count.
std::vector<std::string> Lines(const TempFolder& folder) {
  std::ifstream in(folder / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Analytics, EachEventIsOneJsonLineAndKeptInMemory) {
  TempFolder folder;
  DataFolder::SetCurrent(folder.path());
  Analytics analytics;
  // Events are kept in memory only on request, and the events() and Count checks below depend on
  // it.
  analytics.KeepEvents(true);
  analytics.CustomEvent(
      "UpgradeBuysCount",
      {{"UpgradeId", 3}, {"UpgradeLevels", 7}, {"TotalStageUnlock", 12}, {"time_elapsed", 95.5f}});
  analytics.CustomEvent("AchievementCompleteUmrah",
                        {{"Umrah", 1}, {"Note", std::string("line\nbreak \"quoted\"")}});
  DataFolder::ResetToDefault();

  ASSERT_EQ(analytics.events().size(), 2u);
  EXPECT_EQ(analytics.Count("UpgradeBuysCount"), 1u);
  // In memory the parameters stay in the order of the call, so index 1 is UpgradeLevels. In the
  // file they are sorted by name.
  EXPECT_EQ(std::get<int>(analytics.events()[0].parameters[1].value), 7);
  EXPECT_EQ(std::get<std::string>(analytics.events()[1].parameters[1].value),
            "line\nbreak \"quoted\"");

  std::vector<nlohmann::json> lines;
  // Parsing line by line also checks the escaping: a raw line break in Note would split the second
  // event into two broken lines.
  for (const std::string& line : Lines(folder)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "UpgradeBuysCount");
  EXPECT_EQ(lines[0]["values"]["UpgradeLevels"], 7);
  EXPECT_EQ(lines[0]["values"]["time_elapsed"], 95.5);
  EXPECT_EQ(lines[1]["values"]["Note"], "line\nbreak \"quoted\"");
}

// The lines read as they did when a JSON library wrote them: keys in order, numbers in
// the same digits, bad UTF-8 replaced rather than failing the line.
TEST(Analytics, ValuesAreWrittenAsTheJsonLibraryWritesThem) {
  struct Case {
    const char* what;
    Analytics::Field field;
    nlohmann::json expected;
  };
  // A lead byte without its continuation, an encoded surrogate and a value above the Unicode
  // range, with plain letters between them to show where replacement stops.
  const std::string badUtf8 = "a\xC3(b\xED\xA0\x80z\xF4\x90\x80\x80";
  // The zero byte is added as a single character because a string built from a literal ends at the
  // first zero.
  const std::string control = std::string("tab\there\x01\x1F\x7F") + '\0' + "end\\";
  const Case cases[] = {
      {"int", {"v", -2147483647 - 1}, std::numeric_limits<int>::min()},
      {"bool", {"v", true}, true},
      {"float a tenth", {"v", 0.1f}, 0.1f},
      {"float whole", {"v", 1500.0f}, 1500.0f},
      {"float huge", {"v", 3.0e20f}, 3.0e20f},
      {"double tiny", {"v", 1.5e-7}, 1.5e-7},
      {"double just fixed", {"v", 0.00012}, 0.00012},
      {"double 1e15", {"v", 1e15}, 1e15},
      {"double below 1e15", {"v", 999999999999999.0}, 999999999999999.0},
      {"double negative zero", {"v", -0.0}, -0.0},
      {"double no number", {"v", std::nan("")}, std::nan("")},
      {"double infinite",
       {"v", -std::numeric_limits<double>::infinity()},
       -std::numeric_limits<double>::infinity()},
      {"text",
       {"v", std::string_view("caf\xC3\xA9 \xF0\x9F\x8D\x9C")},
       "caf\xC3\xA9 \xF0\x9F\x8D\x9C"},
      {"text bad utf-8", {"v", std::string_view(badUtf8)}, badUtf8},
      {"text control", {"v", std::string_view(control)}, control},
  };
  TempFolder folder;
  DataFolder::SetCurrent(folder.path());
  Analytics analytics;
  // One event per case, so line i of the file belongs to cases[i].
  for (const Case& c : cases) analytics.CustomEvent(c.what, {c.field});
  // Several values: in name order, and of one name given twice the last.
  analytics.CustomEvent("order", {{"b", 2}, {"a", 1}, {"B", 3}, {"a", 4}});
  DataFolder::ResetToDefault();

  const std::vector<std::string> lines = Lines(folder);
  // The extra line is the "order" event sent after the cases.
  ASSERT_EQ(lines.size(), std::size(cases) + 1);
  auto values = [](const std::string& line) {
    const std::size_t at = line.find(",\"values\":");
    // The marker is 10 characters long, and the count of size - at - 11 also leaves out the brace
    // that closes the event. From a line ending in ,"values":{"v":1}} this gives {"v":1}.
    return at == std::string::npos ? std::string() : line.substr(at + 10, line.size() - at - 11);
  };
  const auto dump = [](const nlohmann::json& j) {
    // The library's default handler throws on bad UTF-8; replace puts U+FFFD in its place.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const nlohmann::json expected = {{"v", cases[i].expected}};
    EXPECT_EQ(values(lines[i]), dump(expected)) << cases[i].what;
    // Searching backwards from position 0 can match only at the start of the line. The comparison
    // stops before the time, which differs from run to run.
    EXPECT_EQ(lines[i].rfind("{\"event\":" + dump(cases[i].what) + ",\"time_ms\":", 0), 0u)
        << lines[i];
  }
  // Names sort by byte value, so the capital B comes before a, and the second value given for a
  // wins.
  EXPECT_EQ(values(lines.back()), R"({"B":3,"a":4,"b":2})");
}

TEST(Analytics, WithoutAFolderOrKeepingNothingIsWrittenOrKept) {
  DataFolder::SetMemoryOnly();
  Analytics analytics;
  analytics.CustomEvent("UpgradeBuysCount", {{"UpgradeId", 3}});
  // KeepEvents was not called, so the event is not held in memory either.
  EXPECT_TRUE(analytics.events().empty());
  DataFolder::ResetToDefault();
}

// A file removed while the game runs is made again at the next event, and a new data folder
// gets its own file.
TEST(Analytics, TheFileFollowsTheDataFolder) {
  TempFolder first;
  TempFolder second;
  Analytics analytics;
  DataFolder::SetCurrent(first.path());
  analytics.CustomEvent("one");
  // If the old file were still held open, "two" could go to the removed file and be lost. The
  // first folder must end up with that event alone.
  std::filesystem::remove(first / "analytics.jsonl");
  analytics.CustomEvent("two");
  DataFolder::SetCurrent(second.path());
  analytics.CustomEvent("three");
  DataFolder::ResetToDefault();

  ASSERT_EQ(Lines(first).size(), 1u);
  EXPECT_NE(Lines(first)[0].find("\"two\""), std::string::npos);
  ASSERT_EQ(Lines(second).size(), 1u);
  EXPECT_NE(Lines(second)[0].find("\"three\""), std::string::npos);
}

}  // namespace
}  // namespace platform
