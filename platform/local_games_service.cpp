#include "platform/local_games_service.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <utility>

#include "engine/log.h"
#include "platform/bounded_file.h"
#include "platform/data_folder.h"
#include "platform/folder_lock.h"
#include "platform/json.h"
#include "platform/main_thread_dispatcher.h"

namespace platform {
namespace {

constexpr const char* kAchievementsFile = "achievements.json";
constexpr const char* kLeaderboardsFile = "leaderboards.json";
constexpr const char* kSavedGamesFolder = "saved_games";
constexpr std::size_t kMaxHeaderBytes = 4 * 1024;
constexpr std::size_t kMaxDescriptionBytes = 1024;
constexpr std::size_t kMaxTableBytes = 256 * 1024;
// The record of what the service did is for tests and the event lines; a long run keeps
// only the latest part of it.
constexpr std::size_t kMaxEvents = 4096;
// Room kept in each slot of the record: ids and most names fit.
constexpr std::size_t kSubjectReserve = 31;
// Request records made with the service: a happy customer's reports and a save at once.
constexpr std::size_t kRequestRoom = 16;
// Room kept for a table's text: seven achievements' entries fit.
constexpr std::size_t kTableTextReserve = 1024;
// Room kept for a table file read: a table of this service's entries fits many times over.
constexpr std::size_t kTableReadReserve = 4 * kTableTextReserve;
// Room kept for a path built per request: a data folder's deepest file fits.
constexpr std::size_t kPathReserve = 512;
// Buffers with room for the largest save, made with the service: for the bytes an open hands
// out (the game holds them a while) and for the bytes on their way to a commit's file.
constexpr std::size_t kOpenRoom = 3;
constexpr std::size_t kCommitRoom = 2;
// How many of either are kept for use again.
constexpr std::size_t kRoomSlots = 8;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// What tells one version of a file from another without reading it.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size,
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string Dump(const nlohmann::json& j) {
  // Replace, don't throw, on text that isn't UTF-8 (a description).
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsCount(const nlohmann::json* v) {
  return v != nullptr && (v->is_number_unsigned() || (v->is_number_integer() && *v >= 0));
}

// A saved game's file: one line of JSON saying what it is, then exactly `size` bytes. The
// line is what nlohmann's dump makes of the header object (keys in its sorted order, no
// spaces); a description of plain printable ASCII is written here directly, any other
// through the library, so the bytes are the same either way.
bool IsPlainText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
  });
}

template <class Int>
void AppendInt(std::string& out, Int value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void WriteSavedGameFile(const SavedGameMetadata& game, const std::vector<std::uint8_t>& data,
                        std::string& out) {
  out.clear();
  // Room for the largest file at once (a first save finds none kept from a read).
  if (out.capacity() < kMaxHeaderBytes + data.size()) {
    out.reserve(kMaxHeaderBytes + GamesService::kMaxSavedGameBytes + 1);
  }
  if (IsPlainText(game.description)) {
    out.append("{\"description\":\"").append(game.description).append("\",\"modified_ms\":");
    AppendInt(out, game.lastModifiedMs);
    out.append(",\"played_time_ms\":");
    AppendInt(out, static_cast<std::int64_t>(game.playedTime.count()));
    out.append(",\"size\":");
    AppendInt(out, data.size());
    out.append(",\"version\":");
    AppendInt(out, game.version);
    out += '}';
  } else {
    const nlohmann::json header = {{"version", game.version},
                                   {"played_time_ms", game.playedTime.count()},
                                   {"description", game.description},
                                   {"modified_ms", game.lastModifiedMs},
                                   {"size", data.size()}};
    out = Dump(header);
  }
  out += '\n';
  // As chars: appending the vector's iterators would build a temporary string of them first.
  out.append(reinterpret_cast<const char*>(data.data()), data.size());
}

// The header's fields, as counts.
struct SavedGameHeader {
  std::uint64_t version = 0;
  std::uint64_t played = 0;
  std::uint64_t modified = 0;
  std::uint64_t size = 0;
};

// Reads a header exactly as WriteSavedGameFile writes one with a plain description; false
// for anything else, which the full parser then judges.
bool ReadPlainHeader(std::string_view line, SavedGameHeader& h, std::string& description) {
  auto literal = [&](std::string_view text) {
    if (line.substr(0, text.size()) != text) return false;
    line.remove_prefix(text.size());
    return true;
  };
  auto count = [&](std::uint64_t& value) {
    std::size_t n = 0;
    while (n < line.size() && line[n] >= '0' && line[n] <= '9') ++n;
    if (n == 0 || (n > 1 && line[0] == '0')) return false;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + n, value);
    if (ec != std::errc() || end != line.data() + n) return false;
    line.remove_prefix(n);
    return true;
  };
  if (!literal("{\"description\":\"")) return false;
  const auto quote = line.find('"');
  if (quote == std::string_view::npos || !IsPlainText(line.substr(0, quote))) return false;
  const std::string_view text = line.substr(0, quote);
  line.remove_prefix(quote + 1);
  if (!literal(",\"modified_ms\":") || !count(h.modified) || !literal(",\"played_time_ms\":") ||
      !count(h.played) || !literal(",\"size\":") || !count(h.size) || !literal(",\"version\":") ||
      !count(h.version) || line != "}") {
    return false;
  }
  description.assign(text);
  return true;
}

bool ParseHeader(std::string_view line, SavedGameHeader& h, std::string& description) {
  if (ReadPlainHeader(line, h, description)) return true;
  const auto header = nlohmann::json::parse(line.begin(), line.end(), nullptr,
                                            /*allow_exceptions=*/false);
  if (header.is_discarded() || !header.is_object()) return false;
  const auto* version = Json::Find(header, "version");
  const auto* played = Json::Find(header, "played_time_ms");
  const auto* text = Json::Find(header, "description");
  const auto* modified = Json::Find(header, "modified_ms");
  const auto* size = Json::Find(header, "size");
  if (!IsCount(version) || !IsCount(played) || !IsCount(modified) || !IsCount(size) ||
      text == nullptr || !text->is_string()) {
    return false;
  }
  h.version = version->get<std::uint64_t>();
  h.played = played->get<std::uint64_t>();
  h.modified = modified->get<std::uint64_t>();
  h.size = size->get<std::uint64_t>();
  description = text->get<std::string>();
  return true;
}

bool ParseSavedGameFile(const std::string& bytes, SavedGameMetadata& game,
                        std::vector<std::uint8_t>& data) {
  const auto newline = bytes.find('\n');
  if (newline == std::string::npos || newline > kMaxHeaderBytes) return false;
  SavedGameHeader h;
  if (!ParseHeader(std::string_view(bytes).substr(0, newline), h, game.description)) return false;
  const std::size_t rest = bytes.size() - newline - 1;
  if (h.version == 0 || h.size != rest || rest > GamesService::kMaxSavedGameBytes ||
      h.played > static_cast<std::uint64_t>(INT64_MAX) ||
      h.modified > static_cast<std::uint64_t>(INT64_MAX)) {
    return false;
  }
  game.version = h.version;
  game.playedTime = std::chrono::milliseconds(static_cast<std::int64_t>(h.played));
  game.lastModifiedMs = static_cast<std::int64_t>(h.modified);
  // Room for the largest save at once, so that a save that grows makes none.
  if (data.capacity() < rest) data.reserve(GamesService::kMaxSavedGameBytes);
  data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(newline) + 1, bytes.end());
  return true;
}

// The folder, made if it isn't there: at once when its parent is (the cloud folder is, once
// locked), else with its parents. A failure shows in the write that follows.
void MakeFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
}

