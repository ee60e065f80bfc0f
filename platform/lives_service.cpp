/*
 * Keeps a process-wide count of lives; giving one stops at the largest int, since going past it
 * would overflow.
 */
#include "platform/lives_service.h"

#include <limits>

#include "engine/log.h"

namespace platform {

LivesService& LivesService::Instance() {
  static LivesService service;
  return service;
}

void LivesService::GiveOneLife() {
  if (lives_ < std::numeric_limits<int>::max()) ++lives_;
  engine::Log::Info([&] { return "Lives: one life given, " + std::to_string(lives_) + " now"; });
}

}  // namespace platform
