#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A node's extra variable: text, a whole number, a real number or a flag.
enum class DialogueValueKind { Text, WholeNumber, Number, Flag };
using DialogueValue = std::variant<std::string, std::int64_t, double, bool>;

// One step of a dialogue: who speaks (player side or not), a tag, extra variables and
// one or more lines, each with a text per language.
struct DialogueNode {
  static constexpr std::size_t kNoNext = static_cast<std::size_t>(-1);
  // The tag that ends a dialogue at its node.
  static constexpr std::string_view kEndTag = "End";

  std::string id;
  bool player = false;
  std::string tag;
  std::map<std::string, DialogueValue, std::less<>> vars;
  std::vector<std::map<std::string, std::string, std::less<>>> lines;  // language -> text
  std::size_t nextIndex = kNoNext;  // index of the next node in the dialogue
  // Tagged "End", or the end reached after a node without "next".
  bool end = false;

  const DialogueValue* Variable(std::string_view name) const;
  std::optional<std::string_view> GetText(std::string_view name) const;
  // A whole number that fits an int.
  std::optional<int> GetInt(std::string_view name) const;

  std::size_t lineCount() const { return lines.size(); }
  // Line `index` in `language`; a line without that language gives its first text (and a
  // warning); an index outside the lines gives "".
  std::string_view Line(std::size_t index, std::string_view language) const;
};

struct Dialogue {
  std::string name;
  std::vector<DialogueNode> nodes;  // the first one starts
};

// The loaded dialogues: one JSON file per dialogue in a folder, named by its file
// ("StoryDialog_0001.json" is "StoryDialog_0001"):
//   {"nodes": [{"id": "n1", "player": false, "tag": "Naration",
//               "vars": {"name": "", "id": 99},
//               "lines": [{"Indonesia": "...", "English": "..."}], "next": "n2"}, ...]}
// "player", "tag", "vars", "lines" and "next" may be left out. No branching: each node
// has at most one next. A file with bad JSON or types, a repeated or empty node id, an
// unknown "next", a cycle, or more than kMaxFileBytes is skipped with a warning. Names
// are keys of the loaded set, never paths. Main thread only.
class DialogueLibrary {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

  // A variable every node must carry, with its kind (the caller's conventions).
  struct VariableRule {
    std::string name;
    DialogueValueKind kind;
  };

  // The shared set; empty until the application loads it.
  static DialogueLibrary& Instance();
  // <shipped content>/dialogues
  static std::filesystem::path DefaultFolder();

  DialogueLibrary() = default;
  DialogueLibrary(const DialogueLibrary&) = delete;
  DialogueLibrary& operator=(const DialogueLibrary&) = delete;

  // Replaces the set with every *.json file of `folder`; gives how many loaded.
  std::size_t Load(const std::filesystem::path& folder, std::vector<VariableRule> rules = {});
  void Clear();

  // One dialogue from its text; null (and a warning naming `source`) when refused.
  static std::shared_ptr<const Dialogue> Parse(std::string name, std::string_view text,
                                               const std::vector<VariableRule>& rules,
                                               std::string_view source);

  std::shared_ptr<const Dialogue> Find(std::string_view name) const;
  bool Has(std::string_view name) const { return dialogues_.contains(name); }
  // Names in order; a dialogue's number is its place in this list.
  const std::vector<std::string>& names() const { return names_; }
  // "" outside the list.
  std::string_view NameAt(std::size_t number) const;
  std::size_t size() const { return names_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const Dialogue>, std::less<>> dialogues_;
  std::vector<std::string> names_;
};

}  // namespace platform
