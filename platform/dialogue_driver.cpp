/*
 * Steps through the nodes of one dialogue found by name in a library. Begin shares ownership of it
 * and starts at node 0, CurrentNode turns the position into a node, Advance follows that node's
 * nextIndex, and End lets the dialogue go.
 */
#include "platform/dialogue_driver.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/dialogue_assign.h"

namespace platform {
namespace {

// One static node serves every dialogue, so CurrentNode can return a pointer that stays valid.
const DialogueNode& ImplicitEnd() {
  static const DialogueNode node = [] {
    DialogueNode n;
    n.end = true;
    return n;
  }();
  return node;
}

}  // namespace

DialogueDriver* DialogueDriver::AttachTo(engine::GameObject& object,
                                         const DialogueLibrary& library) {
  auto* driver = object.GetComponent<DialogueDriver>();
  if (driver == nullptr) driver = object.AddComponent<DialogueDriver>(library);
  if (object.GetComponent<DialogueAssign>() == nullptr) {
    object.AddComponent<DialogueAssign>(library);
  }
  return driver;
}

bool DialogueDriver::Begin(const DialogueAssign& assign) { return Begin(assign.dialogueName); }

bool DialogueDriver::Begin(std::string_view name) {
  // Looked up before any member changes, so an unknown name leaves the running dialogue at its
  // node and line.
  auto dialogue = library_->Find(name);
  if (dialogue == nullptr) {
    engine::Log::Warning("No dialogue \"" + std::string(name) + "\" to begin");
    return false;
  }
  running_ = std::move(dialogue);
  node_ = 0;
  lineIndex_ = 0;
  return true;
}

const std::string& DialogueDriver::runningName() const {
  static const std::string none;
  return running_ ? running_->name : none;
}

const DialogueNode* DialogueDriver::CurrentNode() const {
  if (!running_) return nullptr;
  // kNoNext is no index into nodes, so it has to be caught before the lookup below.
  if (node_ == DialogueNode::kNoNext) return &ImplicitEnd();
  return &running_->nodes[node_];
}

void DialogueDriver::Advance() {
  const DialogueNode* node = CurrentNode();
  if (node == nullptr || node->end) return;
  node_ = node->nextIndex;
  lineIndex_ = 0;
}

void DialogueDriver::End() {
  running_.reset();
  node_ = 0;
  lineIndex_ = 0;
}

}  // namespace platform
