/*
 * Turns the JSON files of a folder into read-only dialogues held by name and by number. Load lists
 * and sorts the files, reads each within a size limit and passes its text to Parse; Parse lets
 * Build fill a Dialogue and drops the whole of it when Build returns a reason. A dialogue that
 * gets through has in-range next indexes and no loop that can be followed. dialogues_ and names_
 * hold the same set and must change together.
 */
#include "platform/dialogue_library.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/json.h"

namespace platform {
namespace {

// The words complete "must be ..." in Build's message about a broken variable rule.
const char* KindName(DialogueValueKind kind) {
  switch (kind) {
    case DialogueValueKind::Text:
      return "text";
    case DialogueValueKind::WholeNumber:
      return "a whole number";
    case DialogueValueKind::Number:
      return "a number";
    case DialogueValueKind::Flag:
      return "true or false";
  }
  return "?";
}

// Holds only while the enum lists its kinds in the order of the variant's alternatives: index 0 is
// Text, 1 WholeNumber, 2 Number, 3 Flag. Reordering one alone still compiles but mislabels values.
DialogueValueKind KindOf(const DialogueValue& value) {
  return static_cast<DialogueValueKind>(value.index());
}

// The JSON spelling decides the kind: 99 becomes a whole number and 99.0 a real one, so a rule
// asking for Number refuses a plain 99.
std::optional<DialogueValue> ValueOf(const nlohmann::json& v) {
  if (v.is_string()) return DialogueValue(v.get<std::string>());
  if (v.is_boolean()) return DialogueValue(v.get<bool>());
  // Tested before is_number_integer, which is true for unsigned values too. 9223372036854775807
  // still fits; one more is refused here instead of turning negative in the cast.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return DialogueValue(static_cast<std::int64_t>(u));
  }
  if (v.is_number_integer()) return DialogueValue(v.get<std::int64_t>());
  if (v.is_number_float()) return DialogueValue(v.get<double>());
  return std::nullopt;  // null, array, object
}

// Counts from 1 for the reader: index 0 with id "n1" gives: node 1 ("n1"). Build passes an empty
// id until it has checked the real one.
std::string NodeLabel(std::size_t index, const std::string& id) {
  std::string label = "node " + std::to_string(index + 1);
  if (!id.empty()) label += " (\"" + id + "\")";
  return label;
}

// Fills `out` from the root object; a non-empty result says why it is refused.
std::string Build(const nlohmann::json& root,
                  const std::vector<DialogueLibrary::VariableRule>& rules, Dialogue& out) {
  // A refusal can come after some nodes are filled, so the caller must throw `out` away whenever
  // the result isn't empty.
  const nlohmann::json* nodes = Json::Find(root, "nodes");
  if (nodes == nullptr || !nodes->is_array()) return "no \"nodes\" list";
  if (nodes->empty()) return "\"nodes\" is empty";

  // "next" may name a node further down, so the first pass only collects ids and next names, and a
  // second one turns the names into indexes once indexOf is complete.
  std::map<std::string, std::size_t, std::less<>> indexOf;
  std::vector<std::string> nextIds(nodes->size());
  out.nodes.resize(nodes->size());
  for (std::size_t i = 0; i < nodes->size(); ++i) {
    const nlohmann::json& n = (*nodes)[i];
    DialogueNode& node = out.nodes[i];
    if (!n.is_object()) return NodeLabel(i, "") + " is not an object";
    const nlohmann::json* id = Json::Find(n, "id");
    if (id == nullptr || !id->is_string() || id->get_ref<const std::string&>().empty()) {
      return NodeLabel(i, "") + ": \"id\" must be a non-empty text";
    }
    node.id = id->get<std::string>();
    const std::string label = NodeLabel(i, node.id);
    // emplace leaves the first entry alone and reports false when the id is already there.
    if (!indexOf.emplace(node.id, i).second) return label + ": the id is used twice";

    if (const auto* player = Json::Find(n, "player")) {
      if (!player->is_boolean()) return label + ": \"player\" must be true or false";
      node.player = player->get<bool>();
    }
    if (const auto* tag = Json::Find(n, "tag")) {
      if (!tag->is_string()) return label + ": \"tag\" must be text";
      node.tag = tag->get<std::string>();
    }
    if (const auto* vars = Json::Find(n, "vars")) {
      if (!vars->is_object()) return label + ": \"vars\" must be an object";
      for (const auto& [name, v] : vars->items()) {
        auto value = ValueOf(v);
        if (!value) return label + ": variable \"" + name + "\" must be text, a number or a flag";
        node.vars.emplace(name, std::move(*value));
      }
    }
    // Runs for a node without "vars" as well: with at least one rule, such a node is refused.
    for (const auto& rule : rules) {
      const DialogueValue* v = node.Variable(rule.name);
      if (v == nullptr) return label + ": no variable \"" + rule.name + "\"";
      if (KindOf(*v) != rule.kind) {
        return label + ": variable \"" + rule.name + "\" must be " + KindName(rule.kind);
      }
    }
    if (const auto* lines = Json::Find(n, "lines")) {
      if (!lines->is_array()) return label + ": \"lines\" must be a list";
      for (std::size_t l = 0; l < lines->size(); ++l) {
        const nlohmann::json& line = (*lines)[l];
        const std::string where = label + ": line " + std::to_string(l + 1);
        // Line falls back on the first text of a line, so a line must have at least one. An empty
        // "lines" list is fine and gives a node with no lines.
        if (!line.is_object() || line.empty()) {
          return where + " must be an object of texts by language";
        }
        auto& texts = node.lines.emplace_back();
        for (const auto& [language, text] : line.items()) {
          if (!text.is_string()) return where + " in " + language + " is not text";
          texts.emplace(language, text.get<std::string>());
        }
      }
    }
    if (const auto* next = Json::Find(n, "next")) {
      if (!next->is_string()) return label + ": \"next\" must be text";
      nextIds[i] = next->get<std::string>();
    }
    // An exact match, so "end" doesn't count. A node that merely lacks "next" keeps `end` false
    // and stops through kNoNext.
    node.end = node.tag == DialogueNode::kEndTag;
  }

  for (std::size_t i = 0; i < out.nodes.size(); ++i) {
    // A missing "next" and an empty one both leave kNoNext. An end node's "next" is still looked
    // up and must name a node, though the walk below doesn't follow it.
    if (nextIds[i].empty()) continue;
    auto it = indexOf.find(nextIds[i]);
    if (it == indexOf.end()) {
      return NodeLabel(i, out.nodes[i].id) + ": \"next\" names no node \"" + nextIds[i] + "\"";
    }
    out.nodes[i].nextIndex = it->second;
  }

  // Each node has at most one successor (an end node has none that is followed), so a
  // walk from any node either stops or comes back to a node of that same walk.
  enum class Mark : unsigned char { Unseen, OnWalk, Done };
  // With n1 -> n2 -> n3 -> n2 the walk marks indexes 0, 1 and 2, then meets index 1 still OnWalk,
  // and the dialogue is refused as looping back to node 2.
  std::vector<Mark> mark(out.nodes.size(), Mark::Unseen);
  for (std::size_t startIndex = 0; startIndex < out.nodes.size(); ++startIndex) {
    std::vector<std::size_t> walk;
    std::size_t at = startIndex;
    // kNoNext is tested first because it would index far outside `mark`. A Done node also stops
    // the walk: it was already followed to a stop.
    while (at != DialogueNode::kNoNext && mark[at] == Mark::Unseen) {
      mark[at] = Mark::OnWalk;
      walk.push_back(at);
      at = out.nodes[at].end ? DialogueNode::kNoNext : out.nodes[at].nextIndex;
    }
    if (at != DialogueNode::kNoNext && mark[at] == Mark::OnWalk) {
      return "the nodes loop back to " + NodeLabel(at, out.nodes[at].id);
    }
    // Without this, a second node leading into the same successor would look like a loop. It also
    // means each node is walked once.
    for (std::size_t w : walk) mark[w] = Mark::Done;
  }
  return {};
}

}  // namespace

