/*
 * Checks which dialogue files a DialogueLibrary accepts, what it logs about those it refuses, and
 * how loaded dialogues are looked up by name. Most tests write files into a temporary folder, load
 * that folder under a LogCapture, and then ask the library and the log what happened. One file's
 * fault must not touch its neighbours, while a new Load replaces the whole earlier set. The last
 * test loads the shipped story dialogues and walks them to their end.
 */
#include "platform/dialogue_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using Rules = std::vector<DialogueLibrary::VariableRule>;

// What the story dialogs expect of every node.
const Rules kSpeakerRules = {{"name", DialogueValueKind::Text},
                             {"id", DialogueValueKind::WholeNumber}};

// Grows a JSON object to an exact size without changing its meaning: "{}" padded to 5 bytes
// becomes "{   }". The target must be no smaller than the text, since the unsigned subtraction
// would otherwise wrap to a huge count.
std::string PaddedTo(std::string json, std::size_t bytes) {
  json.insert(json.size() - 1, bytes - json.size(), ' ');  // spaces before the closing brace
  return json;
}

// Good under the speaker rules too.
constexpr const char* kOneNode =
    R"({"nodes": [{"id": "a", "vars": {"name": "", "id": 99}, "lines": [{"English": "Hi"}]}]})";

TEST(DialogueLoading, EachBadFileIsSkippedWithAWarningThatSaysWhy) {
  // A case passes when its file loads silently, or when it is refused with a warning that holds
  // the given fragment. The fragment pins the reason, so a file refused for some other fault fails
  // the case.
  struct Case {
    const char* what;
    std::string text;
    // Extra demands on every node's variables, handed to Load. With an empty list the "vars" are
    // checked for their kinds of value alone, and a node may leave them out.
    Rules rules;
    const char* warning;  // nullptr: the file loads
  };
  const std::vector<Case> cases = {
      {"one node, no next", kOneNode, {}, nullptr},
      {"not JSON", R"({"nodes": [)", {}, "not valid JSON"},
      {"a list at the top", "[1, 2]", {}, "expected a JSON object"},
      {"no nodes", "{}", {}, "no \"nodes\" list"},
      {"empty nodes", R"({"nodes": []})", {}, "\"nodes\" is empty"},
      {"next names no node",
       R"({"nodes": [{"id": "a", "next": "zz"}]})",
       {},
       "\"next\" names no node \"zz\""},
      {"two nodes in a loop",
       R"({"nodes": [{"id": "a", "next": "b"}, {"id": "b", "next": "a"}]})",
       {},
       "loop back to node 1 (\"a\")"},
      {"a node that is its own next",
       R"({"nodes": [{"id": "x"}, {"id": "a", "next": "a"}]})",
       {},
       "loop back to node 2 (\"a\")"},
      {"a loop closed only through an End node, whose next is never followed",
       R"({"nodes": [{"id": "a", "next": "b"}, {"id": "b", "tag": "End", "next": "a"}]})",
       {},
       nullptr},
      {"a node id that is a number", R"({"nodes": [{"id": 7}]})", {}, "\"id\" must be"},
      {"an empty node id", R"({"nodes": [{"id": ""}]})", {}, "\"id\" must be"},
      {"a node id used twice",
       R"({"nodes": [{"id": "a", "next": "a2"}, {"id": "a"}]})",
       {},
       "node 2 (\"a\"): the id is used twice"},
      {"player flag as text",
       R"({"nodes": [{"id": "a", "player": "yes"}]})",
       {},
       "\"player\" must be true or false"},
      {"tag as a number", R"({"nodes": [{"id": "a", "tag": 3}]})", {}, "\"tag\" must be text"},
      {"a variable that is a list",
       R"({"nodes": [{"id": "a", "vars": {"id": [99]}}]})",
       {},
       "variable \"id\" must be text, a number or a flag"},
      {"speaker id as text", R"({"nodes": [{"id": "a", "vars": {"name": "", "id": "99"}}]})",
       kSpeakerRules, "variable \"id\" must be a whole number"},
      {"speaker id with a fraction",
       R"({"nodes": [{"id": "a", "vars": {"name": "Sari", "id": 1.5}}]})", kSpeakerRules,
       "variable \"id\" must be a whole number"},
      {"speaker name missing", R"({"nodes": [{"id": "a", "vars": {"id": 3}}]})", kSpeakerRules,
       "no variable \"name\""},
      {"a message the game may not know: the caller's concern",
       R"({"nodes": [{"id": "a", "vars": {"name": "", "id": 99, "sfx": "", "message": "Nope"}}]})",
       kSpeakerRules, nullptr},
      {"a line text that is a number",
       R"({"nodes": [{"id": "a", "lines": [{"English": 5}]}]})",
       {},
       "line 1 in English is not text"},
      {"a line without any text",
       R"({"nodes": [{"id": "a", "lines": [{}]}]})",
       {},
       "line 1 must be an object"},
      {"lines as one text",
       R"({"nodes": [{"id": "a", "lines": "Hi"}]})",
       {},
       "\"lines\" must be a list"},
      {"exactly the size limit", PaddedTo(kOneNode, DialogueLibrary::kMaxFileBytes), {}, nullptr},
      {"one byte over the limit",
       PaddedTo(kOneNode, DialogueLibrary::kMaxFileBytes + 1),
       {},
       "larger than 256 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a folder, a log and a library of its own, so a warning or an entry from an
    // earlier case can't satisfy a later one.
    TempFolder folder;
    WriteBytes(folder / "Case.json", c.text);
    WriteBytes(folder / "Good.json", kOneNode);
    engine::LogCapture log;
    DialogueLibrary library;
    library.Load(folder.path(), c.rules);
    EXPECT_TRUE(library.Has("Good"));  // a bad file costs only itself
    if (c.warning == nullptr) {
      EXPECT_TRUE(library.Has("Case"));
      // The count covers Good.json too, so it shows that neither file gave a warning.
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    } else {
      EXPECT_FALSE(library.Has("Case"));
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Case.json"));
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    }
  }
}

TEST(DialogueLoading, NamesAreKeysOfTheLoadedSetNeverPaths) {
  TempFolder root;
  std::filesystem::create_directories(root / "dialogues");
  // This file is valid and sits one level above the loaded folder, so "../outside" would find it
  // if a name were joined to a path.
  WriteBytes(root / "outside.json", kOneNode);
  WriteBytes(root / "dialogues/B_Second.json", kOneNode);
  WriteBytes(root / "dialogues/A_First.json", kOneNode);
  WriteBytes(root / "dialogues/notes.txt", kOneNode);
  // A directory whose name ends in .json is not counted as a dialogue, and notes.txt is left out
  // although its content is valid.
  std::filesystem::create_directories(root / "dialogues/Folder.json");
  DialogueLibrary library;
  EXPECT_EQ(library.Load(root / "dialogues"), 2u);
  // B_Second was written first, so this order comes from sorting and not from when the files were
  // made. NameAt uses the same order.
  EXPECT_EQ(library.names(), (std::vector<std::string>{"A_First", "B_Second"}));
  EXPECT_EQ(library.NameAt(1), "B_Second");
  EXPECT_EQ(library.NameAt(2), "");
  // Keys carry no extension, which is why "A_First.json" is unknown while "A_First" is loaded.
  for (const char* name : {"../outside", "../dialogues/A_First", "A_First.json", "notes", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(library.Has(name));
    EXPECT_EQ(library.Find(name), nullptr);
  }
}

TEST(DialogueLoading, AMissingFolderLeavesAnEmptySetAndAWarning) {
  TempFolder root;
  WriteBytes(root / "A.json", kOneNode);
  DialogueLibrary library;
  // Something has to be loaded first, otherwise the empty set after the failed load would prove
  // nothing.
  ASSERT_EQ(library.Load(root.path()), 1u);
  engine::LogCapture log;
  EXPECT_EQ(library.Load(root / "no-such-folder"), 0u);
  EXPECT_EQ(library.size(), 0u);  // the earlier set is not kept half-replaced
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no-such-folder"));
}

// The story dialogs as shipped: a refused file would leave the story screen empty.
TEST(DialogueLoading, ShippedStoryDialogsLoadCleanlyInBothLanguages) {
  engine::LogCapture log;
  DialogueLibrary library;
  library.Load(DialogueLibrary::DefaultFolder(), kSpeakerRules);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  for (const char* name : {"StoryDialog_0001", "StoryDialog_0002"}) {
    SCOPED_TRACE(name);
    auto dialogue = library.Find(name);
    ASSERT_NE(dialogue, nullptr);
    // Index 0 stands for nodes of the other speaker and index 1 for the player's; a story must
    // hold both.
    bool bothSides[2] = {false, false};
    for (const auto& node : dialogue->nodes) {
      bothSides[node.player ? 1 : 0] = true;
      for (const auto& line : node.lines) {
        // The loader accepts a line that has one language alone, so a missing translation would
        // pass the warning count above. It has to be looked for line by line.
        EXPECT_TRUE(line.contains("Indonesia") && line.contains("English")) << node.id;
      }
    }
    EXPECT_TRUE(bothSides[0] && bothSides[1]);
    // Walked from the first node, the story reaches its End node.
    std::size_t at = 0;
    // A walk over n nodes without repetition needs at most n - 1 steps, so the bound ends the test
    // even if the links formed a loop. The tag check after the walk would then fail.
    for (std::size_t steps = 0; !dialogue->nodes[at].end && steps < dialogue->nodes.size();
         ++steps) {
      // kNoNext is a marker and not an index. Asserting here leaves the test before it could be
      // used to reach into the nodes.
      ASSERT_NE(dialogue->nodes[at].nextIndex, DialogueNode::kNoNext) << dialogue->nodes[at].id;
      at = dialogue->nodes[at].nextIndex;
    }
    EXPECT_EQ(dialogue->nodes[at].tag, "End");
  }
}

}  // namespace
}  // namespace platform
