#include "platform/dialogue_assign.h"

namespace platform {

bool DialogueAssign::Assign(std::string_view name) {
  if (!library_->Has(name)) return false;
  dialogueName = std::string(name);
  return true;
}

}  // namespace platform