// The pointer leads into `vars`, so it lasts only as long as the node and that entry.
const DialogueValue* DialogueNode::Variable(std::string_view name) const {
  auto it = vars.find(name);
  return it == vars.end() ? nullptr : &it->second;
}

// An empty text is still a value; nullopt means the variable is missing or of another kind. The
// view points into the node.
std::optional<std::string_view> DialogueNode::GetText(std::string_view name) const {
  const DialogueValue* v = Variable(name);
  if (v == nullptr || !std::holds_alternative<std::string>(*v)) return std::nullopt;
  return std::string_view(std::get<std::string>(*v));
}

// Nothing is converted: a variable written as 3.0 is a double and gives nullopt, as does a whole
// number outside int's range.
std::optional<int> DialogueNode::GetInt(std::string_view name) const {
  const DialogueValue* v = Variable(name);
  if (v == nullptr || !std::holds_alternative<std::int64_t>(*v)) return std::nullopt;
  std::int64_t n = std::get<std::int64_t>(*v);
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(n);
}

// The fallback is the first language in key order, not file order: a line with "Indonesia" and
// "English" asked for "French" shows English. The view points into the node.
std::string_view DialogueNode::Line(std::size_t index, std::string_view language) const {
  if (index >= lines.size()) return {};
  const auto& texts = lines[index];
  auto it = texts.find(language);
  if (it != texts.end()) return it->second;
  engine::Log::Warning("Dialogue node \"" + id + "\" line " + std::to_string(index + 1) +
                       " has no " + std::string(language) + " text; showing " +
                       texts.begin()->first);
  return texts.begin()->second;  // loading refuses a line without any text
}

