/*
 * Turns JSON files into a table of texts by term and language, and answers lookups through the
 * name of the current language. Loading merges file after file into that table, so later entries
 * replace earlier ones. Lookups search it with string views and fall back to the term itself when
 * the current language has no text. A switch through SetCurrentLanguage stores the new name first
 * and then calls the subscribers, so their handlers already read the new texts. Loading,
 * SetLanguages and Clear change the same state without calling them.
 */
#include "platform/localization_service.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/log.h"
#include "engine/text_file.h"
#include "platform/data_folder.h"
#include "platform/json.h"

namespace platform {

// The lambda runs once, on the first call, so the texts are loaded before any caller gets the
// reference.
LocalizationService& LocalizationService::Instance() {
  static LocalizationService* service = [] {
    auto* s = new LocalizationService();  // lives to the end of the process
    s->Load(DataFolder::Content());
    return s;
  }();
  return *service;
}

LocalizationService::LocalizationService() {
  subscribers_.reserve(kSubscriberRoom);
  owners_.reserve(kSubscriberRoom);
}

// Adds to what is already held; call Clear first for a fresh start. A missing settings file leaves
// the languages as they were, and the terms are still read.
void LocalizationService::Load(const std::filesystem::path& contentRoot) {
  std::error_code ec;
  auto settingsFile = contentRoot / "settings" / "localization.json";
  if (std::filesystem::exists(settingsFile, ec)) {
    if (auto settings = Json::ParseFile(settingsFile)) {
      std::vector<std::string> languages;
      if (const auto* list = Json::Find(*settings, "languages"); list && list->is_array()) {
        for (const auto& name : *list) {
          if (name.is_string()) {
            languages.push_back(name.get<std::string>());
          } else {
            engine::Log::Warning(settingsFile.string() + ": \"languages\" holds an entry " +
                                 "that is not text; skipped");
          }
        }
      }
      // An empty list is not passed on, since SetLanguages would then drop the languages already
      // set and blank the current one.
      if (languages.empty()) {
        engine::Log::Warning(settingsFile.string() + ": no \"languages\" list");
      } else {
        SetLanguages(std::move(languages));
      }
    }
  }

  auto folder = contentRoot / "terms";
  std::vector<std::filesystem::path> files;
  // A folder that can't be opened, or an error while stepping, ends the loop through ec; the files
  // found until then are still read.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());  // merge order doesn't depend on the file system
  // If a.json and b.json both give a term an English text, the one from b.json stays.
  for (const auto& file : files) {
    if (std::optional<std::string> text = engine::TextFile::Read(file.string())) {
      AddTerms(*text, file.string());
    }
  }
}

// Bad entries are skipped one by one and the good ones around them are kept, so true means the
// file had a "terms" object, not that all of it was taken.
bool LocalizationService::AddTerms(std::string_view jsonText, std::string_view sourceName) {
  auto root = Json::ParseObject(jsonText, sourceName);
  if (!root) return false;
  const auto* terms = Json::Find(*root, "terms");
  if (terms == nullptr || !terms->is_object()) {
    engine::Log::Warning(std::string(sourceName) + ": no \"terms\" object");
    return false;
  }
  for (const auto& [term, texts] : terms->items()) {
    if (!texts.is_object()) {
      engine::Log::Warning(std::string(sourceName) + ": term \"" + term + "\" is not an object");
      continue;
    }
    auto& entry = terms_[term];
    for (const auto& [language, text] : texts.items()) {
      if (!text.is_string()) {
        engine::Log::Warning(std::string(sourceName) + ": term \"" + term + "\" in " + language +
                             " is not text");
        continue;
      }
      entry[language] = text.get<std::string>();
    }
  }
  return true;
}

// With "English" current, the list {"Indonesia", "English"} keeps it; a new service, whose current
// name is empty, goes to "Indonesia". An empty list leaves no current language.
void LocalizationService::SetLanguages(std::vector<std::string> languages) {
  languages_ = std::move(languages);
  if (!HasLanguage(current_)) current_ = languages_.empty() ? std::string() : languages_.front();
}

// Subscribers stay. Forgetting the warned terms lets each be reported again after a reload.
void LocalizationService::Clear() {
  languages_.clear();
  current_.clear();
  terms_.clear();
  warned_.clear();
}

bool LocalizationService::HasLanguage(std::string_view language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

bool LocalizationService::SetCurrentLanguage(std::string_view language) {
  if (!HasLanguage(language)) {
    engine::Log::Warning("No language \"" + std::string(language) + "\"");
    return false;
  }
  if (current_ == language) return true;
  current_.assign(language);
  // Those subscribed when the change happened; one removed meanwhile is skipped. The list
  // is kept for its room (a change told from inside a handler makes its own).
  std::vector<const void*> nested;
  std::vector<const void*>& owners = notifying_ ? nested : owners_;
  const bool outermost = !notifying_;
  notifying_ = true;
  owners.clear();
  for (const auto& s : subscribers_) owners.push_back(s.owner);
  for (const void* owner : owners) {
    // Looked up afresh by owner because a handler may subscribe or unsubscribe others, which moves
    // the entries. An owner added during the loop is not in the list and isn't told of this
    // change.
    auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                           [owner](const Subscriber& s) { return s.owner == owner; });
    if (it == subscribers_.end()) continue;
    auto handler = it->handler;  // it may unsubscribe itself
    handler();
  }
  if (outermost) notifying_ = false;
  return true;
}

// Lengths are in bytes, so a UTF-8 letter outside ASCII counts more than once. A 4-byte term with
// texts of 6 and 9 bytes gives 9.
std::size_t LocalizationService::LongestTranslation(std::string_view term) const {
  std::size_t longest = term.size();  // shown when a language has no text for it
  auto it = terms_.find(term);
  if (it == terms_.end()) return longest;
  for (const auto& [language, text] : it->second) longest = std::max(longest, text.size());
  return longest;
}

// "id_ID.UTF-8" gives "Indonesia"; an unset LANG or any other start gives "English". With no
// languages loaded the name is returned unchecked, which also keeps front() off an empty list.
std::string LocalizationService::GetDeviceLanguage() const {
  const char* lang = std::getenv("LANG");
  std::string_view code = lang != nullptr ? lang : "";
  std::string name = code.starts_with("id") ? "Indonesia" : "English";
  if (HasLanguage(name) || languages_.empty()) return name;
  return languages_.front();
}

std::string LocalizationService::GetTranslation(std::string_view term) const {
  return std::string(Translation(term));
}

std::string_view LocalizationService::Translation(std::string_view term) const {
  auto it = terms_.find(term);
  if (it != terms_.end()) {
    auto text = it->second.find(current_);
    if (text != it->second.end()) return text->second;
  }
  // Keyed by term alone: one reported in one language is not reported again after a switch to
  // another.
  if (!warned_.contains(term)) {
    warned_.emplace(term);
    engine::Log::Warning("No translation of \"" + std::string(term) + "\" in " + current_);
  }
  return term;
}

// An empty text counts as a translation here, and a miss logs nothing, unlike Translation.
bool LocalizationService::HasTranslation(std::string_view term) const {
  auto it = terms_.find(term);
  return it != terms_.end() && it->second.contains(current_);
}

// Replacing a handler keeps the owner's place in the calling order. An empty handler is refused
// because calling it would throw.
void LocalizationService::Subscribe(const void* owner, std::function<void()> handler) {
  if (owner == nullptr || !handler) return;
  for (auto& s : subscribers_) {
    if (s.owner == owner) {
      s.handler = std::move(handler);
      return;
    }
  }
  subscribers_.push_back({owner, std::move(handler)});
}

void LocalizationService::Unsubscribe(const void* owner) {
  std::erase_if(subscribers_, [owner](const Subscriber& s) { return s.owner == owner; });
}

}  // namespace platform