// "<folder>/<name>" into `out` (a kept string), as the path's operator/ joins them.
void JoinInto(std::string& out, const std::string& folder, std::string_view name) {
  out.assign(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out.append(name);
}

SavedGameMetadata Named(const std::string& name) {
  SavedGameMetadata game;
  game.name = name;
  return game;
}

bool IsAchievementEntry(const nlohmann::json& e) {
  if (!e.is_object()) return false;
  const auto p = e.find("progress");
  const auto u = e.find("unlocked");
  return p != e.end() && p->is_number() && std::isfinite(p->get<double>()) &&
         p->get<double>() >= 0.0 && p->get<double>() <= 100.0 && u != e.end() && u->is_boolean();
}

bool IsScoreEntry(const nlohmann::json& e) { return e.is_number_integer(); }

// A few ids kept in slots whose strings keep their room: emptied and filled again (as the
// achievements known unlocked are after every write of their file) it allocates nothing.
class IdList {
 public:
  explicit IdList(std::size_t room) : slots_(room) {
    for (std::string& s : slots_) s.reserve(kSubjectReserve);
  }
  bool Contains(std::string_view id) const {
    return std::find(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(count_), id) !=
           slots_.begin() + static_cast<std::ptrdiff_t>(count_);
  }
  void Add(std::string_view id) {
    if (Contains(id)) return;
    if (count_ == slots_.size()) slots_.emplace_back();
    slots_[count_++].assign(id);
  }
  void Clear() { count_ = 0; }

 private:
  std::vector<std::string> slots_;
  std::size_t count_ = 0;
};

}  // namespace

struct LocalGamesService::State {
  mutable std::mutex mutex;
  GamesServiceSettings settings;
  std::filesystem::path folder;
  bool activated = false;
  bool signedIn = false;
  // settings.usable && signedIn, kept as they change (under the mutex): asked every frame.
  std::atomic<bool> authenticated{false};
  std::size_t signInTurn = 0;
  std::size_t openTurn = 0;
  std::size_t readTurn = 0;
  std::size_t commitTurn = 0;
  // The record as a ring whose slots are made once, so recording reuses their strings.
  std::vector<GamesEvent> eventSlots;
  std::size_t eventFirst = 0;
  std::size_t eventCount = 0;
  // Every folder used and every achievement reported while known unlocked, kept for good
  // (a handful): a repeated report names them by index and copies nothing.
  struct FolderFiles {
    std::filesystem::path folder;
    std::filesystem::path achievements;
    std::filesystem::path leaderboards;
    std::string lock;        // the folder's lock file
    std::string savedGames;  // <folder>/saved_games
  };
  std::deque<FolderFiles> folders;
  std::uint32_t folderIndex = 0;
  std::deque<std::string> repeatedIds;
  std::function<void(const std::string&)> screenHandler;
  std::shared_ptr<const Listener> listener;
  // The service's worker while the service lives (what the main thread tells may ask it for
  // more work), under its own mutex.
  std::mutex workerMutex;
  CallbackWorker* worker = nullptr;
  // Main thread: an unlock reported again, found changed in its file, reported as any other.
  void ReportAgain(const std::weak_ptr<State>& weak, std::uint32_t where, std::string_view id,
                   double wait);
  // Achievements seen unlocked in the achievements file as it was when last read or
  // written (its stamp): unlocks never go back, so while the file is unchanged reporting one
  // of these again needs neither the lock nor a read.
  IdList knownUnlocked{GamesServiceSettings::kAchievementNames.size()};
  std::optional<FileStamp> knownStamp;
  // The achievements file's stamp as the main thread last looked at it, and at which drain
  // of results: the reports told together (a happy customer's six) share one look. Any
  // change of knownStamp forgets it.
  struct DrainLook {
    bool valid = false;
    std::uint64_t drain = 0;
    std::uint32_t where = 0;
    std::optional<FileStamp> stamp;
  } drainLook;

  State() {
    eventSlots.resize(kMaxEvents);
    for (GamesEvent& e : eventSlots) e.subject.reserve(kSubjectReserve);
    mainTold.subject.reserve(kSubjectReserve);
    tableBytes.reserve(kTableReadReserve);
    openRoom.reserve(kRoomSlots);
    for (std::size_t i = 0; i < kOpenRoom; ++i) {
      auto& room = openRoom.emplace_back(std::make_shared<std::vector<std::uint8_t>>());
      room->reserve(GamesService::kMaxSavedGameBytes);
    }
    commitRoom.reserve(kRoomSlots);
    for (std::size_t i = 0; i < kCommitRoom; ++i) {
      commitRoom.emplace_back().reserve(GamesService::kMaxSavedGameBytes);
    }
    // Records for the requests of steady play (a save's open and commit, a few reports at
    // once), made before the first; more are made if ever needed.
    freeRequests.reserve(kRequestRoom);
    for (std::size_t i = 0; i < kRequestRoom; ++i) {
      Request& r = requests.emplace_back();
      r.subject.reserve(kSubjectReserve);
      freeRequests.push_back(&r);
    }
  }

  // Under the mutex.
  void UseFolder(std::filesystem::path f) {
    const auto at = std::find_if(folders.begin(), folders.end(),
                                 [&](const FolderFiles& k) { return k.folder == f; });
    folderIndex = static_cast<std::uint32_t>(at - folders.begin());
    if (at == folders.end()) {
      FolderFiles& made = folders.emplace_back();
      made.folder = f;
      made.achievements = f / kAchievementsFile;
      made.leaderboards = f / kLeaderboardsFile;
      made.lock = FolderLock::LockFileOf(f);
      made.savedGames = (f / kSavedGamesFolder).native();
    }
    folder = std::move(f);
  }
  std::uint32_t RepeatedId(std::string_view id) {
    const auto at = std::find(repeatedIds.begin(), repeatedIds.end(), id);
    if (at == repeatedIds.end()) repeatedIds.emplace_back(id);
    return static_cast<std::uint32_t>(at - repeatedIds.begin());
  }
  // Under the mutex, when settings come: the achievements' ids kept at once, so that the
  // first unlock reported again in play makes nothing.
  void KeepAchievementIds() {
    if (!settings.usable) return;
    for (const auto& [name, id] : settings.ids) {
      if (settings.IsAchievement(id)) RepeatedId(id);
    }
  }
  // The folder kept at `where` (it stays where it is: the list only grows).
  const FolderFiles& FilesAt(std::uint32_t where) {
    std::lock_guard lock(mutex);
    return folders[where];
  }
  void ClearRecord() { eventFirst = eventCount = 0; }
  // Under the mutex, after settings or signedIn changed.
  void NoteSignIn() { authenticated.store(settings.usable && signedIn, std::memory_order_release); }
  std::vector<GamesEvent> Recorded() const {
    std::vector<GamesEvent> out;
    out.reserve(eventCount);
    for (std::size_t i = 0; i < eventCount; ++i) {
      out.push_back(eventSlots[(eventFirst + i) % kMaxEvents]);
    }
    return out;
  }

  // Not under the mutex: keeps the event (the oldest half goes once the list is full) and
  // tells the listener, on the calling thread.
  void Record(GamesEventKind kind, std::string_view subject,
              SavedGameStatus status = SavedGameStatus::Success) {
    std::shared_ptr<const Listener> tell;
    // The listener is told of a copy, made in one kept per thread (its string reused); a
    // listener that records again gets a fresh one.
    // The main thread's copy is the state's, made with it.
    static thread_local GamesEvent reused{};
    static thread_local bool telling = false;
    GamesEvent fresh{};
    GamesEvent& told = telling                                           ? fresh
                       : MainThreadDispatcher::Instance().IsMainThread() ? mainTold
                                                                         : reused;
    {
      std::lock_guard lock(mutex);
      if (eventCount >= kMaxEvents) {
        eventFirst = (eventFirst + kMaxEvents / 2) % kMaxEvents;
        eventCount -= kMaxEvents / 2;
      }
      GamesEvent& slot = eventSlots[(eventFirst + eventCount++) % kMaxEvents];
      slot.kind = kind;
      slot.subject.assign(subject);
      slot.status = status;
      tell = listener;
      if (tell && *tell) told = slot;
    }
    if (tell && *tell) {
      const bool outer = !telling;
      telling = true;
      (*tell)(told);
      if (outer) telling = false;
    }
  }

  // Where a report made while `folder` was the folder lands: the file work, then what it
  // told (TellReport records it; the outcome is for its callback).
  struct ReportOutcome {
    bool accepted = false;
    bool unlockedNow = false;
  };
  // Main thread, at a drain: the stamp of the achievements file of the folder at `where`,
  // looked at once in this drain.
  std::optional<FileStamp> StampThisDrain(std::uint32_t where, const std::filesystem::path& file) {
    const std::uint64_t drain = MainThreadDispatcher::Instance().drainCount();
    {
      std::lock_guard lock(mutex);
      if (drainLook.valid && drainLook.drain == drain && drainLook.where == where) {
        return drainLook.stamp;
      }
    }
    auto stamp = StampOf(file);
    std::lock_guard lock(mutex);
    drainLook = {true, drain, where, stamp};
    return stamp;
  }

