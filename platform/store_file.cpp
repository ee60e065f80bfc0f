#include "platform/store_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/log.h"

namespace platform {
namespace {

// Waits for a lock held by another connection: a little longer while the game starts,
// a few milliseconds in play (a write that can't get the lock is held and retried).
constexpr int kStartBusyMs = 100;
constexpr int kPlayBusyMs = 3;
constexpr auto kRetryInterval = std::chrono::seconds(1);
// Journal pages after which a commit asks the checkpoint thread to copy the journal into
// the file (SQLite's own default; it would do it inside the commit, with a disk sync).
constexpr int kCheckpointPages = 1000;
constexpr int kCheckpointBusyMs = 1000;
constexpr auto kQuiet = std::chrono::milliseconds(300);

// The folder exists (made if needed) and can be written; why not otherwise.
bool FolderWritable(const std::filesystem::path& folder, std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    why = folder.string() + " can't be made" + (ec ? ": " + ec.message() : ": not a folder");
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    why = folder.string() + " can't be written";
    return false;
  }
  return true;
}

}  // namespace

// Checkpoints on a thread, through a connection of its own; the main connection goes on
// writing meanwhile (a checkpoint doesn't take the write lock). Once the whole journal is
// in the file, the next commit starts the journal over, and that start syncs the disk: the
// thread makes that commit itself (one that changes nothing), so the game's never does.
class StoreFile::Checkpointer {
 public:
  explicit Checkpointer(std::filesystem::path file)
      : file_(std::move(file)), thread_([this] { Run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  void Request() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requested_ = true;
    }
    wake_.notify_one();
  }

  // The thread holds the write lock for the journal's new start (a sync, a few ms).
  bool restarting() const { return restarting_.load(std::memory_order_acquire); }
  // The game's connection committed: the thread waits for a quiet moment before it
  // checkpoints, so that the game rarely meets its journal start.
  void Wrote() {
    lastWrite_.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                     std::memory_order_release);
  }

 private:
  // A commit that changes nothing, so the journal starts over here; skipped when the game's
  // connection is writing.
  void StartJournalOver(sqlite3* db) {
    restarting_.store(true, std::memory_order_release);
    sqlite3_busy_timeout(db, 0);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
      int version = 0;
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW) {
        version = sqlite3_column_int(st, 0);
      }
      sqlite3_finalize(st);
      const std::string same = "PRAGMA user_version=" + std::to_string(version);
      const bool wrote = sqlite3_exec(db, same.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
      sqlite3_exec(db, wrote ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_busy_timeout(db, kCheckpointBusyMs);
    restarting_.store(false, std::memory_order_release);
  }

  void Run() {
    sqlite3* db = nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return requested_ || stop_; });
      if (stop_) break;
      requested_ = false;
      for (;;) {
        const auto last = std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(lastWrite_.load(std::memory_order_acquire)));
        const auto quietFor = std::chrono::steady_clock::now() - last;
        if (stop_ || quietFor >= kQuiet) break;
        wake_.wait_for(lock, kQuiet - quietFor);
      }
      if (stop_) break;
      requested_ = false;
      lock.unlock();
      if (db == nullptr &&
          sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
      }
      if (db != nullptr) {
        // A connection learns that the file keeps a journal only when it first reads it;
        // until then a checkpoint does nothing. Off the game's thread a lock may be waited for.
        sqlite3_busy_timeout(db, kCheckpointBusyMs);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        int frames = -1;
        int copied = -1;
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) ==
                SQLITE_OK &&
            frames > 0 && frames == copied) {
          StartJournalOver(db);
        }
      }
      lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
  }

  std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stop_ = false;
  std::atomic<bool> restarting_{false};
  std::atomic<std::chrono::steady_clock::rep> lastWrite_{0};
  std::thread thread_;  // last: it starts once everything above is made
};

StoreFile::StoreFile(const std::filesystem::path& folder, const char* fileName,
                     std::string_view what, std::string_view table)
    : what_(what), table_(table), folder_(folder) {
  if (folder.empty()) {
    engine::Log::Info(what_ + " kept in memory only");
    return;
  }
  path_ = folder / fileName;
  std::string why;
  const bool writable = FolderWritable(folder, why);
  if (writable) lock_ = DataFolder::TakeLock(folder);
  if (writable && !lock_) {
    // Another copy holds the folder (it said so): show what is saved, write nothing.
    mode_ = Mode::NotSaving;
    if (auto rows = SqliteDatabase::ReadOnly(path_, table_)) rows_ = std::move(*rows);
    return;
  }
  if (writable && TryOpen(kStartBusyMs, why)) {
    rows_ = db_->ReadRows();
    // The checkpoint thread comes with the file rather than in the frame of the first stage
    // end; it touches the file only when asked.
    checkpointer_ = std::make_unique<Checkpointer>(path_);
    return;
  }
  // Not usable now: what the file holds is read, and writes are held and retried.
  if (auto rows = SqliteDatabase::ReadOnly(path_, table_)) {
    rows_ = std::move(*rows);
    BecomeUnavailable(why);
    return;
  }
  // Nothing can be read: writing later would put this session's defaults over the
  // player's progress, so this session writes nothing.
  mode_ = Mode::NotSaving;
  engine::Log::Error(what_ + " can't be read (" + why + "): kept in memory only, " +
                     path_.string() + " is left as it is");
}

