#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "platform/dialogue_library.h"

namespace platform {

// Holds which dialogue a scene object will run: a name of the loaded set.
class DialogueAssign : public engine::Component {
 public:
  explicit DialogueAssign(const DialogueLibrary& library = DialogueLibrary::Instance())
      : library_(&library) {
    // Room for a name of the set ("StoryDialog_0001" is past a string's own few bytes), so
    // assigning one in play takes nothing from the heap.
    dialogueName.reserve(kNameRoom);
  }
  static constexpr std::size_t kNameRoom = 48;

  // The assigned name; the scene may also write it directly.
  std::string dialogueName;

  // Assigns `name` when the set has it; false, and nothing changes, when it doesn't.
  bool Assign(std::string_view name);
  void SetLibrary(const DialogueLibrary& library) { library_ = &library; }
  const DialogueLibrary& library() const { return *library_; }

 private:
  const DialogueLibrary* library_;
};

}  // namespace platform