  static constexpr std::uint32_t kNoFolder = static_cast<std::uint32_t>(-1);

  // Whether the achievements file of `files` is as it was when its unlocks were last seen:
  // they still are, nothing to read or write. What was known is forgotten when it isn't.
  // `stamp` is the file's as just looked at.
  bool StillAsSeen(const FolderFiles& files, const std::optional<FileStamp>& stamp) {
    std::lock_guard lock(mutex);
    const bool same = stamp && knownStamp == stamp && folder == files.folder;
    if (!same) {
      knownUnlocked.Clear();
      knownStamp.reset();
      drainLook.valid = false;
    }
    return same;
  }
  // Main thread, at a drain: the check of an unlock reported again, made when it was known
  // unlocked, with one look at the file shared by the drain's reports. While a report of
  // this service's own is on its way the file may be in the middle of its rewrite, which
  // never takes an unlock back: known unlocks hold then without a look, so that whether the
  // look fell before or after the rename changes nothing.
  bool StillUnlocked(std::uint32_t where, const FolderFiles& files) {
    {
      std::lock_guard lock(mutex);
      if (reportsOnTheirWay > 0 && folder == files.folder) return true;
    }
    return StillAsSeen(files, StampThisDrain(where, files.achievements));
  }
  // Achievement reports queued whose file work has not ended (a count kept under the mutex:
  // raised where they are made, lowered by the work once what it learnt is kept).
  std::size_t reportsOnTheirWay = 0;

  ReportOutcome ReportWork(bool allowed, bool known, const FolderFiles& files, std::string_view id,
                           double progress, double wait) {
    const std::filesystem::path& folder = files.folder;
    const std::filesystem::path& file = files.achievements;
    // Unchanged since it was seen unlocked: it still is, nothing to read or write.
    bool accepted = known && StillAsSeen(files, StampOf(file));
    bool unlockedNow = false;
    bool unlockedThere = false;
    std::optional<FileStamp> stampAfter;
    if (allowed && !accepted) {
      const auto status = UnderLock(files, wait, [&] {
        return WithTable(file, "achievements", IsAchievementEntry, [&](KeptTable& table) {
          double before = 0.0;
          bool wasUnlocked = false;
          const bool there = table.Progress(id, before, wasUnlocked);
          const double after = std::max(before, std::min(progress, 100.0));
          const bool unlocked = wasUnlocked || progress >= 100.0;
          unlockedThere = unlocked;
          if (there && after == before && unlocked == wasUnlocked) {
            stampAfter = StampOf(file);
            return TableUse::Unchanged;  // nothing new: nothing written
          }
          table.SetProgress(id, after, unlocked);
          if (table.WriteTo(file) == TableUse::Failed) return TableUse::Failed;
          stampAfter = StampOf(file);
          unlockedNow = unlocked && !wasUnlocked;
          return TableUse::Written;
        });
      });
      accepted = status == SavedGameStatus::Success;
      std::lock_guard lock(mutex);
      if (accepted && stampAfter && this->folder == folder) {
        // A file changed since the last look makes what was known of it stale.
        if (knownStamp != stampAfter) knownUnlocked.Clear();
        knownStamp = stampAfter;
        drainLook.valid = false;
        if (unlockedThere) knownUnlocked.Add(id);
      }
    }
    return {accepted, unlockedNow};
  }
  void TellReport(const ReportOutcome& outcome, std::string_view id) {
    Record(outcome.accepted ? GamesEventKind::AchievementReported : GamesEventKind::ReportRefused,
           id);
    if (outcome.unlockedNow) Record(GamesEventKind::AchievementUnlocked, id);
  }

  // One request on its way: what it asks, what its file work found and its callback, in a
  // record kept from one request to the next (its strings and buffers keep their room), so
  // that the requests of steady play allocate nothing. Taken where the request is made and
  // given back when its result is told; one whose result is dropped stays taken.
  struct Request {
    std::string subject;  // the achievement or leaderboard id, or the saved game's name
    SavedGameStatus status = SavedGameStatus::Success;
    bool allowed = false;
    bool known = false;
    bool accepted = false;
    bool settled = false;
    bool conflict = false;
    std::uint32_t where = 0;  // the folder, by its place in the list
    double wait = 0.0;        // for the folder's lock
    double progress = 0.0;
    std::int64_t score = 0;
    std::uint64_t base = 0;    // the version a commit's game was opened at
    SavedGameMetadata game;    // open: the stored game; commit: the one coming in
    SavedGameMetadata result;  // commit: the game as stored after it
    std::shared_ptr<std::vector<std::uint8_t>> data;  // open: the bytes, handed out with the game
    std::vector<std::uint8_t> bytes;                  // commit: the bytes to write
    std::shared_ptr<const std::vector<std::uint8_t>> read;  // read: the opened bytes
    std::vector<std::string> setAside;
    ReportOutcome outcome;
    ReportCallback onReport;  // a report's, or a sign-in's
    OpenCallback onOpened;
    ReadCallback onRead;
    CommitCallback onCommitted;
  };
  std::deque<Request> requests;  // every record made; they never move
  std::vector<Request*> freeRequests;

  // Main thread: a buffer for an open's bytes that nobody holds any more (the bytes handed
  // out with a game are let go on the thread its result is told on, this one).
  std::shared_ptr<std::vector<std::uint8_t>> TakeOpenRoom() {
    std::lock_guard lock(mutex);
    for (const auto& room : openRoom) {
      if (room.use_count() == 1) return room;
    }
    auto made = std::make_shared<std::vector<std::uint8_t>>();
    if (openRoom.size() < openRoom.capacity()) openRoom.push_back(made);
    return made;
  }
  // Room for a commit's bytes in `bytes`, from the buffers kept when it has too little.
  void TakeCommitRoom(std::vector<std::uint8_t>& bytes, std::size_t size) {
    if (bytes.capacity() >= size) return;
    {
      std::lock_guard lock(mutex);
      if (!commitRoom.empty()) {
        bytes.swap(commitRoom.back());
        commitRoom.pop_back();
      }
    }
    // Room for the largest save at once: a save that grows makes none.
    if (bytes.capacity() < size) bytes.reserve(std::max(size, GamesService::kMaxSavedGameBytes));
  }

  Request& TakeRequest() {
    std::lock_guard lock(mutex);
    if (freeRequests.empty()) {
      Request& made = requests.emplace_back();
      made.subject.reserve(kSubjectReserve);
      // Room for every record to come back without the list growing then.
      freeRequests.reserve(requests.size());
      return made;
    }
    Request* r = freeRequests.back();
    freeRequests.pop_back();
    return *r;
  }
  void GiveBack(Request& r) {
    r.onReport = nullptr;
    r.onOpened = nullptr;
    r.onRead = nullptr;
    r.onCommitted = nullptr;
    r.data.reset();
    r.read.reset();
    r.setAside.clear();
    std::lock_guard lock(mutex);
    if (r.bytes.capacity() >= GamesService::kMaxSavedGameBytes &&
        commitRoom.size() < commitRoom.capacity()) {
      r.bytes.clear();
      commitRoom.push_back(std::move(r.bytes));
      r.bytes = {};
    }
    freeRequests.push_back(&r);
  }
  // The buffers made with the service (and any made since, up to the slots).
  std::vector<std::shared_ptr<std::vector<std::uint8_t>>> openRoom;  // in use while shared
  std::vector<std::vector<std::uint8_t>> commitRoom;                 // free ones
  GamesEvent mainTold;  // the copy of an event the listener is told of on the main thread

  // What the saved-game file work keeps from one request to the next (on the worker): the
  // paths of the latest few games (the game saves more than one, in turn), and room for the
  // bytes, so that saving the same games again allocates nothing, nor does the first save.
  struct GameFiles {
    struct Paths {
      std::uint32_t where = kNoFolder;  // the folder, by its place in the list
      std::string name;
      std::string file;        // <folder>/saved_games/<name>.save
      std::uint64_t used = 0;  // when last asked for
    };
    static constexpr std::size_t kGames = 4;
    Paths paths[kGames];
    std::uint64_t asks = 0;
    const std::string* savedGames = nullptr;  // <folder>/saved_games of the latest For
    std::string bytes;                        // a file read, or about to be written
    std::vector<std::uint8_t> stored;         // the stored data, when only its header is wanted

