// A damaged or unreachable store file must never crash the game or lose the
// old bytes: it is set aside, a fresh store starts with defaults, a log line says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// Both stores behind one face, so every damage case runs against each.
struct StoreKind {
  const char* name;
  const char* fileName;
  // The two stores close a write differently: PreferenceStore needs a Save() after SetInt, while
  // SaveStore's Save takes the key and value in one call. In both, the store object is gone when
  // the function returns, so a test can then read or replace the file's bytes.
  std::function<void(const std::filesystem::path&, int)> write;  // write key "k" and close
  // A missing key comes back as -1, a value no test writes. Writing "after" is part of the read,
  // so a store that has fallen back to memory has to accept writes too.
  std::function<bool(const std::filesystem::path&, int&)> read;  // open, read "k"; in memory?
};

// GoogleTest finds PrintTo through the argument's namespace and prints the name in place of the
// struct's raw bytes.
void PrintTo(const StoreKind& k, std::ostream* os) { *os << k.name; }

std::vector<StoreKind> Kinds() {
  return {
      {"SaveStore", SaveStore::kFileName,
       [](const std::filesystem::path& f, int v) { SaveStore(f).Save("k", v); },
       [](const std::filesystem::path& f, int& v) {
         SaveStore s(f);
         v = s.Load<int>("k", -1);
         s.Save("after", 1);  // still usable
         return s.inMemoryOnly();
       }},
      {"PreferenceStore", PreferenceStore::kFileName,
       [](const std::filesystem::path& f, int v) {
         PreferenceStore p(f);
         p.SetInt("k", v);
         p.Save();
       },
       [](const std::filesystem::path& f, int& v) {
         PreferenceStore p(f);
         v = p.GetInt("k", -1);
         p.SetInt("after", 1);
         p.Save();
         return p.inMemoryOnly();
       }},
  };
}

struct Damage {
  const char* name;
  // Turns the good file's bytes into the damaged bytes written in its place.
  std::function<std::string(const std::string&)> apply;
};

std::vector<Damage> Damages() {
  return {
      {"Garbage", [](const std::string&) { return std::string("this is not a database\n", 23); }},
      {"TruncatedHalf", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
      {"TruncatedHeader", [](const std::string& good) { return good.substr(0, 60); }},
      {"ScrambledPages",
       [](const std::string& good) {
         std::string bad = good;
         // Starting at byte 100 leaves alone the stretch that ZeroedHeader wipes, so a look at the
         // header can't reveal this damage. Bytes 100, 107, 114 and so on do change, because XOR
         // with a non-zero value gives a different byte.
         for (std::size_t i = 100; i < bad.size(); i += 7)
           bad[i] = static_cast<char>(bad[i] ^ 0x5a);
         return bad;
       }},
      {"ZeroedHeader",
       [](const std::string& good) {
         std::string bad = good;
         for (std::size_t i = 0; i < 100 && i < bad.size(); ++i) bad[i] = 0;
         return bad;
       }},
  };
}

struct RecoveryCase {
  StoreKind kind;
  Damage damage;
};

void PrintTo(const RecoveryCase& c, std::ostream* os) {
  *os << c.kind.name << " " << c.damage.name;
}

std::vector<RecoveryCase> Cases() {
  std::vector<RecoveryCase> cases;
  for (const auto& k : Kinds()) {
    // Two stores times five damages make ten cases, SaveStore's five first.
    for (const auto& d : Damages()) cases.push_back({k, d});
  }
  return cases;
}

std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& folder,
                                              const std::string& fileName) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    // Side files ending in -wal and -shm can carry the same prefix as the database they belong to.
    // Leaving them out makes one damaged store count as one file.
    if (name.starts_with(fileName + ".corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      found.push_back(e.path());
    }
  }
  return found;
}

class StoreRecovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(StoreRecovery, DamagedFileIsSetAsideAndDefaultsAreUsed) {
  const auto& [kind, damage] = GetParam();
  TempFolder folder;
  kind.write(folder.path(), 42);
  auto file = folder / kind.fileName;
  std::string bad = damage.apply(ReadBytes(file));
  WriteBytes(file, bad);

  engine::LogCapture log;
  // Zero is neither the saved 42 nor the default -1, so a read that never sets the value fails the
  // check.
  int value = 0;
  bool inMemory = kind.read(folder.path(), value);
  EXPECT_EQ(value, -1);
  EXPECT_FALSE(inMemory);
  EXPECT_TRUE(log.Contains("set aside") || log.Contains("kept as"));

  auto aside = AsideFiles(folder.path(), kind.fileName);
  // Fatal, since aside[0] needs an entry. The bytes are then compared with the damaged ones, not
  // the good ones: setting a file aside must not repair or shorten it.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), bad);
  // The fresh store works and keeps what is written now.
  int after = 0;
  kind.read(folder.path(), after);
  // The second open must find a healthy store. Had the first left a damaged one behind, another
  // file would be set aside and the count would be 2.
  EXPECT_EQ(AsideFiles(folder.path(), kind.fileName).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, StoreRecovery, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           return std::string(info.param.kind.name) + "_" + info.param.damage.name;
                         });

class StoreUnreachable : public ::testing::TestWithParam<StoreKind> {};

TEST_P(StoreUnreachable, FileThatIsAFolderIsSetAside) {
  TempFolder folder;
  // A folder under the store's own file name can't be opened as a file, yet it can be moved away,
  // so the store is expected to recover on disk and not in memory.
  std::filesystem::create_directory(folder / GetParam().fileName);
  int value = 0;
  EXPECT_FALSE(GetParam().read(folder.path(), value));
  EXPECT_EQ(value, -1);
  EXPECT_EQ(AsideFiles(folder.path(), GetParam().fileName).size(), 1u);
}

TEST_P(StoreUnreachable, FolderThatCantBeWrittenRunsInMemoryAndLogsAnError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  TempFolder folder;
  // The value has to be saved while the folder is still writable. Mode 0500 then allows listing
  // and reading, but no creating or renaming.
  GetParam().write(folder.path(), 7);
  ::chmod(folder.path().c_str(), 0500);
  engine::LogCapture log;
  int value = 0;
  EXPECT_TRUE(GetParam().read(folder.path(), value));
  EXPECT_EQ(value, 7);  // what was saved is still read
  EXPECT_TRUE(log.Contains("can't be written"));
  ::chmod(folder.path().c_str(), 0700);
  // The file was sound, so lack of write access must not get it set aside.
  EXPECT_TRUE(AsideFiles(folder.path(), GetParam().fileName).empty());
}

TEST_P(StoreUnreachable, FolderThatCantBeMadeRunsInMemoryAndLogsAnError) {
  engine::LogCapture log;
  int value = 0;
  // Linux lets nobody make folders under /proc, root included, so unlike the permission test this
  // one needs no skip.
  EXPECT_TRUE(GetParam().read("/proc/pulzen-stall-test/data", value));
  EXPECT_EQ(value, -1);
  EXPECT_TRUE(log.Contains("can't be made"));
}

TEST_P(StoreUnreachable, FolderPathThatIsAFileRunsInMemory) {
  TempFolder folder;
  WriteBytes(folder / "plain", "x");
  int value = 0;
  // The path given as the folder is a regular file, so no store file can exist below it. Its
  // single byte is checked afterwards, because the fallback to memory must not replace it.
  EXPECT_TRUE(GetParam().read(folder / "plain", value));
  EXPECT_EQ(value, -1);
  EXPECT_EQ(ReadBytes(folder / "plain"), "x");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreUnreachable, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
