/*
 * Gives each saved-game status a string literal spelled like its enumerator, and "Unknown" for a
 * value cast from outside the list, so the result is never null.
 */
#include "platform/saved_game.h"

namespace platform {

const char* StatusName(SavedGameStatus status) {
  switch (status) {
    case SavedGameStatus::Success:
      return "Success";
    case SavedGameStatus::Timeout:
      return "Timeout";
    case SavedGameStatus::InternalError:
      return "InternalError";
    case SavedGameStatus::NotAuthenticated:
      return "NotAuthenticated";
    case SavedGameStatus::BadInput:
      return "BadInput";
    case SavedGameStatus::Unavailable:
      return "Unavailable";
  }
  return "Unknown";
}

}  // namespace platform