    GameFiles() {
      for (Paths& p : paths) {
        p.name.reserve(kSubjectReserve);
        p.file.reserve(kPathReserve);
      }
      bytes.reserve(kMaxHeaderBytes + GamesService::kMaxSavedGameBytes + 1);
      stored.reserve(GamesService::kMaxSavedGameBytes);
    }

    const std::string& For(std::uint32_t where, const FolderFiles& folder, const std::string& n) {
      Paths* pick = &paths[0];
      for (Paths& p : paths) {
        if (!p.file.empty() && where == p.where && n == p.name) {
          pick = &p;
          break;
        }
        if (p.used < pick->used) pick = &p;  // else the one asked for longest ago
      }
      if (pick->file.empty() || where != pick->where || n != pick->name) {
        pick->where = where;
        pick->name.assign(n);
        JoinInto(pick->file, folder.savedGames, n);
        pick->file.append(".save");
      }
      pick->used = ++asks;
      savedGames = &folder.savedGames;
      return pick->file;
    }
  };
  GameFiles gameFiles;  // the worker's (a forked copy's main thread's: it has no worker)

  // What a table's user did with it.
  enum class TableUse { Unchanged, Written, Failed };

  // One entry of a table in the form this service writes it: an achievement's progress (a
  // floating-point number) and unlock, or a leaderboard's best score.
  struct TableEntry {
    std::string id;
    double progress = 0.0;
    bool unlocked = false;
    std::int64_t best = 0;
  };

  // The achievements and leaderboards tables as last read or written, with the bytes they
  // were read from or written as: a file read again with the same bytes is not parsed again,
  // so that a report that changes nothing builds no tree. The bytes are compared, not the
  // file's identity, which another copy's rename can give back on some file systems. Used
  // under the folder's lock (and this mutex: two folders may be worked on at once).
  // The table {"<key>": {id: entry}} is kept as entries in room that stays, and its text
  // written from them as the library's compact dump writes it, while the file holds nothing
  // else; a file that does (another copy's keys, an integer progress, an id to escape) is
  // kept as the library's tree, so that what it holds survives the next write as it did.
  struct KeptTable {
    KeptTable(const char* k, bool a) : key(k), achievements(a) {
      entries.resize(GamesServiceSettings::kAchievementNames.size() + 1);
      for (TableEntry& e : entries) e.id.reserve(kSubjectReserve);
      file.reserve(kPathReserve);
      bytes.reserve(kTableTextReserve);
      text.reserve(kTableTextReserve);
    }

    const char* key;
    bool achievements;
    bool valid = false;
    bool missing = false;  // the table was made empty for a file not there
    std::string file;
    std::string bytes;
    std::string text;                 // the bytes to write
    bool plain = true;                // the entries hold the table; else `doc` does
    std::vector<TableEntry> entries;  // the first `count`, by id in the library's key order
    std::size_t count = 0;
    nlohmann::json doc;

    void MakeEmpty() {
      plain = true;
      count = 0;
      doc = nullptr;
    }
    // A parsed table whose entries all passed the check.
    void Take(nlohmann::json&& parsed) {
      if (TakeEntries(parsed)) {
        plain = true;
        doc = nullptr;
      } else {
        plain = false;
        count = 0;
        doc = std::move(parsed);
      }
    }

    // An achievement's entry; false when the table has none.
    bool Progress(std::string_view id, double& progress, bool& unlocked) const {
      if (plain) {
        const TableEntry* e = Find(id);
        if (e == nullptr) return false;
        progress = e->progress;
        unlocked = e->unlocked;
        return true;
      }
      const nlohmann::json& table = *doc.find(key);
      const auto at = table.find(id);
      if (at == table.end()) return false;
      progress = at->find("progress")->get<double>();
      unlocked = at->find("unlocked")->get<bool>();
      return true;
    }
    void SetProgress(std::string_view id, double progress, bool unlocked) {
      if (plain && IsPlainText(id)) {
        TableEntry& e = Place(id);
        e.progress = progress;
        e.unlocked = unlocked;
        return;
      }
      ToTree();
      // Looked up in place: the library's [] makes a node even for a key it has.
      nlohmann::json& table = *doc.find(key);
      const auto at = table.find(id);
      if (at != table.end() && at->size() == 2) {
        *at->find("progress") = progress;
        *at->find("unlocked") = unlocked;
      } else {
        (at != table.end() ? *at : table[std::string(id)]) = {{"progress", progress},
                                                              {"unlocked", unlocked}};
      }
    }
    // A leaderboard's best score; false when the table has none.
    bool Best(std::string_view id, std::int64_t& best) const {
      if (plain) {
        const TableEntry* e = Find(id);
        if (e == nullptr) return false;
        best = e->best;
        return true;
      }
      const nlohmann::json& table = *doc.find(key);
      const auto at = table.find(id);
      if (at == table.end() || !at->is_number_integer()) return false;
      best = at->get<std::int64_t>();
      return true;
    }
    void SetBest(std::string_view id, std::int64_t best) {
      if (plain && IsPlainText(id)) {
        Place(id).best = best;
        return;
      }
      ToTree();
      nlohmann::json& table = *doc.find(key);
      const auto at = table.find(id);
      (at != table.end() ? *at : table[std::string(id)]) = best;
    }

    // Writes the table's text to `file`.
    TableUse WriteTo(const std::filesystem::path& f) {
      WriteText();
      return BoundedFile::WriteAtomically(f, text) ? TableUse::Written : TableUse::Failed;
    }
    // The table's text into `text`: what Dump makes of it.
    void WriteText() {
      if (!plain) {
        text = Dump(doc);
        return;
      }
      text.clear();
      text.append("{\"").append(key).append("\":{");
      for (std::size_t i = 0; i < count; ++i) {
        const TableEntry& e = entries[i];
        if (i > 0) text += ',';
        text.append("\"").append(e.id).append("\":");
        if (achievements) {
          text.append("{\"progress\":");
          Json::AppendNumber(text, e.progress);
          text.append(e.unlocked ? ",\"unlocked\":true}" : ",\"unlocked\":false}");
        } else {
          AppendInt(text, e.best);
        }
      }
      text.append("}}");
    }

   private:
    // Entries of the form written here only: a plain id, a floating-point progress and an
    // unlock, a best score that fits.
    bool TakeEntries(const nlohmann::json& parsed) {
      count = 0;
      if (parsed.size() != 1) return false;
      const nlohmann::json& table = *parsed.find(key);
      for (auto it = table.begin(); it != table.end(); ++it) {
        if (!IsPlainText(it.key())) return false;
        const nlohmann::json& v = it.value();
        if (count == entries.size()) entries.emplace_back();
        TableEntry& e = entries[count];
        if (achievements) {
          if (v.size() != 2 || !v.find("progress")->is_number_float()) return false;
          e.progress = v.find("progress")->get<double>();
          e.unlocked = v.find("unlocked")->get<bool>();
        } else {
          if (v.is_number_unsigned() &&
              v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            return false;
          }
          e.best = v.get<std::int64_t>();
        }
        e.id.assign(it.key());
        ++count;
      }
      return true;
    }
    std::size_t Lower(std::string_view id) const {
      const auto end = entries.begin() + static_cast<std::ptrdiff_t>(count);
      return static_cast<std::size_t>(std::lower_bound(entries.begin(), end, id,
                                                       [](const TableEntry& e, std::string_view v) {
                                                         return std::string_view(e.id) < v;
                                                       }) -
                                      entries.begin());
    }
    const TableEntry* Find(std::string_view id) const {
      const std::size_t at = Lower(id);
      return at < count && entries[at].id == id ? &entries[at] : nullptr;
    }
    // The entry of `id`, made in its place when new.
    TableEntry& Place(std::string_view id) {
      const std::size_t at = Lower(id);
      if (at < count && entries[at].id == id) return entries[at];
      if (count == entries.size()) entries.emplace_back();
      entries[count].id.assign(id);
      const auto first = entries.begin() + static_cast<std::ptrdiff_t>(at);
      const auto last = entries.begin() + static_cast<std::ptrdiff_t>(count);
      std::rotate(first, last, last + 1);
      ++count;
      return entries[at];
    }
    // The entries as the library's tree, for an entry they can't hold.
    void ToTree() {
      if (!plain) return;
      doc = {{key, nlohmann::json::object()}};
      nlohmann::json& table = *doc.find(key);
      for (std::size_t i = 0; i < count; ++i) {
        const TableEntry& e = entries[i];
        if (achievements) {
          table[e.id] = {{"progress", e.progress}, {"unlocked", e.unlocked}};
        } else {
          table[e.id] = e.best;
        }
      }
      plain = false;
      count = 0;
    }
  };
  std::mutex tablesMutex;
  KeptTable keptTables[2] = {{"achievements", true}, {"best", false}};
  std::string tableBytes;  // a file read, under tablesMutex

