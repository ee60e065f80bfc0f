#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The result of a saved-game request.
enum class SavedGameStatus {
  Success,
  Timeout,           // the service didn't answer in time (or the cloud folder stayed locked)
  InternalError,     // the service failed (the cloud folder can't be read or written)
  NotAuthenticated,  // nobody is signed in
  BadInput,          // a bad name, a closed game, data over the size limit
  Unavailable,       // the games service can't be used in this run
};
const char* StatusName(SavedGameStatus status);

// Where an open reads from, and how it settles two copies that disagree.
enum class DataSource { ReadCacheOrNetwork };
enum class ConflictResolutionStrategy { UseLongestPlaytime };

// A saved game as the service describes it. An opened game holds the bytes as they were
// at the open; a commit closes it.
struct SavedGameMetadata {
  std::string name;
  std::uint64_t version = 0;  // 0: never committed
  std::chrono::milliseconds playedTime{0};
  std::string description;
  std::int64_t lastModifiedMs = 0;  // milliseconds since 1970, 0 when never committed
  bool isOpen = false;

  // The opened bytes (read them with ReadBinaryData); null for a closed game.
  std::shared_ptr<const std::vector<std::uint8_t>> openedData;
};

// What a commit changes besides the bytes; an empty update keeps the opened values.
struct SavedGameMetadataUpdate {
  std::optional<std::chrono::milliseconds> playedTime;
  std::optional<std::string> description;
};

}  // namespace platform
