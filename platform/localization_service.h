#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Terms per language, the current language and a change notification.
// Terms come from data/terms/*.json ({"terms": {"<term>": {"<language>": "text"}}});
// the language list and the first language from data/settings/localization.json
// ({"languages": ["Indonesia", "English"]}). Main thread only.
class LocalizationService {
 public:
  // Shared service, filled from DataFolder::Content() on first use.
  static LocalizationService& Instance();

  LocalizationService();
  LocalizationService(const LocalizationService&) = delete;
  LocalizationService& operator=(const LocalizationService&) = delete;

  // Reads <contentRoot>/settings/localization.json and every <contentRoot>/terms/*.json.
  void Load(const std::filesystem::path& contentRoot);
  // Merges one terms file's text; false (and a warning) when it isn't valid.
  bool AddTerms(std::string_view jsonText, std::string_view sourceName);
  // The language list, in order; the current language becomes the first when it isn't listed.
  void SetLanguages(std::vector<std::string> languages);
  void Clear();

  const std::vector<std::string>& GetAllLanguages() const { return languages_; }
  bool HasLanguage(std::string_view language) const;
  const std::string& CurrentLanguage() const { return current_; }
  // Switches and notifies the subscribers; false and nothing changes for an unknown
  // name; true and no notification when it is already current.
  bool SetCurrentLanguage(std::string_view language);
  // The device's language as the service names it ($LANG: "id..." is Indonesia),
  // the first language when that one isn't listed.
  std::string GetDeviceLanguage() const;

  // The text of `term` in the current language (may be empty when the file says so).
  // A term without a text in that language gives the term itself and one warning per term.
  std::string GetTranslation(std::string_view term) const;
  // The same, read where it is kept: valid until the texts are loaded again, or, for a term
  // without a text, as long as `term`.
  std::string_view Translation(std::string_view term) const;
  bool HasTranslation(std::string_view term) const;
  // The longest text `term` has in any language (the term itself at least): the room a
  // label showing it needs whichever language is chosen.
  std::size_t LongestTranslation(std::string_view term) const;

  // Language-change notification, keyed by owner so removal works.
  // Subscribing an owner again replaces its handler.
  void Subscribe(const void* owner, std::function<void()> handler);
  void Unsubscribe(const void* owner);
  std::size_t subscriberCount() const { return subscribers_.size(); }

 private:
  struct Subscriber {
    const void* owner;
    std::function<void()> handler;
  };

  std::vector<std::string> languages_;
  std::string current_;
  // term -> language -> text
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms_;
  mutable std::set<std::string, std::less<>> warned_;
  // Room for every localized text the game's scenes hold at once, so that a text made in
  // play subscribes without growing the list.
  static constexpr std::size_t kSubscriberRoom = 512;
  std::vector<Subscriber> subscribers_;
  std::vector<const void*> owners_;  // a change's list of those to tell, kept for its room
  bool notifying_ = false;
};

}  // namespace platform