  // Under the folder's lock: `use(table)` gets the table {"<key>": {id: entry}} with every
  // entry passing `valid`, empty when the file is absent or damaged (set aside), and says
  // what it did: a table it changed was written (Written, its `text` holding the bytes) or
  // not (Failed); Unchanged leaves the table as it was. InternalError when the file can't
  // be read (use is not called) or the write failed.
  template <class Use>
  SavedGameStatus WithTable(const std::filesystem::path& file, const char* key,
                            bool (*valid)(const nlohmann::json&), Use use) {
    std::lock_guard lock(tablesMutex);
    KeptTable& kept = keptTables[std::string_view(key) == "achievements" ? 0 : 1];
    const bool sameFile = kept.valid && kept.file == file.native();
    auto startEmpty = [&] {
      kept.MakeEmpty();
      kept.missing = true;
      kept.bytes.clear();
    };
    switch (BoundedFile::Read(file, kMaxTableBytes, tableBytes)) {
      case BoundedFile::Outcome::Missing:
        if (!(sameFile && kept.missing)) startEmpty();
        break;
      case BoundedFile::Outcome::Unreadable:
        engine::Log::Error("Can't read " + file.string());
        return SavedGameStatus::InternalError;
      case BoundedFile::Outcome::Damaged:
        kept.valid = false;
        if (!SetAside(file, key)) return SavedGameStatus::InternalError;
        startEmpty();
        break;
      case BoundedFile::Outcome::Read:
        if (!(sameFile && !kept.missing && kept.bytes == tableBytes)) {
          kept.valid = false;
          nlohmann::json doc;
          if (!Json::NestsDeeperThan(tableBytes, Json::kMaxDepth)) {
            doc = nlohmann::json::parse(tableBytes, nullptr, /*allow_exceptions=*/false);
          }
          const bool ok = !doc.is_null() && !doc.is_discarded() && doc.is_object() &&
                          doc.contains(key) && doc[key].is_object() &&
                          std::all_of(doc[key].begin(), doc[key].end(), valid);
          if (ok) {
            kept.Take(std::move(doc));
            kept.missing = false;
            kept.bytes.assign(tableBytes);
          } else {
            if (!SetAside(file, key)) return SavedGameStatus::InternalError;
            startEmpty();
          }
        }
        break;
    }
    if (kept.file != file.native()) kept.file.assign(file.native());
    kept.valid = true;
    const TableUse how = use(kept);
    if (how == TableUse::Written) {
      kept.bytes.swap(kept.text);
      kept.missing = false;
    } else if (how == TableUse::Failed) {
      kept.valid = false;  // the table may be ahead of the file
    }
    return how == TableUse::Failed ? SavedGameStatus::InternalError : SavedGameStatus::Success;
  }

  // File work runs on the worker, while what it tells is recorded where its result is
  // delivered: the files it set aside are kept here meanwhile and recorded first.
  static thread_local std::vector<std::string>* setAsideLater;
  struct SetAsideLater {
    explicit SetAsideLater(std::vector<std::string>& names) { setAsideLater = &names; }
    ~SetAsideLater() { setAsideLater = nullptr; }
    SetAsideLater(const SetAsideLater&) = delete;
    SetAsideLater& operator=(const SetAsideLater&) = delete;
  };
  void TellSetAside(const std::vector<std::string>& names) {
    for (const std::string& name : names) Record(GamesEventKind::DamagedFileSetAside, name);
  }

  // Under the mutex: the script's next entry; the last one repeats.
  template <class T>
  static T Next(const std::vector<T>& script, std::size_t& turn, T fallback) {
    if (script.empty()) return fallback;
    return script[std::min(turn++, script.size() - 1)];
  }

  // A damaged file keeps its bytes under another name and then counts as absent. False when
  // it can't be moved: then it must not be written over either.
  bool SetAside(const std::filesystem::path& file, const char* what) {
    const auto aside = BoundedFile::SetAside(file, "damaged");
    engine::Log::Warning("Cloud " + std::string(what) + " " + file.string() + " is damaged" +
                         (aside.empty() ? std::string("; it can't be set aside, so it stays")
                                        : "; set aside as " + aside.filename().string()));
    if (aside.empty()) return false;
    if (setAsideLater != nullptr) {
      setAsideLater->push_back(file.filename().string());
    } else {
      Record(GamesEventKind::DamagedFileSetAside, file.filename().string());
    }
    return true;
  }

  // Under the folder's lock: the stored game, version 0 when there is none; nullopt when
  // the file can't be read.
  // `bytes` is room for the file's bytes.
  std::optional<SavedGameMetadata> LoadGame(const std::string& file, const std::string& name,
                                            std::vector<std::uint8_t>& data, std::string& bytes) {
    SavedGameMetadata game;
    game.name = name;
    data.clear();
    switch (BoundedFile::Read(file, kMaxHeaderBytes + GamesService::kMaxSavedGameBytes, bytes)) {
      case BoundedFile::Outcome::Missing:
        return game;
      case BoundedFile::Outcome::Unreadable:
        engine::Log::Error("Can't read the cloud saved game " + file);
        return std::nullopt;
      case BoundedFile::Outcome::Damaged:
        if (!SetAside(std::filesystem::path(file), "saved game")) return std::nullopt;
        return game;
      case BoundedFile::Outcome::Read:
        break;
    }
    if (!ParseSavedGameFile(bytes, game, data)) {
      data.clear();
      if (!SetAside(std::filesystem::path(file), "saved game")) return std::nullopt;
      return Named(name);
    }
    return game;
  }

  // Runs `work` under the folder's lock; the lock's failure as a status.
  template <class Work>
  static SavedGameStatus UnderLock(const std::filesystem::path& folder, double wait, Work work) {
    FolderLock lock(folder, wait);
    return Locked(lock, work);
  }
  // The same for a folder in the list, its lock file's name kept there.
  template <class Work>
  static SavedGameStatus UnderLock(const FolderFiles& folder, double wait, Work work) {
    FolderLock lock(folder.folder, folder.lock, wait);
    return Locked(lock, work);
  }
  template <class Work>
  static SavedGameStatus Locked(const FolderLock& lock, Work& work) {
    if (!lock.held()) {
      return lock.timedOut() ? SavedGameStatus::Timeout : SavedGameStatus::InternalError;
    }
    return work();
  }
};

thread_local std::vector<std::string>* LocalGamesService::State::setAsideLater = nullptr;

namespace {

struct SharedSlot {
  std::optional<std::filesystem::path> cloudFolder;  // set by UseCloudFolder
  std::uint64_t cloudChanges = 0;                    // of cloudFolder
  std::optional<std::filesystem::path> followed;     // the folder the service was set from
  bool followedCloud = false;                        // ... and whether it was the cloud folder
  std::uint64_t followedChanges = 0;  // cloudChanges or DataFolder::Changes() when followed
};

SharedSlot& Slot() {
  static SharedSlot slot;
  return slot;
}

}  // namespace

std::filesystem::path LocalGamesService::DefaultFolder() {
  const auto data = DataFolder::Current();
  return data.empty() ? std::filesystem::path() : data / "cloud";
}

void LocalGamesService::UseCloudFolder(std::filesystem::path folder) {
  if (folder.empty()) {
    Slot().cloudFolder.reset();
  } else {
    Slot().cloudFolder = std::move(folder);
  }
  ++Slot().cloudChanges;
}

