/*
 * Plays sounds by id from a JSON table, through a backend if one is set, and records plays and
 * stops either way. Play looks the id up, records it and adds an entry with a new handle to
 * playing_. Nothing here is told when a one-shot ends, so ForgetFinished works it out from start
 * time and length. Items, records and playing entries point into names_ and items_, whose entries
 * are therefore not erased here. The volume sent to the backend combines the item's with its
 * category's.
 */
#include "platform/audio_toolkit.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/log.h"
#include "engine/time.h"
#include "platform/audio_backend.h"
#include "platform/data_folder.h"
#include "platform/json.h"

namespace platform {
namespace {

// The finite check comes first because std::clamp would pass a NaN through; such a volume counts
// as full.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

}  // namespace

AudioToolkit& AudioToolkit::Instance() {
  static AudioToolkit* toolkit = [] {
    auto* t = new AudioToolkit();  // lives to the end of the process
    auto file = DataFolder::Content() / "settings" / "audio.json";
    std::error_code ec;
    // Without a table file the toolkit starts empty. The error_code form doesn't throw, so a path
    // that can't be examined counts as missing.
    if (std::filesystem::exists(file, ec)) t->LoadTableFile(file);
    return t;
  }();
  return *toolkit;
}

// Real (unscaled) engine time: a one-shot still ends while the game is paused.
AudioToolkit::AudioToolkit() : clock_([] { return engine::Time::unscaledTimeAsDouble(); }) {
  playing_.reserve(kPlayingRoom);  // more than ever sound at once
  // The records' whole room now: the first sound of a run records without making it.
  events_.reserve(2 * kEventsKept);
}

AudioToolkit::~AudioToolkit() = default;

namespace {

// The table's object, already parsed: parsed text is never written out and read again.
bool LoadRoot(AudioToolkit& toolkit, const nlohmann::json& root, std::string_view sourceName) {
  if (!root.is_object()) {
    engine::Log::Warning(std::string(sourceName) + ": expected a JSON object");
    return false;
  }
  if (const auto* cats = Json::Find(root, "categories"); cats && cats->is_object()) {
    for (const auto& [name, c] : cats->items()) {
      const std::string entry = "category \"" + name + "\"";
      toolkit.AddCategory(name, Json::Get<float>(c, "volume", 1.0f, {sourceName, entry}));
    }
  } else if (cats != nullptr) {
    engine::Log::Warning(std::string(sourceName) + ": \"categories\" is not an object");
  }
  const auto* items = Json::Find(root, "items");
  // Without items the load fails, though categories read above stay applied; a faulty categories
  // block alone only warns.
  if (items == nullptr || !items->is_object()) {
    engine::Log::Warning(std::string(sourceName) + ": no \"items\" object");
    return false;
  }
  for (const auto& [id, it] : items->items()) {
    const std::string entry = "sound \"" + id + "\"";
    if (!it.is_object()) {
      engine::Log::Warning(std::string(sourceName) + ": " + entry + " is not an object; skipped");
      continue;
    }
    const Json::Place place{sourceName, entry};
    AudioToolkit::Item item;
    item.id = id;
    item.category = Json::Get<std::string>(it, "category", std::string(), place);
    item.volume = Clamp01(Json::Get<float>(it, "volume", 1.0f, place));
    item.loop = Json::Get<bool>(it, "loop", false, place);
    const float length = Json::Get<float>(it, "length", 1.0f, place);
    // A negative length becomes 0, and a one-shot of length 0 counts as ended at once. Loops
    // ignore their length.
    item.length = std::isfinite(length) ? std::max(0.0f, length) : 1.0f;
    if (item.category.empty()) {
      engine::Log::Warning(std::string(sourceName) + ": sound \"" + id + "\" has no category");
    }
    toolkit.AddItem(std::move(item));
  }
  return true;
}

}  // namespace

bool AudioToolkit::LoadTable(std::string_view jsonText, std::string_view sourceName) {
  auto root = Json::Parse(jsonText, sourceName);
  return root && LoadRoot(*this, *root, sourceName);
}

bool AudioToolkit::LoadTableFile(const std::filesystem::path& file) {
  auto root = Json::ParseFile(file);
  return root && LoadRoot(*this, *root, file.string());
}

void AudioToolkit::AddItem(Item item) {
  // Makes the category known even if the table doesn't list it; one already there keeps its volume
  // and switch.
  if (!item.category.empty() && !categories_.contains(item.category)) {
    categories_.emplace(item.category, Category{});
  }
  // Names of the table kept now, so a play records without looking them up or making them.
  Intern(item.id);
  const Names::iterator name = names_.find(item.id);
  const std::string* category = item.category.empty() ? nullptr : Intern(item.category);
  auto it = items_.find(item.id);
  if (it == items_.end()) {
    std::string id = item.id;
    it = items_.emplace(std::move(id), Known{std::move(item), name, category}).first;
    byId_.emplace(it->first, &it->second);
  } else {
    // Same node: playing entries keep pointing at it.
    it->second.item = std::move(item);
    it->second.name = name;
    it->second.category = category;
  }
}

void AudioToolkit::AddCategory(std::string_view category, float volume) {
  auto it = categories_.find(category);
  if (it == categories_.end()) {
    categories_.emplace(std::string(category), Category{Clamp01(volume), true});
  } else {
    // The on switch is left alone, so loading a table or setting a volume doesn't unmute a
    // category.
    it->second.volume = Clamp01(volume);
  }
}

const AudioToolkit::Item* AudioToolkit::FindItem(std::string_view id) const {
  const Known* known = FindKnown(id);
  return known != nullptr ? &known->item : nullptr;
}

const AudioToolkit::Known* AudioToolkit::FindKnown(std::string_view id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// An item at 0.8 in a category at 0.5 gives 0.4. A category that is off gives 0 but keeps its own
// volume, so switching it on brings back the 0.4.
float AudioToolkit::EffectiveVolume(const Item& item) const {
  auto it = categories_.find(item.category);
  if (it == categories_.end()) return item.volume;
  return it->second.on ? item.volume * it->second.volume : 0.0f;
}

const std::string& AudioToolkit::Name::Empty() {
  static const std::string empty;
  return empty;
}

// Returns the address of the key held in names_, which outlasts the caller's text. Items and
// records keep such pointers, so an entry must stay as long as they do.
const std::string* AudioToolkit::Intern(std::string_view name) {
  auto it = names_.find(name);
  if (it == names_.end()) it = names_.emplace(std::string(name), 0).first;
  return &it->first;
}

void AudioToolkit::MakeRoomForRecord() {
  // A long session keeps only the recent records; the buffer never grows past its first size.
  if (events_.capacity() < 2 * kEventsKept) events_.reserve(2 * kEventsKept);
  // Dropping the oldest kEventsKept in one go means the rest is shifted once in a while, not at
  // each record. It has to happen before the push, which would otherwise grow the buffer.
  if (events_.size() == events_.capacity()) {
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kEventsKept));
  }
}

