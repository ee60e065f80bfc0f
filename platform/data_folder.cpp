/*
 * Decides where the player's files go and where content and settings are read from, and keeps two
 * processes from saving to one folder. All choices sit in one static Folders. An override, which
 * may be the empty path, wins over the folder that Default() works out from the environment.
 * TakeLock makes the lock file but not the folder around it, so a new folder has to go through
 * EnsureWritable first.
 */
#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/log.h"

namespace platform {
namespace {

constexpr std::string_view kAppFolder = "pulzen-stall";

struct Folders {
  std::optional<std::filesystem::path> current;  // set: override (empty = memory only)
  std::optional<std::filesystem::path> content;
  // Weak, so the table can find a held lock without keeping it: the last holder's release closes
  // the file, and the next TakeLock replaces the expired entry.
  std::map<std::filesystem::path, std::weak_ptr<DataFolder::Lock>> locks;
  std::set<std::filesystem::path> toldBusy;  // folders another copy was found on
  std::filesystem::path settings;            // empty: only the shipped settings
  std::uint64_t changes = 0;                 // of `current`
};

Folders& State() {
  static Folders folders;
  return folders;
}

// Unset, empty and relative values all give nullopt, so Default() moves on to its next choice.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  std::filesystem::path p(v);
  if (!p.is_absolute()) return std::nullopt;  // relative values are ignored, as XDG says
  return p;
}

}  // namespace

std::filesystem::path DataFolder::Default() {
  if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) return *xdg / kAppFolder;
  if (auto home = AbsoluteEnv("HOME")) return *home / ".local" / "share" / kAppFolder;
  return {};
}

std::filesystem::path DataFolder::Current() {
  const auto& s = State();
  return s.current ? *s.current : Default();
}

bool DataFolder::IsCurrent(const std::filesystem::path& folder) {
  const auto& s = State();
  // Compares spelling only: "/a/b" and "/a/b/" differ here though they name one folder.
  if (s.current) return s.current->native() == folder.native();
  // Default() again only when the variables it reads have changed.
  static std::string xdg;
  static std::string home;
  static std::filesystem::path value;
  static bool made = false;
  const char* x = std::getenv("XDG_DATA_HOME");
  const char* h = std::getenv("HOME");
  // Unset is read as empty, since a string_view can't be made from null; AbsoluteEnv treats the
  // two alike, so the kept value stays right.
  const std::string_view xv = x != nullptr ? x : "";
  const std::string_view hv = h != nullptr ? h : "";
  if (!made || xv != xdg || hv != home) {
    xdg = xv;
    home = hv;
    value = Default();
    made = true;
  }
  return value.native() == folder.native();
}

std::uint64_t DataFolder::Changes() { return State().changes; }

bool DataFolder::IsOverridden() { return State().current.has_value(); }

void DataFolder::SetCurrent(std::filesystem::path folder) {
  State().current = std::move(folder);
  ++State().changes;
}

void DataFolder::SetMemoryOnly() {
  // An empty path inside the optional, not an empty optional: the first means memory only, the
  // second falls back to Default().
  State().current = std::filesystem::path();
  ++State().changes;
}

// Also true with no override, when Default() finds no absolute folder.
bool DataFolder::IsMemoryOnly() { return Current().empty(); }

void DataFolder::ResetToDefault() {
  State().current.reset();
  ++State().changes;
}

// Arguments it doesn't know are passed over. If the flag comes twice the last folder wins, and on
// false a folder set by an earlier flag stays.
bool DataFolder::ApplyArguments(int argc, const char* const* argv) {
  constexpr std::string_view kFlag = "--data-dir";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    if (arg == kFlag) {
      if (i + 1 >= argc || argv[i + 1] == nullptr || *argv[i + 1] == '\0') {
        engine::Log::Error("--data-dir needs a folder");
        return false;
      }
      // The extra step keeps the folder from being read as an argument of its own.
      SetCurrent(argv[++i]);
    } else if (arg.starts_with(kFlag) && arg.size() > kFlag.size() && arg[kFlag.size()] == '=') {
      // The flag is 10 characters long, so "--data-dir=/tmp/x" has its '=' at index 10 and its
      // value, "/tmp/x", from index 11.
      auto value = arg.substr(kFlag.size() + 1);
      if (value.empty()) {
        engine::Log::Error("--data-dir needs a folder");
        return false;
      }
      SetCurrent(std::filesystem::path(value));
    }
  }
  return true;
}