namespace {
std::atomic<LocalGamesService*> g_shared{nullptr};
}  // namespace

LocalGamesService& LocalGamesService::Shared() {
  static LocalGamesService* service = [] {
    auto settings =
        GamesServiceSettings::FromFile(DataFolder::Content() / "settings" / "games_service.json");
    auto* made = new LocalGamesService(std::move(settings), {});  // lives to the end
    g_shared.store(made);
    return made;
  }();
  // Follows the data folder unless a cloud folder was given; asked every frame, so it
  // neither copies nor compares a path while neither has been set again (only this sets the
  // shared service's folder). The default data folder hangs on the environment: that one is
  // compared.
  SharedSlot& slot = Slot();
  const bool stale =
      slot.cloudFolder
          ? !slot.followedCloud || !slot.followed || slot.followedChanges != slot.cloudChanges
          : slot.followedCloud || !slot.followed ||
                ((slot.followedChanges != DataFolder::Changes() || !DataFolder::IsOverridden()) &&
                 !DataFolder::IsCurrent(*slot.followed));
  if (stale) {
    auto folder = slot.cloudFolder ? *slot.cloudFolder : DefaultFolder();
    if (service->folder() != folder) service->SetFolder(std::move(folder));
    slot.followedCloud = slot.cloudFolder.has_value();
    slot.followed = slot.cloudFolder ? *slot.cloudFolder : DataFolder::Current();
    slot.followedChanges = slot.cloudFolder ? slot.cloudChanges : DataFolder::Changes();
  } else if (!slot.cloudFolder) {
    slot.followedChanges = DataFolder::Changes();  // set again to the same folder
  }
  return *service;
}

LocalGamesService::LocalGamesService(GamesServiceSettings settings, std::filesystem::path folder)
    : state_(std::make_shared<State>()) {
  std::lock_guard lock(state_->mutex);
  state_->settings = std::move(settings);
  state_->KeepAchievementIds();
  state_->UseFolder(std::move(folder));
  state_->NoteSignIn();
  state_->worker = &worker_;
}

LocalGamesService::~LocalGamesService() {
  std::lock_guard lock(state_->workerMutex);
  state_->worker = nullptr;  // what is told after this can't ask the worker for more
}

void LocalGamesService::SetSettings(GamesServiceSettings settings) {
  std::lock_guard lock(state_->mutex);
  state_->settings = std::move(settings);
  state_->KeepAchievementIds();
  state_->signInTurn = state_->openTurn = state_->readTurn = state_->commitTurn = 0;
  state_->NoteSignIn();
}

GamesServiceSettings LocalGamesService::settings() const {
  std::lock_guard lock(state_->mutex);
  return state_->settings;
}

void LocalGamesService::NameOf(std::string_view id, std::string& name) const {
  std::lock_guard lock(state_->mutex);
  name.clear();
  for (const auto& [n, i] : state_->settings.ids) {
    if (i == id) {
      name.assign(n);
      return;
    }
  }
}

void LocalGamesService::SetFolder(std::filesystem::path folder) {
  std::lock_guard lock(state_->mutex);
  if (state_->folder != folder) {
    state_->knownUnlocked.Clear();
    state_->knownStamp.reset();
    state_->drainLook.valid = false;
  }
  state_->UseFolder(std::move(folder));
}

void LocalGamesService::StartRun(GamesServiceSettings settings) {
  std::lock_guard lock(state_->mutex);
  state_->settings = std::move(settings);
  state_->KeepAchievementIds();
  state_->signInTurn = state_->openTurn = state_->readTurn = state_->commitTurn = 0;
  state_->activated = false;
  state_->signedIn = false;
  state_->NoteSignIn();
  state_->ClearRecord();
  state_->knownUnlocked.Clear();
  state_->knownStamp.reset();
  state_->drainLook.valid = false;
}

void LocalGamesService::SetListener(Listener listener) {
  auto shared = listener ? std::make_shared<const Listener>(std::move(listener)) : nullptr;
  std::lock_guard lock(state_->mutex);
  state_->listener = std::move(shared);
}

std::filesystem::path LocalGamesService::folder() const {
  std::lock_guard lock(state_->mutex);
  return state_->folder;
}

void LocalGamesService::Activate() {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->settings.usable) return;
    state_->activated = true;
  }
  state_->Record(GamesEventKind::Activated, {});
}

void LocalGamesService::Authenticate(SignInCallback onDone) {
  bool answer = false;
  GamesServiceSettings::Delivery delivery;
  {
    std::lock_guard lock(state_->mutex);
    const auto& s = state_->settings;
    delivery = s.delivery();
    if (s.usable && !state_->activated) {
      engine::Log::Warning("Games service: sign-in asked for before the platform was activated");
    } else if (s.usable) {
      answer = State::Next(s.signIn, state_->signInTurn, true);
    }
  }
  std::weak_ptr<State> weak = state_;
  // The answer and its callback in a record: what is posted stays small enough to make
  // nothing.
  State::Request& r = state_->TakeRequest();
  r.accepted = answer;
  r.onReport = std::move(onDone);
  State::Request* request = &r;
  worker_.Deliver(delivery.delaySeconds, delivery.onWorker, [weak, request] {
    auto state = weak.lock();
    if (!state) return;
    State::Request& r = *request;
    const bool answer = r.accepted;
    {
      std::lock_guard lock(state->mutex);
      state->signedIn = answer;
      state->NoteSignIn();
    }
    state->Record(answer ? GamesEventKind::SignedIn : GamesEventKind::SignInFailed, {});
    const SignInCallback onDone = std::move(r.onReport);
    state->GiveBack(r);
    state.reset();
    if (onDone) onDone(answer);
  });
}

bool LocalGamesService::IsAuthenticated() const {
  return state_->authenticated.load(std::memory_order_acquire);
}

void LocalGamesService::SignOut() {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->signedIn) return;
    state_->signedIn = false;
    state_->NoteSignIn();
  }
  state_->Record(GamesEventKind::SignedOut, {});
}

namespace {

// An achievement's report on the worker, told where the settings say.
void QueueReport(CallbackWorker& worker, const std::weak_ptr<LocalGamesService::State>& weak,
                 LocalGamesService::State& state, LocalGamesService::State::Request& r,
                 const GamesServiceSettings::Delivery& delivery) {
  using State = LocalGamesService::State;
  {
    std::lock_guard lock(state.mutex);
    ++state.reportsOnTheirWay;
  }
  State::Request* request = &r;
  worker.Deliver(
      delivery.delaySeconds, delivery.onWorker,
      [weak, request] {
        auto state = weak.lock();
        if (!state) return;
        State::Request& r = *request;
        State::SetAsideLater later(r.setAside);
        r.outcome = state->ReportWork(r.allowed, r.known, state->FilesAt(r.where), r.subject,
                                      r.progress, r.wait);
        std::lock_guard lock(state->mutex);
        --state->reportsOnTheirWay;
      },
      [weak, request] {
        auto state = weak.lock();
        if (!state) return;
        State::Request& r = *request;
        state->TellSetAside(r.setAside);
        state->TellReport(r.outcome, r.subject);
        const GamesService::ReportCallback onDone = std::move(r.onReport);
        const bool accepted = r.outcome.accepted;
        state->GiveBack(r);
        state.reset();
        if (onDone) onDone(accepted);
      });
}

}  // namespace

void LocalGamesService::State::ReportAgain(const std::weak_ptr<State>& weak, std::uint32_t where,
                                           std::string_view id, double wait) {
  std::lock_guard lock(workerMutex);
  if (worker == nullptr) return;  // the service is going: dropped as its other results are
  Request& r = TakeRequest();
  r.allowed = true;
  r.known = false;
  r.where = where;
  r.progress = 100.0;
  r.wait = wait;
  r.subject.assign(id);
  r.outcome = {};
  r.onReport = nullptr;
  QueueReport(*worker, weak, *this, r, {0.0, false, wait});
}

