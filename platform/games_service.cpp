/*
 * Binds the game to the local service's shared object and checks saved-game names.
 */
#include "platform/games_service.h"

#include <algorithm>

#include "platform/local_games_service.h"

namespace platform {

GamesService& GamesService::Instance() { return LocalGamesService::Shared(); }

// Compares plain ASCII ranges, so the locale has no say; 100 characters pass, 101 don't.
bool GamesService::IsValidName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_';
         });
}

}  // namespace platform
