// Saved progress is never lost to the trouble a real machine has: a full disk, a read-only
// file system, a lock held by another process, a -shm that can't be used, one damaged page,
// a file of another program, a second copy of the game. After each, a start with the
// trouble gone shows every value written before it and every value written while it lasted
// (once retried), and nothing is set aside unless the file really was damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Both stores behind one face.
class Store {
 public:
  virtual ~Store() = default;
  virtual void Set(const std::string& key, int value) = 0;  // as the game writes it
  virtual int Get(const std::string& key) const = 0;        // -1 when missing
  virtual void Retry() = 0;                                 // the end of a stage
  virtual bool Unsaved() const = 0;                         // changes not in the file
};

class Save : public Store {
 public:
  explicit Save(const fs::path& folder) : store_(folder) {}
  void Set(const std::string& key, int value) override { store_.Save(key, value); }
  int Get(const std::string& key) const override { return store_.Load<int>(key, -1); }
  void Retry() override { store_.Sync(); }
  bool Unsaved() const override { return store_.hasUnsavedChanges(); }

 private:
  SaveStore store_;
};

class Prefs : public Store {
 public:
  explicit Prefs(const fs::path& folder) : store_(folder) {}
  void Set(const std::string& key, int value) override {
    store_.SetInt(key, value);
    store_.Save();
  }
  int Get(const std::string& key) const override { return store_.GetInt(key, -1); }
  void Retry() override { store_.Sync(); }
  bool Unsaved() const override { return store_.hasUnsavedChanges(); }

 private:
  PreferenceStore store_;
};

struct Kind {
  const char* name;
  const char* fileName;
  const char* table;
  std::function<std::unique_ptr<Store>(const fs::path&)> open;
};

std::vector<Kind> Kinds() {
  return {{"SaveStore", SaveStore::kFileName, "save",
           [](const fs::path& f) { return std::make_unique<Save>(f); }},
          {"PreferenceStore", PreferenceStore::kFileName, "prefs",
           [](const fs::path& f) { return std::make_unique<Prefs>(f); }}};
}

// What a fault works with.
struct Machine {
  fs::path folder;
  fs::path file;
  const char* table;
  test::FaultVfs vfs;
  sqlite3* other = nullptr;  // another process's connection
  int lockFd = -1;           // another copy's hold on the folder

  Machine(const fs::path& f, const Kind& kind)
      : folder(f), file(f / kind.fileName), table(kind.table), vfs(f) {}
  ~Machine() {
    sqlite3_close(other);
    if (lockFd >= 0) ::close(lockFd);
  }
  void Exec(const char* sql) {
    if (other == nullptr) {
      ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(other);
  }
  void CloseOther() {
    sqlite3_close(other);
    other = nullptr;
  }
};

constexpr int kManyKeys = 3000;  // enough rows for a dozen pages

// Appended piece by piece: g++ 12 at -O3 misreads "k" + std::string as an overlapping copy.
std::string Key(int i) {
  std::string key = "k";
  key += std::to_string(i);
  return key;
}

struct Fault {
  const char* name;
  bool atStart;  // there when the store opens (else it comes while the store is open)
  std::function<void(Machine&)> on;
  std::function<void(Machine&)> off;
  bool damaged;         // the file is truly damaged: it is set aside
  bool showsBefore;     // the store shows the values saved before while the fault lasts
  bool keepsBefore;     // every value written before survives
  bool keepsDuring;     // values written while it lasted reach the file once it is gone
  const char* warning;  // part of the one warning about it
};

void Nothing(Machine&) {}

std::vector<Fault> Faults() {
  return {
      {"FullDisk", false, [](Machine& m) { m.vfs.SetFull(true); },
       [](Machine& m) { m.vfs.SetFull(false); }, false, true, true, true, "not saved for now"},
      {"FullDiskAtStart", true, [](Machine& m) { m.vfs.SetFull(true); },
       [](Machine& m) { m.vfs.SetFull(false); }, false, true, true, true, "not saved for now"},
      {"ReadOnlyAtStart", true, [](Machine& m) { m.vfs.SetReadOnly(true); },
       [](Machine& m) { m.vfs.SetReadOnly(false); }, false, true, true, true, "not saved for now"},
      {"ReadOnlyInPlay", false, [](Machine& m) { m.vfs.SetReadOnly(true); },
       [](Machine& m) { m.vfs.SetReadOnly(false); }, false, true, true, true, "not saved for now"},
      {"FailingReadsAtStart", true, [](Machine& m) { m.vfs.SetFailReads(true); },
       [](Machine& m) { m.vfs.SetFailReads(false); }, false, false, true, false, "can't be read"},
      {"LockedInPlay", false, [](Machine& m) { m.Exec("BEGIN EXCLUSIVE"); },
       [](Machine& m) { m.CloseOther(); }, false, true, true, true, "not saved for now"},
      {"LockedAtStart", true,
       [](Machine& m) {
         m.Exec("PRAGMA locking_mode=EXCLUSIVE");
         m.Exec("BEGIN EXCLUSIVE");
       },
       [](Machine& m) { m.CloseOther(); }, false, true, true, true, "not saved for now"},
      {"ShmIsAFolderAtStart", true,
       [](Machine& m) { fs::create_directory(m.file.string() + "-shm"); },
       [](Machine& m) { fs::remove(m.file.string() + "-shm"); }, false, true, true, true,
       "not saved for now"},
      {"DamagedPage", true,
       [](Machine& m) {
         // One page in the middle of the file overwritten.
         std::string bytes = ReadBytes(m.file);
         ASSERT_GT(bytes.size(), 8u * 4096u);
         for (std::size_t i = 5 * 4096; i < 6 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
         WriteBytes(m.file, bytes);
       },
       Nothing, true, false, false, true, "rows saved"},
      {"ForeignSchema", true,
       [](Machine& m) {
         fs::remove(m.file);
         m.Exec((std::string("CREATE TABLE ") + m.table + "(key TEXT, data BLOB)").c_str());
         m.CloseOther();
       },
       Nothing, true, false, false, true, "was damaged"},
      {"SecondCopy", true,
       [](Machine& m) {
         m.lockFd = ::open((m.folder / DataFolder::kLockFileName).c_str(), O_RDWR | O_CREAT, 0600);
         ASSERT_EQ(::flock(m.lockFd, LOCK_EX | LOCK_NB), 0);
       },
       [](Machine& m) {
         ::close(m.lockFd);
         m.lockFd = -1;
       },
       false, true, true, false, "Another copy of the game"},
  };
}

struct Case {
  Kind kind;
  Fault fault;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.kind.name << " " << c.fault.name; }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Kind& k : Kinds()) {
    for (const Fault& f : Faults()) cases.push_back({k, f});
  }
  return cases;
}

