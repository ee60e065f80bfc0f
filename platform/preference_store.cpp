/*
 * Keeps typed preferences in a map in memory that is filled once from the store file's rows; after
 * that the getters read the map alone. Setters and DeleteKey change the map and mark the key in
 * dirty_. Save, Sync, the end of a group and the destructor lead to Write, which turns the marked
 * keys into a list of changes for the store file. Marks are cleared after a successful write, so a
 * change that failed to reach the file goes out with a later one. The lists Write works in are
 * members, reused from save to save.
 */
#include "platform/preference_store.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log.h"
#include "platform/store_file.h"

namespace platform {
namespace {

constexpr std::string_view kTable = "prefs";

// These numbers are stored with each row and read back by the constructor, so changing one would
// misread existing files. Write uses 0 for a deleted key, so no tag may take it.
enum class Tag : int { Int = 1, Float = 2, String = 3 };
constexpr std::size_t kChangeRoom = 32;
constexpr std::size_t kKeyBytes = 32;  // a new key's room

}  // namespace

// A row that doesn't fit its tag is left out of the map, so the getters give the caller's default
// for it. Nothing is marked dirty here: loading alone causes no write.
PreferenceStore::PreferenceStore(const std::filesystem::path& folder)
    : file_(std::make_unique<StoreFile>(folder, kFileName, "Preferences", kTable)) {
  for (StoreFile::Row& row : file_->TakeRows()) {
    const std::string& key = row.key;
    switch (static_cast<Tag>(row.type)) {
      case Tag::Int: {
        const auto* i = std::get_if<std::int64_t>(&row.value);
        if (i == nullptr || *i < std::numeric_limits<int>::min() ||
            *i > std::numeric_limits<int>::max()) {
          // Cutting it would read 4294967306 as 10.
          engine::Log::Warning("Preference \"" + key + "\" holds " +
                               (i ? std::to_string(*i) : std::string("no whole number")) +
                               ", out of range; using the default");
          break;
        }
        values_.insert_or_assign(std::pmr::string(key, &pool_), static_cast<int>(*i));
        break;
      }
      case Tag::Float: {
        const auto* d = std::get_if<double>(&row.value);
        const auto* i = std::get_if<std::int64_t>(&row.value);
        // A whole number is accepted for a float too. NaN only stands in when the row holds no
        // number, which the pointer test below catches; a stored infinity or NaN still passes. A
        // finite 1e39 is refused, being past float's largest value of about 3.4e38.
        const double v = d ? *d : i ? static_cast<double>(*i) : std::nan("");
        if ((d == nullptr && i == nullptr) ||
            (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())) {
          engine::Log::Warning("Preference \"" + key + "\" holds a number out of range; " +
                               "using the default");
          break;
        }
        values_.insert_or_assign(std::pmr::string(key, &pool_), static_cast<float>(v));
        break;
      }
      case Tag::String:
        if (const auto* text = std::get_if<std::string>(&row.value)) {
          values_.insert_or_assign(std::pmr::string(key, &pool_), *text);
        } else {
          engine::Log::Warning("Preference \"" + key + "\" holds no text; using the default");
        }
        break;
      default:
        engine::Log::Warning("Preference \"" + key + "\" has an unknown type; ignored");
    }
  }
  // A save's lists take their room with the store, not in the frame of a save: at most
  // every key, and a few made since.
  const std::size_t room = values_.size() + kChangeRoom;
  keys_.reserve(room);
  stored_.reserve(room);
  texts_.reserve(room);
  types_.reserve(room);
  places_.reserve(room);
  changes_.reserve(room);
  std::size_t keyBytes = 0;
  for (const auto& [key, value] : values_) keyBytes += key.size();
  // Ten stored keys of 80 bytes in all ask for room for 42 keys and 80 + 32 * 32 = 1104 bytes.
  dirty_.reserve(room, keyBytes + kChangeRoom * kKeyBytes);
}

// Changes still marked are written even when nobody called Save or a group is still open.
PreferenceStore::~PreferenceStore() {
  groupDepth_ = 0;
  Write(true);  // closing the file then checkpoints it
}

PreferenceStore& PreferenceStore::Instance() { return StoreFile::Shared<PreferenceStore>(); }

void PreferenceStore::CloseInstance() { StoreFile::CloseShared<PreferenceStore>(); }

bool PreferenceStore::inMemoryOnly() const { return !file_->open(); }

const std::filesystem::path& PreferenceStore::path() const { return file_->path(); }

// Types are not converted: a key set as the int 5 and read with GetFloat gives the default, not
// 5.0.
template <class T>
T PreferenceStore::Get(std::string_view key, T defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  return Get<int>(key, defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  return Get<float>(key, defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get<std::string>(key, std::string(defaultValue));
}

// An equal value leaves the key unmarked and so costs no write. The type counts as well: the float
// 1 over the int 1 is a change. NaN never equals itself, so setting it marks the key each time.
void PreferenceStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, std::move(value));
  } else if (it->second == value) {
    return;
  } else {
    it->second = std::move(value);
  }
  dirty_.insert(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // A text set again, or changed, is kept in the string it has.
  if (auto it = values_.find(key); it != values_.end()) {
    if (std::string* held = std::get_if<std::string>(&it->second)) {
      if (*held == value) return;
      held->assign(value);
      dirty_.insert(key);
      return;
    }
  }
  // Reached by a new key, or by one that held a number and now becomes a text.
  Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

// The mark outlives the value: Write finds a marked key missing from the map and sends it as
// deleted.
void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.insert(key);
}

void PreferenceStore::Save() {
  if (groupDepth_ > 0) {
    saveAsked_ = true;
    return;
  }
  Write(false);
}

void PreferenceStore::BeginGroup() { ++groupDepth_; }

// Begin, Begin, Save, End, End writes once, at the second End, however many saves were asked for
// inside. An End without a Begin leaves the depth at 0.
void PreferenceStore::EndGroup() {
  if (groupDepth_ > 0) --groupDepth_;
  if (groupDepth_ > 0 || !saveAsked_) return;
  saveAsked_ = false;
  Write(false);
}

// Inside a group this does nothing and, unlike Save, is not remembered for the group's end. The
// write comes before the checkpoint so that the latest changes are part of it.
void PreferenceStore::Sync() {
  if (groupDepth_ > 0) return;
  Write(true);
  file_->Checkpoint();
}

void PreferenceStore::Write(bool retryNow) {
  if (dirty_.empty()) return;
  const StoreFile::Ready ready = file_->PrepareWrite(retryNow);
  if (ready == StoreFile::Ready::No) {
    // Memory only, or a copy that must not write: nothing will ever take these.
    const StoreFile::Mode mode = file_->mode();
    if (mode == StoreFile::Mode::Memory || mode == StoreFile::Mode::NotSaving) dirty_.clear();
    return;
  }
  // A fresh file needs every value held, not just the changed ones. Deleted keys are then left
  // out, as the file has no row of theirs.
  const bool everything = ready == StoreFile::Ready::FreshFile;
  // These are views into the keys of values_ or dirty_, so neither may change until the file's
  // Write has returned.
  std::vector<std::string_view>& keys = keys_;
  keys.clear();
  if (everything) {
    for (const auto& [key, value] : values_) keys.push_back(key);
  } else {
    keys.assign(dirty_.begin(), dirty_.end());
  }
  // Stored values, made before the changes point at them. Numbers and texts are kept apart:
  // a text goes into a string kept from an earlier save, whatever the slot held before.
  std::vector<SqliteDatabase::Value>& stored = stored_;
  std::vector<SqliteDatabase::Value>& texts = texts_;
  std::vector<int>& types = types_;
  std::vector<std::size_t>& places = places_;
  if (stored.size() < keys.size()) stored.resize(keys.size());
  types.clear();
  places.clear();
  std::size_t textCount = 0;
  // For a = 5, b = "x", c deleted and d = "y", types becomes 1, 3, 0, 3 and places 0, 0, 2, 1: a
  // uses stored[0], while b and d use texts[0] and texts[1].
  for (std::size_t n = 0; n < keys.size(); ++n) {
    auto it = values_.find(keys[n]);
    if (it == values_.end()) {
      stored[n] = std::int64_t{0};
      types.push_back(0);
      places.push_back(n);
    } else if (const int* i = std::get_if<int>(&it->second)) {
      stored[n] = std::int64_t{*i};
      types.push_back(static_cast<int>(Tag::Int));
      places.push_back(n);
    } else if (const float* f = std::get_if<float>(&it->second)) {
      stored[n] = static_cast<double>(*f);
      types.push_back(static_cast<int>(Tag::Float));
      places.push_back(n);
    } else {
      // texts may grow and move here, which is why places keeps indexes instead of pointers. It is
      // only ever given strings, so the std::get on the slot can't fail.
      if (textCount == texts.size()) texts.emplace_back(std::string());
      std::get<std::string>(texts[textCount]).assign(std::get<std::string>(it->second));
      types.push_back(static_cast<int>(Tag::String));
      places.push_back(textCount++);
    }
  }
  std::vector<StoreFile::Change>& changes = changes_;
  changes.clear();
  changes.reserve(keys.size());
  // Pointers are taken only now that both lists have their final size. A deleted key goes out with
  // type 0 and a null value; the zero in its slot is never read.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const SqliteDatabase::Value* value = nullptr;
    if (types[i] == static_cast<int>(Tag::String)) {
      value = &texts[places[i]];
    } else if (types[i] != 0) {
      value = &stored[places[i]];
    }
    changes.push_back({keys[i], types[i], value});
  }
  // Kept marked on failure, so the next save tries again.
  const bool written = file_->Write(changes);
  changes.clear();  // they point into what the next change may move
  keys.clear();
  if (written) dirty_.clear();
}

}  // namespace platform
