#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Reads a whole file that the game did not write itself (content, settings, sprite maps):
// only a regular file (a FIFO would hang the start, a link to /dev/zero would fill the
// memory), at most maxBytes. A refusal is logged as a warning naming the file.
class TextFile {
 public:
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{4} << 20;  // 4 MiB

  static std::optional<std::string> Read(const std::string& path,
                                         std::size_t maxBytes = kDefaultMaxBytes);
  // The same without a log line: `why` says what was wrong (empty when the file is missing).
  static std::optional<std::string> TryRead(const std::string& path, std::size_t maxBytes,
                                            std::string& why);
};

}  // namespace engine
