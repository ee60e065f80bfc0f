#include "platform/dialogue_assign.h"

namespace platform {

bool DialogueAssign::Assign(std::string_view name) {
  if (!library_->Has(name)) return false;
  dialogueName.assign(name);  // in the room it keeps
  return true;
}

}  // namespace platform