void AudioToolkit::RecordKnown(EventKind kind, const Known& known) {
  MakeRoomForRecord();
  if (kind == EventKind::Play) ++known.name->second;
  events_.push_back({kind, Name(&known.name->first),
                     known.category != nullptr ? Name(known.category) : Name(), clock_()});
}

void AudioToolkit::Record(EventKind kind, std::string_view id, std::string_view category) {
  MakeRoomForRecord();
  auto it = names_.find(id);
  if (it == names_.end()) it = names_.emplace(std::string(id), 0).first;
  // Counted beside the name, not by scanning events_, so the count survives the dropping of old
  // records.
  if (kind == EventKind::Play) ++it->second;
  Name cat = category.empty() ? Name() : Name(Intern(category));
  events_.push_back({kind, Name(&it->first), cat, clock_()});
}

void AudioToolkit::Play(std::string_view id) {
  const Known* known = FindKnown(id);
  if (known == nullptr) {
    // An unknown sound is still recorded and counted but gets no handle; the warning comes once
    // for each id.
    Record(EventKind::Play, id, "");
    if (!warned_.contains(id)) {
      warned_.emplace(id);
      engine::Log::Warning("Unknown sound \"" + std::string(id) + "\"");
    }
    return;
  }
  RecordKnown(EventKind::Play, *known);
  const Item* item = &known->item;
  // Each play has its own handle, so one id can sound several times at once; Stop(id) ends all of
  // them.
  int handle = nextHandle_++;
  // One-shots that have ended are forgotten here too when the room is full, not only at a
  // stop or a look: a long run of plays alone never grows the list.
  if (playing_.size() == playing_.capacity()) ForgetFinished();
  playing_.push_back({handle, item, clock_()});
  if (backend_ != nullptr)
    backend_->Play(handle, item->id, item->category, EffectiveVolume(*item), item->loop);
}

