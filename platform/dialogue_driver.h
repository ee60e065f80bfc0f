#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "platform/dialogue_library.h"

namespace engine {
class GameObject;
}

namespace platform {

class DialogueAssign;

// Runs one dialogue at a time, node after node: the first node starts; advancing from
// a node without "next" reaches an end node (no lines, no variables) and a node tagged
// "End" is itself the end; advancing at an end stays there until End(). The running
// dialogue is kept alive by the driver, so a reload of the set can't pull it away.
class DialogueDriver : public engine::Component {
 public:
  explicit DialogueDriver(const DialogueLibrary& library = DialogueLibrary::Instance())
      : library_(&library) {}

  // Gives `object` a driver and an assignment component (each only when it has none)
  // over `library`; returns its driver.
  static DialogueDriver* AttachTo(engine::GameObject& object,
                                  const DialogueLibrary& library = DialogueLibrary::Instance());

  void SetLibrary(const DialogueLibrary& library) { library_ = &library; }
  const DialogueLibrary& library() const { return *library_; }

  // Begins the dialogue named by `assign` (or by `name`), ending any running one first.
  // An unknown name begins nothing and ends nothing: false and a warning.
  bool Begin(const DialogueAssign& assign);
  bool Begin(std::string_view name);

  bool IsRunning() const { return running_ != nullptr; }
  // "" when none runs.
  const std::string& runningName() const;
  // Null when none runs.
  const DialogueNode* CurrentNode() const;
  // The current node's line being shown; the caller sets it as it shows lines.
  std::size_t currentLineIndex() const { return lineIndex_; }
  void SetCurrentLineIndex(std::size_t index) { lineIndex_ = index; }

  // To the next node (line index 0); nothing when none runs.
  void Advance();
  void End();

 private:
  const DialogueLibrary* library_;
  std::shared_ptr<const Dialogue> running_;
  std::size_t node_ = 0;  // DialogueNode::kNoNext: the end after the last node
  std::size_t lineIndex_ = 0;
};

}  // namespace platform
