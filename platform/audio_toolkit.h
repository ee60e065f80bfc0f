#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class IAudioBackend;

// Named sound items in named categories ("MUSIC", "GeneralSFX", ...), each
// with a volume and an on/off switch. The item table comes from
// data/settings/audio.json: {"categories": {"MUSIC": {"volume": 1}},
//   "items": {"mskMenuLoop": {"category": "MUSIC", "volume": 1, "loop": true, "length": 30}}}.
// Every play and stop is recorded (tests read them). Main thread only.
class AudioToolkit {
 public:
  enum class EventKind { Play, Stop };
  // A name the toolkit keeps for its whole life: recording a play copies no text.
  class Name {
   public:
    Name() = default;
    explicit Name(const std::string* text) : text_(text) {}
    const std::string& str() const { return text_ != nullptr ? *text_ : Empty(); }
    operator const std::string&() const { return str(); }  // NOLINT: reads as the string
    bool empty() const { return str().empty(); }
    friend bool operator==(const Name& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const Name& a, const Name& b) { return a.str() == b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const Name& n) { return out << n.str(); }

   private:
    static const std::string& Empty();
    const std::string* text_ = nullptr;
  };
  struct Event {
    EventKind kind;
    Name id;
    Name category;  // empty for an id the table doesn't know
    double time;    // seconds on the toolkit's clock (engine unscaled time)
  };
  struct Item {
    std::string id;
    std::string category;
    float volume = 1.0f;
    bool loop = false;
    float length = 1.0f;  // seconds a one-shot counts as playing
  };

  // Shared toolkit, its table read from DataFolder::Content() on first use.
  static AudioToolkit& Instance();

  AudioToolkit();
  ~AudioToolkit();
  AudioToolkit(const AudioToolkit&) = delete;
  AudioToolkit& operator=(const AudioToolkit&) = delete;

  // Adds or replaces items and categories; false (and a warning) for bad text.
  bool LoadTable(std::string_view jsonText, std::string_view sourceName);
  bool LoadTableFile(const std::filesystem::path& file);
  void AddItem(Item item);
  void AddCategory(std::string_view category, float volume = 1.0f);
  const Item* FindItem(std::string_view id) const;

  // Unknown ids are recorded, warned about once and not played.
  void Play(std::string_view id);
  void Stop(std::string_view id);  // every playing instance of that id
  // The one music track: stops the current one, plays `id` from its start.
  void PlayMusic(std::string_view id);
  void StopMusic();
  const std::string& currentMusic() const { return music_; }
  void StopAll();
  void StopAll(std::string_view category);
  bool IsPlaying(std::string_view id) const;

  void SetCategoryVolume(std::string_view category, float volume);
  float GetCategoryVolume(std::string_view category) const;  // 1 for an unknown category
  void SetCategoryOn(std::string_view category, bool on);
  bool IsCategoryOn(std::string_view category) const;

  // Not owned; null means record only.
  void SetBackend(IAudioBackend* backend) { backend_ = backend; }
  // Seconds for the records and one-shot lengths (default: the engine's unscaled time).
  void SetClock(std::function<double()> clock);

  // The most recent records, oldest first (at least the last kEventsKept).
  const std::vector<Event>& events() const { return events_; }
  // Every play of `id` since the last clear, also those dropped from events().
  std::size_t PlayCount(std::string_view id) const;
  void ClearEvents();
  static constexpr std::size_t kEventsKept = 4096;
  static constexpr std::size_t kPlayingRoom = 64;
  // Forgets what plays and what was recorded; the table and volumes stay.
  void Reset();

 private:
  struct Category {
    float volume = 1.0f;
    bool on = true;
  };
  struct Playing {
    int handle;
    const Item* item;
    double start;
  };

  float EffectiveVolume(const Item& item) const;
  template <typename Match>
  void StopWhere(Match match);
  const std::string* Intern(std::string_view name);
  void Record(EventKind kind, std::string_view id, std::string_view category);
  void ForgetFinished() const;

  // Every id and category ever recorded, with its play count; nodes never move.
  using Names = std::map<std::string, std::size_t, std::less<>>;
  // An item with its names as kept in names_: a play of it looks nothing else up.
  struct Known {
    Item item;
    Names::iterator name;
    const std::string* category = nullptr;  // null for none
  };
  const Known* FindKnown(std::string_view id) const;
  void RecordKnown(EventKind kind, const Known& known);
  void MakeRoomForRecord();

  std::map<std::string, Known, std::less<>> items_;
  // The same items by id, for a play's look-up (items are never removed; the ids are the
  // keys of items_).
  std::unordered_map<std::string_view, Known*> byId_;
  std::map<std::string, Category, std::less<>> categories_;
  mutable std::vector<Playing> playing_;
  std::vector<Event> events_;
  Names names_;
  mutable std::set<std::string, std::less<>> warned_;
  std::string music_;
  int nextHandle_ = 1;
  IAudioBackend* backend_ = nullptr;
  std::function<double()> clock_;
};

}  // namespace platform