DialogueLibrary& DialogueLibrary::Instance() {
  static DialogueLibrary library;
  return library;
}

std::filesystem::path DialogueLibrary::DefaultFolder() {
  return DataFolder::Content() / "dialogues";
}

std::shared_ptr<const Dialogue> DialogueLibrary::Parse(std::string name, std::string_view text,
                                                       const std::vector<VariableRule>& rules,
                                                       std::string_view source) {
  auto root = Json::ParseObject(text, source);
  if (!root) {
    engine::Log::Warning(std::string(source) + ": dialogue skipped");
    return nullptr;
  }
  auto dialogue = std::make_shared<Dialogue>();
  dialogue->name = std::move(name);
  // Build writes into an object nobody else holds yet, so a refused dialogue disappears with it.
  // Callers get a pointer to const and share the result unchanged.
  std::string refused = Build(*root, rules, *dialogue);
  if (!refused.empty()) {
    engine::Log::Warning(std::string(source) + ": dialogue skipped: " + refused);
    return nullptr;
  }
  return dialogue;
}

std::size_t DialogueLibrary::Load(const std::filesystem::path& folder,
                                  std::vector<VariableRule> rules) {
  // Comes before the folder is opened, so a failed load leaves an empty set, not the previous one.
  Clear();
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    engine::Log::Warning("No dialogues: can't read the folder " + folder.string());
    return 0;
  }
  // The error_code forms keep file system errors from throwing. An error midway ends the listing,
  // and the files found so far are still loaded. Subfolders aren't entered.
  for (std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    files.push_back(it->path());
  }
  // Directory order is unspecified; sorting gives the same files the same numbers in NameAt on
  // each run.
  std::sort(files.begin(), files.end());

  for (const auto& file : files) {
    const std::string source = file.string();
    std::string name = file.stem().string();
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(file, sizeError);
    if (sizeError || bytes > kMaxFileBytes) {
      engine::Log::Warning(source + ": dialogue skipped: " +
                           (sizeError
                                ? std::string("can't tell its size")
                                : "larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB"));
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    // One byte of room beyond the limit, 262145 in all: a file of exactly 262144 bytes passes, and
    // a full buffer shows that the file is too large.
    std::string text(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eof and fail in the normal case, so only bad() is taken
    // as a read error.
    if (in.bad()) {
      engine::Log::Warning(source + ": dialogue skipped: can't read it");
      continue;
    }
    // Drops the zero bytes that the read didn't overwrite, which would otherwise reach the parser.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {  // grew after its size was read
      engine::Log::Warning(source + ": dialogue skipped: larger than " +
                           std::to_string(kMaxFileBytes / 1024) + " KiB");
      continue;
    }
    // `name` is copied into Parse and the map first and moved only at the end. Stems can't repeat
    // here, since the files share one folder and one extension.
    if (auto dialogue = Parse(name, text, rules, source)) {
      dialogues_.emplace(name, std::move(dialogue));
      names_.push_back(std::move(name));
    }
  }
  return names_.size();
}

void DialogueLibrary::Clear() {
  dialogues_.clear();
  names_.clear();
}

// The caller becomes a co-owner, so a dialogue in use outlives a later Load or Clear.
std::shared_ptr<const Dialogue> DialogueLibrary::Find(std::string_view name) const {
  auto it = dialogues_.find(name);
  return it == dialogues_.end() ? nullptr : it->second;
}

// Numbers start at 0. The view is good until the next Load or Clear.
std::string_view DialogueLibrary::NameAt(std::size_t number) const {
  return number < names_.size() ? std::string_view(names_[number]) : std::string_view();
}

}  // namespace platform
