/*
 * Keeps every saved value in a map in memory, filled from the file once at construction, and
 * answers lookups from that map alone. A write changes the map first, then puts the key in
 * pending_ and calls Flush, which hands the pending keys to StoreFile as one list unless a group
 * is open. A key leaves pending_ only when the file took the list or when no file will ever take
 * it, so a failed write is tried again with a later one.
 */
#include "platform/save_store.h"

#include <bit>
#include <cstdint>
#include <set>

#include "engine/log.h"
#include "platform/store_file.h"

namespace platform {
namespace {

constexpr std::string_view kTable = "save";
constexpr std::size_t kChangeRoom = 32;
constexpr std::size_t kKeyBytes = 32;  // a new key's room

std::set<std::string, std::less<>>& Warned() {
  static std::set<std::string, std::less<>> warned;
  return warned;
}

}  // namespace

SaveStore::SaveStore(const std::filesystem::path& folder)
    : file_(std::make_unique<StoreFile>(folder, kFileName, "Saved progress", kTable)) {
  for (StoreFile::Row& row : file_->TakeRows()) {
    Stored stored;
    stored.kind = static_cast<Kind>(row.type);
    switch (stored.kind) {
      case Kind::Int:
      case Kind::Bool:
      case Kind::Float:
      case Kind::Double:
        break;  // a number of either form converts on load
      case Kind::String:
      case Kind::Json:
        // Text() takes the string out of the variant by kind alone, so a text kind that came back
        // as a number must become a string here; 1.5 turns into "1.500000".
        if (const auto* i = std::get_if<std::int64_t>(&row.value)) {
          row.value = std::to_string(*i);
        } else if (const auto* d = std::get_if<double>(&row.value)) {
          row.value = std::to_string(*d);
        }
        break;
      default:
        engine::Log::Warning("Saved key \"" + row.key + "\" has an unknown type; ignored");
        continue;
    }
    stored.value = std::move(row.value);
    values_.insert_or_assign(std::pmr::string(row.key, &pool_), std::move(stored));
  }
  // A write's list of changes takes its room with the store, not in the frame of a write:
  // at most every key, and a few made since.
  changes_.reserve(values_.size() + kChangeRoom);
  std::size_t keyBytes = 0;
  for (const auto& [key, value] : values_) keyBytes += key.size();
  // Ten keys of 120 bytes in all reserve 42 keys and 120 + 32 * 32 = 1144 bytes.
  pending_.reserve(values_.size() + kChangeRoom, keyBytes + kChangeRoom * kKeyBytes);
}

SaveStore::~SaveStore() {
  // A group left open would make the last Flush return at once and lose the held changes.
  groupDepth_ = 0;
  Flush(true);  // closing the file then checkpoints it
}

SaveStore& SaveStore::Instance() { return StoreFile::Shared<SaveStore>(); }

void SaveStore::CloseInstance() { StoreFile::CloseShared<SaveStore>(); }

bool SaveStore::inMemoryOnly() const { return !file_->open(); }

const std::filesystem::path& SaveStore::path() const { return file_->path(); }

// Callers change values_ before this: Flush may write at once, and it reads the new value, or its
// absence, from there.
void SaveStore::MarkChanged(std::string_view key) {
  ++writeCount_;
  pending_.insert(key);
  Flush(false);
}

// A pending key counts as not stored even when the values match, as the file still lacks it. Kinds
// must match too: Int 1 and Bool 1 hold the same number but are written anew. The index test also
// keeps std::get<double> below from throwing.
bool SaveStore::AlreadyStored(std::string_view key, const Stored& now, const Stored& wanted) const {
  if (now.kind != wanted.kind || now.value.index() != wanted.value.index() ||
      pending_.contains(key)) {
    return false;
  }
  if (const auto* d = std::get_if<double>(&wanted.value)) {
    // Bit for bit: -0.0 is not 0.0 here.
    return std::bit_cast<std::uint64_t>(*d) ==
           std::bit_cast<std::uint64_t>(std::get<double>(now.value));
  }
  return now.value == wanted.value;
}

void SaveStore::SameAgain() {
  // The file holds it already: counted as a write, but nothing to commit (held changes of
  // other keys are still tried, as at any write).
  ++writeCount_;
  Flush(false);
}

void SaveStore::Put(std::string_view key, Stored stored) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, std::move(stored));
  } else if (AlreadyStored(key, it->second, stored)) {
    SameAgain();
    return;
  } else {
    it->second = std::move(stored);
  }
  MarkChanged(key);
}