std::filesystem::path DataFolder::Content() {
  const auto& s = State();
  if (s.content) return *s.content;
#ifdef PULZEN_DATA_DIR
  return PULZEN_DATA_DIR;
#else
  return "data";
#endif
}

void DataFolder::SetContent(std::filesystem::path folder) { State().content = std::move(folder); }

std::filesystem::path DataFolder::SettingsFile(std::string_view name) {
  const std::filesystem::path& folder = State().settings;
  if (!folder.empty()) {
    // Whatever kind of entry it is: a bad one is then refused by the reader, with a
    // warning, rather than passed over in silence.
    std::filesystem::path replacement = folder / name;
    std::error_code ec;
    // symlink_status doesn't follow a link, so a link to a missing file still counts as an entry
    // and is returned.
    if (std::filesystem::exists(std::filesystem::symlink_status(replacement, ec))) {
      return replacement;
    }
  }
  return Content() / "settings" / name;
}

void DataFolder::SetSettingsFolder(std::filesystem::path folder) {
  State().settings = std::move(folder);
}

bool DataFolder::EnsureWritable(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    engine::Log::Error("Data folder " + folder.string() +
                       " can't be made: " + (ec ? ec.message() : std::string("not a folder")));
    return false;
  }
  // Making a file in a folder takes search permission as well as write permission, hence both
  // bits.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    engine::Log::Error("Data folder " + folder.string() + " can't be written");
    return false;
  }
  return true;
}

DataFolder::Lock::~Lock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
}

std::shared_ptr<DataFolder::Lock> DataFolder::TakeLock(const std::filesystem::path& folder) {
  std::error_code ec;
  // Gives one key to different spellings of a folder, such as one through a link or "..", so they
  // share one lock.
  std::filesystem::path key = std::filesystem::weakly_canonical(folder, ec);
  if (ec) key = folder;
  Folders& s = State();
  // flock belongs to the open file, so opening it a second time in this process would be refused
  // by our own lock; holders get the same object instead.
  if (auto held = s.locks[key].lock()) return held;
  const std::filesystem::path file = folder / kLockFileName;
  // O_CLOEXEC keeps a program started from this one from inheriting the file and holding the lock
  // after we let it go.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A folder where the lock file can't be made can't take the stores either; they
    // find that out themselves.
    engine::Log::Warning("Data folder lock " + file.string() +
                         " can't be made: " + std::strerror(errno));
    // A Lock of -1 holds nothing and closes nothing, but it isn't null: null is kept for a folder
    // that another process holds.
    auto lock = std::make_shared<Lock>(-1);
    s.locks[key] = lock;
    return lock;
  }
  int rc;
  do {
    // LOCK_NB answers EWOULDBLOCK at once when the folder is in use, where a plain LOCK_EX would
    // wait for the other copy to quit.
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0 && errno != EWOULDBLOCK) {
    // A file system without locks: the game still saves, only copies aren't kept apart.
    engine::Log::Warning("Data folder lock " + file.string() + " can't be taken (" +
                         std::strerror(errno) +
                         "); a second copy of the game would not be noticed");
    ::close(fd);
    auto lock = std::make_shared<Lock>(-1);
    s.locks[key] = lock;
    return lock;
  }
  if (rc != 0) {
    ::close(fd);
    // insert reports true only for a new key, so repeated tries on a busy folder warn once.
    if (s.toldBusy.insert(key).second) {
      engine::Log::Warning("Another copy of the game is using " + folder.string() +
                           ": this copy shows the saved progress but does not save any");
    }
    return nullptr;
  }
  auto lock = std::make_shared<Lock>(fd);
  s.locks[key] = lock;
  return lock;
}

}  // namespace platform
