// Arbitrary bytes as a dialogue file and as a clock script: loading must refuse or
// give a dialogue whose every walk ends, and reading any node must stay in bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log.h"
#include "platform/dialogue_library.h"
#include "platform/local_clock.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const std::vector<platform::DialogueLibrary::VariableRule> rules = {
      {"name", platform::DialogueValueKind::Text},
      {"id", platform::DialogueValueKind::WholeNumber}};
  for (const auto* ruleSet : {&rules, static_cast<decltype(&rules)>(nullptr)}) {
    auto dialogue = platform::DialogueLibrary::Parse(
        "Fuzz", text, ruleSet ? *ruleSet : decltype(rules){}, "fuzz");
    if (!dialogue) continue;
    std::size_t at = 0;
    for (std::size_t steps = 0;; ++steps) {
      if (steps > dialogue->nodes.size()) __builtin_trap();  // a loop got through
      const auto& node = dialogue->nodes[at];
      for (std::size_t i = 0; i <= node.lineCount(); ++i) (void)node.Line(i, "English");
      (void)node.GetInt("id");
      if (node.end || node.nextIndex == platform::DialogueNode::kNoNext) break;
      if (node.nextIndex >= dialogue->nodes.size()) __builtin_trap();
      at = node.nextIndex;
    }
  }
  if (auto t = platform::LocalClock::Parse(text)) {
    if (!platform::Calendar::IsValid(*t)) __builtin_trap();
  }
  return 0;
}