void SaveStore::PutText(std::string_view key, std::string_view text) {
  auto it = values_.find(key);
  std::string* held = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second.value);
  if (held == nullptr) {
    std::string value;
    // The string moves into the map with its reserved room, and assign keeps that capacity, so the
    // entry here is no longer needed.
    if (auto room = textRoom_.find(key); room != textRoom_.end()) {
      value = std::move(room->second);
      textRoom_.erase(room);
    }
    value.assign(text);
    Put(key, {Kind::String, std::move(value)});
    return;
  }
  if (it->second.kind == Kind::String && *held == text && !pending_.contains(key)) {
    SameAgain();
    return;
  }
  // The held string may have been Json text until now.
  it->second.kind = Kind::String;
  held->assign(text);
  MarkChanged(key);
}

void SaveStore::KeepRoomForText(std::string_view key, std::size_t room) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (std::string* held = std::get_if<std::string>(&it->second.value)) {
      held->reserve(room);
      return;
    }
  }
  auto kept = textRoom_.find(key);
  if (kept == textRoom_.end()) kept = textRoom_.emplace(std::string(key), std::string()).first;
  kept->second.reserve(room);
}

void SaveStore::BeginGroup() { ++groupDepth_; }

void SaveStore::EndGroup() {
  // An extra EndGroup leaves the depth at 0. At the end of an inner group the depth is still above
  // 0, so the Flush does nothing.
  if (groupDepth_ > 0) --groupDepth_;
  Flush(false);
}

void SaveStore::Sync() {
  Flush(true);
  file_->Checkpoint();
}

void SaveStore::Flush(bool retryNow) {
  if (groupDepth_ > 0 || pending_.empty()) return;
  const StoreFile::Ready ready = file_->PrepareWrite(retryNow);
  if (ready == StoreFile::Ready::No) {
    // Memory only, or a copy that must not write: nothing will ever take these.
    const StoreFile::Mode mode = file_->mode();
    if (mode == StoreFile::Mode::Memory || mode == StoreFile::Mode::NotSaving) pending_.clear();
    return;
  }
  std::vector<StoreFile::Change>& changes = changes_;
  changes.clear();
  auto add = [&](std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      // Null marks a deletion: the key is pending but gone from values_.
      changes.push_back({key, 0, nullptr});
    } else {
      changes.push_back({key, static_cast<int>(it->second.kind), &it->second.value});
    }
  };
  // A fresh file gets every value, not just the pending ones; deleted keys need no entry because
  // they are absent from values_.
  if (ready == StoreFile::Ready::FreshFile) {
    for (const auto& [key, value] : values_) add(key);
  } else {
    for (std::string_view key : pending_) add(key);
  }
  const bool written = file_->Write(changes);
  changes.clear();  // they point into the values
  if (written) pending_.clear();
}

const SaveStore::Stored* SaveStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool SaveStore::KeyExists(std::string_view key) const { return values_.contains(key); }

void SaveStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting a missing key is no write: the count and pending_ stay as they are.
  if (it == values_.end()) return;
  values_.erase(it);
  MarkChanged(key);
}

std::vector<std::string> SaveStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.emplace_back(key);
  return keys;
}

void SaveStore::WarnBadValue(std::string_view key) const {
  auto& warned = Warned();
  std::string tag = path().string() + '\n' + std::string(key);
  if (warned.contains(tag)) return;
  warned.insert(std::move(tag));
  engine::Log::Warning("Saved key \"" + std::string(key) +
                       "\" holds another kind of value; using the default");
}

// Int and Bool are saved as integers, Float and Double as doubles, and both forms come out as
// double here, so a saved true loads as the int 1.
std::optional<double> SaveStore::Number(std::string_view key, const Stored& s) const {
  if (const auto* i = std::get_if<std::int64_t>(&s.value)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&s.value)) return *d;
  WarnBadValue(key);
  return std::nullopt;
}

std::optional<std::string> SaveStore::Text(std::string_view key, const Stored& s,
                                           Kind wanted) const {
  if (s.kind == wanted) return std::get<std::string>(s.value);
  WarnBadValue(key);
  return std::nullopt;
}

}  // namespace platform