void LocalGamesService::ReportProgress(std::string_view achievementId, double progress,
                                       ReportCallback onDone) {
  bool allowed = false;
  bool known = false;
  GamesServiceSettings::Delivery delivery;
  std::uint32_t where = 0;  // the folder, by its place in the state's list: nothing copied
  std::weak_ptr<State> weak = state_;
  {
    std::lock_guard lock(state_->mutex);
    const auto& s = state_->settings;
    delivery = s.delivery();
    allowed = s.usable && state_->signedIn && s.IsAchievement(achievementId) &&
              std::isfinite(progress) && progress >= 0.0 && !state_->folder.empty();
    known = allowed && state_->knownUnlocked.Contains(achievementId);
    if (known && progress >= 100.0 && !onDone && !delivery.onWorker &&
        delivery.delaySeconds <= 0.0) {
      // An unlock reported again (each happy customer does): delivered at the next frame as
      // any other, but by index, so nothing is copied or allocated on the way. At or past
      // 100 every report of an unlocked achievement lands the same. There only a look at the
      // file: when it changed since, the report goes to the worker as any other, and is told
      // once its file work is done.
      where = state_->folderIndex;
      const std::uint32_t id = state_->RepeatedId(achievementId);
      const double wait = delivery.lockWaitSeconds;
      MainThreadDispatcher::Instance().Post([weak, where, id, wait] {
        auto state = weak.lock();
        if (!state) return;
        const State::FolderFiles* files = nullptr;
        std::string_view name;
        {
          std::lock_guard lock(state->mutex);
          files = &state->folders[where];
          name = state->repeatedIds[id];
        }
        if (state->StillUnlocked(where, *files)) {
          state->TellReport({true, false}, name);
        } else {
          state->ReportAgain(weak, where, name, wait);
        }
      });
      return;
    }
    where = state_->folderIndex;
  }
  State::Request& r = state_->TakeRequest();
  r.allowed = allowed;
  r.known = known;
  r.where = where;
  r.progress = progress;
  r.wait = delivery.lockWaitSeconds;
  r.subject.assign(achievementId);
  r.outcome = {};
  r.onReport = std::move(onDone);
  QueueReport(worker_, weak, *state_, r, delivery);
}

void LocalGamesService::ReportScore(std::int64_t score, std::string_view leaderboardId,
                                    ReportCallback onDone) {
  bool allowed = false;
  GamesServiceSettings::Delivery delivery;
  std::uint32_t where = 0;
  {
    std::lock_guard lock(state_->mutex);
    const auto& s = state_->settings;
    delivery = s.delivery();
    where = state_->folderIndex;
    allowed =
        s.usable && state_->signedIn && s.IsLeaderboard(leaderboardId) && !state_->folder.empty();
  }
  std::weak_ptr<State> weak = state_;
  State::Request& r = state_->TakeRequest();
  r.allowed = allowed;
  r.accepted = false;
  r.where = where;
  r.score = score;
  r.wait = delivery.lockWaitSeconds;
  r.subject.assign(leaderboardId);
  r.onReport = std::move(onDone);
  State::Request* request = &r;
  worker_.Deliver(
      delivery.delaySeconds, delivery.onWorker,
      [weak, request] {
        auto state = weak.lock();
        State::Request& r = *request;
        if (!state || !r.allowed) return;
        State::SetAsideLater later(r.setAside);
        const State::FolderFiles& files = state->FilesAt(r.where);
        const auto status = State::UnderLock(files, r.wait, [&] {
          return state->WithTable(
              files.leaderboards, "best", IsScoreEntry, [&](State::KeptTable& table) {
                std::int64_t best = 0;
                if (table.Best(r.subject, best) && best >= r.score) {
                  return State::TableUse::Unchanged;  // not better: the best stays
                }
                table.SetBest(r.subject, r.score);
                return table.WriteTo(files.leaderboards);
              });
        });
        r.accepted = status == SavedGameStatus::Success;
      },
      [weak, request] {
        auto state = weak.lock();
        if (!state) return;
        State::Request& r = *request;
        state->TellSetAside(r.setAside);
        state->Record(r.accepted ? GamesEventKind::ScoreReported : GamesEventKind::ReportRefused,
                      r.subject);
        const ReportCallback onDone = std::move(r.onReport);
        const bool accepted = r.accepted;
        state->GiveBack(r);
        state.reset();
        if (onDone) onDone(accepted);
      });
}

void LocalGamesService::ShowAchievementsUI() {
  std::function<void(const std::string&)> handler;
  bool shown = false;
  {
    std::lock_guard lock(state_->mutex);
    shown = state_->settings.usable && state_->signedIn;
    if (shown) handler = state_->screenHandler;
  }
  state_->Record(shown ? GamesEventKind::AchievementsShown : GamesEventKind::ShowRefused,
                 "achievements");
  if (handler) handler("achievements");
}

void LocalGamesService::ShowLeaderboardUI(std::string leaderboardId) {
  std::function<void(const std::string&)> handler;
  bool shown = false;
  {
    std::lock_guard lock(state_->mutex);
    const auto& s = state_->settings;
    shown =
        s.usable && state_->signedIn && (leaderboardId.empty() || s.IsLeaderboard(leaderboardId));
    if (shown) handler = state_->screenHandler;
  }
  state_->Record(shown ? GamesEventKind::LeaderboardShown : GamesEventKind::ShowRefused,
                 leaderboardId);
  if (handler) handler(leaderboardId);
}

void LocalGamesService::SetScreenHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(state_->mutex);
  state_->screenHandler = std::move(handler);
}

std::vector<AchievementState> LocalGamesService::Achievements() const {
  GamesServiceSettings settings;
  std::filesystem::path folder;
  {
    std::lock_guard lock(state_->mutex);
    settings = state_->settings;
    folder = state_->folder;
  }
  std::vector<AchievementState> out;
  if (!settings.usable) return out;
  for (std::string_view name : GamesServiceSettings::kAchievementNames) {
    out.push_back({std::string(name), settings.Id(name)});
  }
  if (!folder.empty()) {
    State::UnderLock(folder, settings.lockWaitSeconds, [&] {
      return state_->WithTable(folder / kAchievementsFile, "achievements", IsAchievementEntry,
                               [&](State::KeptTable& table) {
                                 for (AchievementState& a : out) {
                                   table.Progress(a.id, a.progress, a.unlocked);
                                 }
                                 return State::TableUse::Unchanged;
                               });
    });
  }
  return out;
}

namespace {

// Checks made when a saved-game request is made; Success lets it go on.
SavedGameStatus Refusal(const GamesServiceSettings& s, bool signedIn,
                        const std::filesystem::path& folder) {
  if (!s.usable) return SavedGameStatus::Unavailable;
  if (!signedIn) return SavedGameStatus::NotAuthenticated;
  if (folder.empty()) {
    engine::Log::Warning("Games service: no cloud folder (no data folder in this run)");
    return SavedGameStatus::InternalError;
  }
  return SavedGameStatus::Success;
}

}  // namespace

void LocalGamesService::OpenWithAutomaticConflictResolution(std::string name, DataSource,
                                                            ConflictResolutionStrategy,
                                                            OpenCallback onOpened) {
  SavedGameStatus status;
  GamesServiceSettings::Delivery delivery;
  std::uint32_t where = 0;  // the folder, by its place in the state's list: nothing copied
  {
    std::lock_guard lock(state_->mutex);
    const auto& s = state_->settings;
    delivery = s.delivery();
    where = state_->folderIndex;
    status = Refusal(s, state_->signedIn, state_->folder);
    if (status == SavedGameStatus::Success && !IsValidName(name)) {
      status = SavedGameStatus::BadInput;
    }
    if (status == SavedGameStatus::Success) {
      status = State::Next(s.open, state_->openTurn, SavedGameStatus::Success);
    }
  }
  std::weak_ptr<State> weak = state_;
  State::Request& r = state_->TakeRequest();
  r.subject.assign(name);
  r.status = status;
  r.where = where;
  r.wait = delivery.lockWaitSeconds;
  r.game.openedData.reset();
  r.data = state_->TakeOpenRoom();
  r.onOpened = std::move(onOpened);
  State::Request* request = &r;
  worker_.Deliver(
      delivery.delaySeconds, delivery.onWorker,
      [weak, request] {
        auto state = weak.lock();
        if (!state) return;
        State::Request& r = *request;
        const State::FolderFiles& folder = state->FilesAt(r.where);
        State::SetAsideLater later(r.setAside);
        if (r.status == SavedGameStatus::Success) {
          r.status = State::UnderLock(folder, r.wait, [&] {
            State::GameFiles& files = state->gameFiles;
            auto stored = state->LoadGame(files.For(r.where, folder, r.subject), r.subject, *r.data,
                                          files.bytes);
            if (!stored) return SavedGameStatus::InternalError;
            r.game = std::move(*stored);
            r.game.isOpen = true;
            r.game.openedData = r.data;
            return SavedGameStatus::Success;
          });
        }
      },
      [weak, request] {
        auto state = weak.lock();
        if (!state) return;
        State::Request& r = *request;
        state->TellSetAside(r.setAside);
        const SavedGameStatus status = r.status;
        state->Record(status == SavedGameStatus::Success ? GamesEventKind::Opened
                                                         : GamesEventKind::OpenFailed,
                      r.subject, status);
        SavedGameMetadata game =
            status == SavedGameStatus::Success ? std::move(r.game) : Named(r.subject);
        r.game.openedData.reset();
        const OpenCallback onOpened = std::move(r.onOpened);
        state->GiveBack(r);
        state.reset();
        if (onOpened) onOpened(status, std::move(game));
      });
}