int AsideFiles(const fs::path& folder, const std::string& fileName) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    n += name.starts_with(fileName + ".corrupt-") && !name.ends_with("-wal") &&
         !name.ends_with("-shm");
  }
  return n;
}

class StoreFault : public ::testing::TestWithParam<Case> {};

TEST_P(StoreFault, EveryValueSurvivesOnceTheFaultIsGone) {
  const auto& [kind, fault] = GetParam();
  TempFolder folder;
  {
    auto store = kind.open(folder.path());
    for (int i = 0; i < kManyKeys; ++i) store->Set(Key(i), i);
    store->Set("changed", 1);
  }
  Machine machine(folder.path(), kind);
  engine::LogCapture log;
  {
    if (fault.atStart) fault.on(machine);
    if (HasFatalFailure()) return;
    auto store = kind.open(folder.path());
    if (!fault.atStart) fault.on(machine);
    if (fault.showsBefore) {
      EXPECT_EQ(store->Get("k7"), 7) << "the store shows what was saved";
    }
    store->Set("during", 2);
    store->Set("changed", 3);
    store->Set("during", 4);
    // Changed and changed back while held: what reaches the file is the last value.
    store->Set("k7", 70);
    store->Set("k7", 7);
    EXPECT_TRUE(log.Contains(fault.warning)) << "no word about it";
    EXPECT_EQ(log.CountContaining(fault.warning), 1u) << "one warning, not one per write";
    fault.off(machine);
    store->Retry();
    EXPECT_EQ(store->Unsaved(), false);
  }

  auto reopened = kind.open(folder.path());
  if (fault.keepsBefore) {
    for (int i = 0; i < kManyKeys; ++i) {
      ASSERT_EQ(reopened->Get(Key(i)), i) << "k" << i;
    }
  }
  if (fault.damaged && !fault.keepsBefore && std::string(fault.name) == "DamagedPage") {
    // Every row that could be read was copied: most of them.
    int kept = 0;
    for (int i = 0; i < kManyKeys; ++i) {
      const int v = reopened->Get(Key(i));
      if (v == -1) continue;
      EXPECT_EQ(v, i);
      ++kept;
    }
    EXPECT_GT(kept, kManyKeys / 2);
  }
  EXPECT_EQ(reopened->Get("during"), fault.keepsDuring ? 4 : -1);
  EXPECT_EQ(reopened->Get("changed"), fault.keepsDuring ? 3 : (fault.keepsBefore ? 1 : -1));
  EXPECT_EQ(AsideFiles(folder.path(), kind.fileName), fault.damaged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFault, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return std::string(info.param.kind.name) + "_" + info.param.fault.name;
});

}  // namespace
}  // namespace platform
