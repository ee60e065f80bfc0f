#include "platform/bounded_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// "<prefix><n>", built by appending (g++ -O3 warns falsely on literal + to_string).
std::string Numbered(const char* prefix, int n) {
  std::string out(prefix);
  out.append(std::to_string(n));
  return out;
}

std::size_t OpenDescriptors() {
  std::error_code ec;
  const std::filesystem::directory_iterator fds("/proc/self/fd", ec);
  return ec ? 0
            : static_cast<std::size_t>(std::distance(fds, std::filesystem::directory_iterator()));
}

// Writes whose folder syncs are deferred (a worker's, told before the syncs): each file holds
// its new bytes as soon as the write returns, and once the syncs are done no descriptor of a
// replaced file is left open, however many were written, the same file or others.
TEST(BoundedFileTest, DeferredWritesAreInPlaceAtOnceAndLeaveNothingOpenAfterTheSyncs) {
  struct Case {
    const char* name;
    int writes;
    int files;
  };
  const Case cases[] = {{"one", 1, 1}, {"again and again", 9, 1}, {"many files", 9, 9}};
  for (const Case& c : cases) {
    TempFolder temp;
    for (int f = 0; f < c.files; ++f) WriteBytes(temp / Numbered("f", f), "old");
    const std::size_t before = OpenDescriptors();
    {
      BoundedFile::DeferFolderSyncs defer;
      for (int i = 0; i < c.writes; ++i) {
        const auto file = temp / Numbered("f", i % c.files);
        const std::string bytes = Numbered("new ", i);
        ASSERT_TRUE(BoundedFile::WriteAtomically(file, bytes)) << c.name;
        EXPECT_EQ(ReadBytes(file), bytes) << c.name;
      }
    }
    BoundedFile::SyncDeferredFolders();
    EXPECT_EQ(OpenDescriptors(), before) << c.name;
    const std::string last = Numbered("new ", c.writes - 1);
    EXPECT_EQ(ReadBytes(temp / Numbered("f", (c.writes - 1) % c.files)), last) << c.name;
  }
}

}  // namespace
}  // namespace platform