void LocalGamesService::ReadBinaryData(const SavedGameMetadata& game, ReadCallback onRead) {
  SavedGameStatus status;
  GamesServiceSettings::Delivery delivery;
  {
    std::lock_guard lock(state_->mutex);
    const auto& s = state_->settings;
    delivery = s.delivery();
    status = Refusal(s, state_->signedIn, state_->folder);
    if (status == SavedGameStatus::Success && (!game.isOpen || !game.openedData)) {
      status = SavedGameStatus::BadInput;
    }
    if (status == SavedGameStatus::Success) {
      status = State::Next(s.read, state_->readTurn, SavedGameStatus::Success);
    }
  }
  std::weak_ptr<State> weak = state_;
  // What the result needs in a record: what is posted stays small enough to make nothing.
  State::Request& r = state_->TakeRequest();
  r.status = status;
  r.subject.assign(game.name);
  r.read = game.openedData;
  r.onRead = std::move(onRead);
  State::Request* request = &r;
  worker_.Deliver(delivery.delaySeconds, delivery.onWorker, [weak, request] {
    auto state = weak.lock();
    if (!state) return;
    State::Request& r = *request;
    const SavedGameStatus status = r.status;
    state->Record(
        status == SavedGameStatus::Success ? GamesEventKind::Read : GamesEventKind::ReadFailed,
        r.subject, status);
    std::vector<std::uint8_t> bytes;
    if (status == SavedGameStatus::Success) bytes = *r.read;
    const ReadCallback onRead = std::move(r.onRead);
    state->GiveBack(r);
    state.reset();
    if (onRead) onRead(status, std::move(bytes));
  });
}

void LocalGamesService::CommitUpdate(const SavedGameMetadata& game, SavedGameMetadataUpdate update,
                                     std::span<const std::uint8_t> data,
                                     CommitCallback onCommitted) {
  SavedGameStatus status;
  GamesServiceSettings::Delivery delivery;
  std::uint32_t where = 0;  // the folder, by its place in the state's list: nothing copied
  bool conflict = false;
  {
    std::lock_guard lock(state_->mutex);
    const auto& s = state_->settings;
    delivery = s.delivery();
    where = state_->folderIndex;
    conflict = s.conflict;
    status = Refusal(s, state_->signedIn, state_->folder);
    if (status == SavedGameStatus::Success &&
        (!game.isOpen || !IsValidName(game.name) || data.size() > kMaxSavedGameBytes ||
         (update.playedTime && update.playedTime->count() < 0) ||
         (update.description && update.description->size() > kMaxDescriptionBytes))) {
      status = SavedGameStatus::BadInput;
    }
    if (status == SavedGameStatus::Success) {
      status = State::Next(s.commit, state_->commitTurn, SavedGameStatus::Success);
    }
  }
  std::weak_ptr<State> weak = state_;
  State::Request& r = state_->TakeRequest();
  r.status = status;
  r.where = where;
  r.conflict = conflict;
  r.wait = delivery.lockWaitSeconds;
  r.base = game.version;
  r.settled = false;
  SavedGameMetadata& incoming = r.game;
  incoming.name.assign(game.name);
  incoming.version = 0;
  incoming.playedTime = update.playedTime.value_or(game.playedTime);
  incoming.description.assign(update.description ? *update.description : game.description);
  incoming.lastModifiedMs = 0;
  incoming.isOpen = false;
  incoming.openedData.reset();
  // Reset in place: the record's strings keep their room.
  SavedGameMetadata& result = r.result;
  result.name.assign(game.name);
  result.version = 0;
  result.playedTime = std::chrono::milliseconds(0);
  result.description.clear();
  result.lastModifiedMs = 0;
  result.isOpen = false;
  result.openedData.reset();
  state_->TakeCommitRoom(r.bytes, data.size());
  r.bytes.assign(data.begin(), data.end());
  r.onCommitted = std::move(onCommitted);
  State::Request* request = &r;
  worker_.Deliver(
      delivery.delaySeconds, delivery.onWorker,
      [weak, request] {
        auto state = weak.lock();
        if (!state) return;
        State::Request& r = *request;
        const State::FolderFiles& folder = state->FilesAt(r.where);
        State::SetAsideLater later(r.setAside);
        if (r.status != SavedGameStatus::Success) return;
        SavedGameMetadata& incoming = r.game;
        r.status = State::UnderLock(folder, r.wait, [&] {
          State::GameFiles& files = state->gameFiles;
          const std::string& file = files.For(r.where, folder, incoming.name);
          auto stored = state->LoadGame(file, incoming.name, files.stored, files.bytes);
          if (!stored) return SavedGameStatus::InternalError;
          if (r.conflict || stored->version != r.base) {
            // Another copy was saved since this one was opened: the longer played
            // time stays; on a tie this commit, the newest.
            r.settled = true;
            if (stored->version > 0 && stored->playedTime > incoming.playedTime) {
              r.result = std::move(*stored);
              return SavedGameStatus::Success;
            }
          }
          incoming.version = stored->version + 1;
          incoming.lastModifiedMs = NowMs();
          MakeFolder(*files.savedGames);
          WriteSavedGameFile(incoming, r.bytes, files.bytes);
          if (!BoundedFile::WriteAtomically(file, files.bytes)) {
            return SavedGameStatus::InternalError;
          }
          r.result = incoming;
          return SavedGameStatus::Success;
        });
      },
      [weak, request] {
        auto state = weak.lock();
        if (!state) return;
        State::Request& r = *request;
        state->TellSetAside(r.setAside);
        const SavedGameStatus status = r.status;
        SavedGameMetadata& result = r.result;
        if (r.settled) {
          engine::Log::Info("Cloud saved game " + result.name +
                            ": a newer copy was there; kept version " +
                            std::to_string(result.version) + ", the longer played");
          state->Record(GamesEventKind::ConflictSettled, result.name);
        }
        state->Record(status == SavedGameStatus::Success ? GamesEventKind::Committed
                                                         : GamesEventKind::CommitFailed,
                      result.name, status);
        result.isOpen = false;
        result.openedData.reset();
        SavedGameMetadata told = std::move(result);
        const CommitCallback onCommitted = std::move(r.onCommitted);
        state->GiveBack(r);
        state.reset();
        if (onCommitted) onCommitted(status, std::move(told));
      });
}

std::vector<GamesEvent> LocalGamesService::events() const {
  std::lock_guard lock(state_->mutex);
  return state_->Recorded();
}

std::size_t LocalGamesService::Count(GamesEventKind kind) const {
  std::lock_guard lock(state_->mutex);
  std::size_t n = 0;
  for (std::size_t i = 0; i < state_->eventCount; ++i) {
    n += state_->eventSlots[(state_->eventFirst + i) % kMaxEvents].kind == kind;
  }
  return n;
}

void LocalGamesService::ClearEvents() {
  std::lock_guard lock(state_->mutex);
  state_->ClearRecord();
}

void LocalGamesService::WaitIdle() { worker_.WaitIdle(); }

void LocalGamesService::FinishWrites() { worker_.FinishFileWork(); }

void LocalGamesService::FinishSharedWrites() {
  if (LocalGamesService* shared = g_shared.load()) shared->FinishWrites();
}

}  // namespace platform
