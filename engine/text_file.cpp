/*
 * Reads a file through POSIX calls, checking the opened descriptor rather than the path, so the
 * file checked is the file read. TryRead reports failures through why, and Read turns them into a
 * warning.
 */
#include "engine/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"

namespace engine {

std::optional<std::string> TextFile::TryRead(const std::string& path, std::size_t maxBytes,
                                             std::string& why) {
  why.clear();
  // Non-blocking, so that opening a FIFO returns at once; the type check refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Leaving why empty is how callers tell a missing file from a failed read.
    if (errno != ENOENT) why = std::strerror(errno);
    return std::nullopt;
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return std::nullopt;
  }
  const auto tooBig = [&] {
    why = "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooBig();
  std::string text;
  text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      // The file may have grown since fstat: read on, up to the limit.
      if (text.size() > maxBytes) return tooBig();
      // Room is added even at exactly maxBytes, so that one more read can tell the end of the file
      // from a file over the limit: a result of 0 accepts it, and more bytes are caught after the
      // loop.
      text.resize(text.size() + 4096);
    }
    const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0) {
      // A signal interrupted the read before it returned data, so it is tried again.
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > maxBytes) return tooBig();
  text.resize(used);
  return text;
}

std::optional<std::string> TextFile::Read(const std::string& path, std::size_t maxBytes) {
  std::string why;
  std::optional<std::string> text = TryRead(path, maxBytes, why);
  if (!text)
    Log::Warning(path + ": " + (why.empty() ? std::string("missing") : why) + "; not read");
  return text;
}

}  // namespace engine