StoreFile::~StoreFile() {
  // The last connection to close checkpoints the whole journal into the file and syncs it.
  CloseFile();
}

void StoreFile::CloseFile() {
  checkpointer_.reset();
  db_.reset();
}

bool StoreFile::TryOpen(int busyMs, std::string& why) {
  lastTry_ = std::chrono::steady_clock::now();
  SqliteDatabase::Opening opening = SqliteDatabase::Open(path_, table_, busyMs);
  if (!opening.db) {
    why = opening.why;
    return false;
  }
  db_ = std::move(opening.db);
  recovered_ = opening.outcome == SqliteDatabase::Outcome::Recovered;
  // A lock held by another process is waited for a few ms; the checkpoint thread's
  // journal start (one sync) is waited out, up to a second.
  sqlite3_busy_handler(
      db_->handle(),
      [](void* self, int tries) {
        const StoreFile& file = *static_cast<const StoreFile*>(self);
        const bool ours = file.checkpointer_ && file.checkpointer_->restarting();
        if (tries >= (ours ? kCheckpointBusyMs : kPlayBusyMs)) return 0;
        sqlite3_sleep(1);
        return 1;
      },
      this);
  // Checkpoints never run inside a commit (that is, inside a frame): a long journal is
  // handed to the checkpoint thread instead.
  sqlite3_wal_hook(
      db_->handle(),
      [](void* self, sqlite3*, const char*, int pages) {
        if (pages >= kCheckpointPages) static_cast<StoreFile*>(self)->Checkpoint();
        return SQLITE_OK;
      },
      this);
  if (mode_ == Mode::Retrying) engine::Log::Info(what_ + " saved again");
  mode_ = Mode::Saving;
  told_ = false;
  return true;
}

void StoreFile::BecomeUnavailable(const std::string& why) {
  CloseFile();
  mode_ = Mode::Retrying;
  lastTry_ = std::chrono::steady_clock::now();
  if (told_) return;
  told_ = true;
  engine::Log::Warning(what_ + " not saved for now (" + path_.string() + ": " + why +
                       "); play goes on, and it is saved as soon as the file can be written");
}

StoreFile::Ready StoreFile::PrepareWrite(bool retryNow) {
  switch (mode_) {
    case Mode::Memory:
    case Mode::NotSaving:
      return Ready::No;
    case Mode::Saving:
      return db_ ? Ready::Yes : Ready::No;
    case Mode::Retrying:
      break;
  }
  if (!retryNow && std::chrono::steady_clock::now() - lastTry_ < kRetryInterval) return Ready::No;
  std::string why;
  if (!FolderWritable(folder_, why)) {
    lastTry_ = std::chrono::steady_clock::now();
    return Ready::No;
  }
  if (!lock_) lock_ = DataFolder::TakeLock(folder_);
  if (!lock_) {
    lastTry_ = std::chrono::steady_clock::now();
    return Ready::No;
  }
  std::error_code ec;
  const bool existed = std::filesystem::exists(path_, ec);
  if (!TryOpen(kPlayBusyMs, why)) return Ready::No;
  // A file gone, or damaged and made fresh, meanwhile holds nothing of what the store knows.
  return !existed || recovered_ ? Ready::FreshFile : Ready::Yes;
}

bool StoreFile::Write(const std::vector<Change>& changes) {
  if (!db_) return false;
  const std::string why = db_->Write(changes);
  if (why.empty()) {
    if (checkpointer_) checkpointer_->Wrote();
    return true;
  }
  BecomeUnavailable(why);
  return false;
}

void StoreFile::Checkpoint() {
  if (!db_) return;
  if (!checkpointer_) {
    checkpointer_ = std::make_unique<Checkpointer>(path_);
    checkpointer_->Wrote();  // a checkpoint follows a write
  }
  checkpointer_->Request();
}

}  // namespace platform
