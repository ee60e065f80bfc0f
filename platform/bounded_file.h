#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Reading and writing the small files of a folder that other programs (another device
// sharing the cloud folder) also write: only regular files are read, never through a link,
// never more than a limit, and what was found is told apart (missing, damaged, unreadable)
// so that a damaged file can be set aside; writes go to a temporary file renamed over the
// old one. Shipped content and settings are read with engine::TextFile instead.
class BoundedFile {
 public:
  enum class Outcome {
    Read,        // the bytes are in `bytes`
    Missing,     // no such file
    Damaged,     // not a regular file, or larger than the limit
    Unreadable,  // there, but it can't be opened or read (permissions, I/O)
  };

  static Outcome Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes);
  // The same for a file named in a kept string: nothing is copied on the way.
  static Outcome Read(const std::string& file, std::size_t maxBytes, std::string& bytes);
  // Writes `bytes` to a temporary file beside `file`, flushes it to disk and renames it over
  // `file`: a reader sees the old bytes or the new ones, never a part. False (and an error
  // logged) when that fails; `file` is then unchanged.
  static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes);
  static bool WriteAtomically(const std::string& file, std::string_view bytes);
  // Makes the calling thread's room for the paths its writes build (a thread that writes
  // again and again, made before its first write, so that even that one allocates nothing).
  static void MakeThreadRoom();

  // While one lives on a thread, WriteAtomically there leaves the folder's sync (what makes
  // the rename itself durable) to SyncDeferredFolders, so that a result can be told as soon
  // as the rename is done. The temporary file's bytes are synced before the rename still, so
  // a power cut before the folder's sync leaves the old whole copy or the new whole one; a
  // kill of the process loses nothing (the rename is the kernel's by then). The file a write
  // replaced is let go there too: freeing its blocks, most of what a rename over a file
  // costs, comes after the result is told.
  class DeferFolderSyncs {
   public:
    DeferFolderSyncs();
    ~DeferFolderSyncs();
    DeferFolderSyncs(const DeferFolderSyncs&) = delete;
    DeferFolderSyncs& operator=(const DeferFolderSyncs&) = delete;
  };
  // Syncs the folders this thread's writes left unsynced, and lets go of the files they replaced.
  static void SyncDeferredFolders();
  // Renames the file to "<file>.<reason>-<time>" (a name not yet taken) so that its bytes
  // stay for a person to look at; empty (and an error logged) when that fails.
  static std::filesystem::path SetAside(const std::filesystem::path& file, std::string_view reason);
};

}  // namespace platform