// Stops the playing entries that match accepts and closes the gaps. With handles 1, 2 and 3 and a
// match on 2, handle 3 moves to index 1, kept ends at 2 and the list is cut to two.
template <typename Match>
void AudioToolkit::StopWhere(Match match) {
  // One-shots that have run out leave first, without a record, so only sounds still playing count
  // as stopped.
  ForgetFinished();
  // Stable partition by hand: the stopped ones are recorded in play order, nothing is copied out.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    const Playing p = playing_[i];
    if (!match(p)) {
      playing_[kept++] = p;
      continue;
    }
    Record(EventKind::Stop, p.item->id, p.item->category);
    if (backend_ != nullptr) backend_->Stop(p.handle);
  }
  playing_.resize(kept);
}

void AudioToolkit::Stop(std::string_view id) {
  const Item* item = FindItem(id);
  bool any = false;
  StopWhere([&](const Playing& p) {
    bool hit = p.item->id == id;
    any = any || hit;
    return hit;
  });
  // A stop of something not playing is still recorded: callers' intent is visible.
  if (!any) Record(EventKind::Stop, id, item != nullptr ? item->category : "");
}

void AudioToolkit::PlayMusic(std::string_view id) {
  // Has to precede the assignment, since StopMusic reads the old id from music_. Playing the
  // current music again therefore restarts it.
  StopMusic();
  music_ = std::string(id);
  Play(id);
}

void AudioToolkit::StopMusic() {
  if (music_.empty()) return;
  std::string id = std::move(music_);
  // A moved-from string has no promised content, and an empty music_ is what marks that no music
  // is set.
  music_.clear();
  Stop(id);
}

void AudioToolkit::StopAll() {
  StopWhere([](const Playing&) { return true; });
  music_.clear();
}

void AudioToolkit::StopAll(std::string_view category) {
  StopWhere([&](const Playing& p) { return p.item->category == category; });
  // Otherwise a later StopMusic would record a second stop for music this call has ended.
  if (const Item* m = FindItem(music_); m != nullptr && m->category == category) music_.clear();
}

// A one-shot of length 2 started at 10.0 is dropped from 12.0 on. The length is read from the item
// each time, so replacing a playing item through AddItem also changes when it ends.
void AudioToolkit::ForgetFinished() const {
  double now = clock_();
  std::erase_if(playing_, [now](const Playing& p) {
    return !p.item->loop && now >= p.start + static_cast<double>(p.item->length);
  });
}

bool AudioToolkit::IsPlaying(std::string_view id) const {
  ForgetFinished();
  return std::any_of(playing_.begin(), playing_.end(),
                     [id](const Playing& p) { return p.item->id == id; });
}

void AudioToolkit::SetCategoryVolume(std::string_view category, float volume) {
  AddCategory(category, volume);
  if (backend_ == nullptr) return;
  for (const Playing& p : playing_) {
    if (p.item->category == category) backend_->SetVolume(p.handle, EffectiveVolume(*p.item));
  }
}

float AudioToolkit::GetCategoryVolume(std::string_view category) const {
  auto it = categories_.find(category);
  return it == categories_.end() ? 1.0f : it->second.volume;
}

void AudioToolkit::SetCategoryOn(std::string_view category, bool on) {
  auto it = categories_.find(category);
  if (it == categories_.end()) it = categories_.emplace(std::string(category), Category{}).first;
  // Switching off doesn't stop sounds: they go on at volume 0, and those still playing are heard
  // again once the category is on.
  it->second.on = on;
  if (backend_ == nullptr) return;
  for (const Playing& p : playing_) {
    if (p.item->category == category) backend_->SetVolume(p.handle, EffectiveVolume(*p.item));
  }
}

bool AudioToolkit::IsCategoryOn(std::string_view category) const {
  auto it = categories_.find(category);
  return it == categories_.end() || it->second.on;
}

void AudioToolkit::SetClock(std::function<double()> clock) {
  // An empty function is ignored, since clock_ is called without a check.
  if (clock) clock_ = std::move(clock);
}

std::size_t AudioToolkit::PlayCount(std::string_view id) const {
  auto it = names_.find(id);
  return it == names_.end() ? 0 : it->second;
}

void AudioToolkit::ClearEvents() {
  events_.clear();
  // The counts go to 0 but the names stay, because each known item points at its entry.
  for (auto& [name, plays] : names_) plays = 0;
}

void AudioToolkit::Reset() {
  // The backend is told of these stops but no record is made, as the records are wiped too. The
  // table, the category settings and the ids already warned about stay.
  if (backend_ != nullptr) {
    for (const Playing& p : playing_) backend_->Stop(p.handle);
  }
  playing_.clear();
  ClearEvents();
  music_.clear();
}

}  // namespace platform
