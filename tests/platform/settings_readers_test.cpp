// The settings files (data/settings/*.json) and the term files are outside input: a file of
// any kind gives a warning and defaults, never a crash or a hang.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/ads_settings.h"
#include "platform/audio_toolkit.h"
#include "platform/games_service_settings.h"
#include "platform/localization_service.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// One settings or term reader under test. The strings are literals, so copies of a Reader stay
// valid after the vector that held them is gone.
struct Reader {
  const char* name;
  const char* file;        // under the content folder
  const char* wrongTypes;  // the reader's own text with values of the wrong kind
  // Reads the content folder; true when what was read is all defaults.
  std::function<bool(const std::filesystem::path& root)> readsDefaults;
};

// The first entry must stay Audio: the last test in this file takes its text by index.
std::vector<Reader> Readers() {
  return {
      {"Audio", "settings/audio.json",
       R"({"categories": {"sfx": {"volume": "loud"}},
           "items": {"sfxTap": {"category": 3, "volume": [1], "loop": "yes", "length": {}}}})",
       [](const std::filesystem::path& root) {
         AudioToolkit audio;
         audio.LoadTableFile(root / "settings/audio.json");
         const AudioToolkit::Item* tap = audio.FindItem("sfxTap");
         // Two outcomes count as defaults: the file was rejected and the sound is unknown, or the
         // sound was kept with each bad value replaced. An unknown category also has volume 1.
         return audio.GetCategoryVolume("sfx") == 1.0f &&
                (tap == nullptr || (tap->category.empty() && tap->volume == 1.0f && !tap->loop &&
                                    tap->length == 1.0f));
       }},
      {"Ads", "settings/ads.json",
       R"({"android": {"app_id": 5, "rewarded_id": {}}, "ios": ["r"], "unused_network_token": 3,
           "simulation": {"fill_rate": "all", "reward_earned": 1, "show_fails": "yes",
           "callback_thread": ["worker"], "seed": -4}})",
       [](const std::filesystem::path& root) {
         // Compared with a default-built object, so the check follows when a default changes.
         const AdsSettings defaults;
         const auto s = AdsSettings::FromFile(root / "settings/ads.json");
         // No settings at all is as good as settings with each field at its default.
         return !s || (s->android.appId.empty() && s->android.rewardedId.empty() &&
                       s->ios.rewardedId.empty() && s->unusedNetworkToken.empty() &&
                       s->fillRate == defaults.fillRate &&
                       s->rewardEarned == defaults.rewardEarned && !s->showFails &&
                       s->callbackThread == defaults.callbackThread && s->seed == defaults.seed);
       }},
      {"GamesService", "settings/games_service.json",
       R"({"ids": {"served_dish_10": 10}, "simulation": {"delay_seconds": "soon"}})",
       [](const std::filesystem::path& root) {
         return !GamesServiceSettings::FromFile(root / "settings/games_service.json").usable;
       }},
      {"Languages", "settings/localization.json", R"({"languages": [1, null, {}]})",
       [](const std::filesystem::path& root) {
         // Loads the whole content folder; an entry that is a number, null or an empty object must
         // not become a language.
         LocalizationService service;
         service.Load(root);
         return service.GetAllLanguages().empty();
       }},
      {"Terms", "terms/core.json", R"({"terms": {"A": "text", "B": {"English": 5}}})",
       [](const std::filesystem::path& root) {
         LocalizationService service;
         // The folder has no localization.json in this case, so the language is set by hand before
         // the load.
         service.SetLanguages({"English"});
         service.Load(root);
         // A term without a usable text translates to its own key, so "B" gives "B" when its
         // English value is the number 5.
         return service.GetTranslation("B") == "B";
       }},
  };
}

struct Case {
  Reader reader;
  test::HostileFile file;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.reader.name << " " << c.file.name; }

// Pairs each reader with each hostile file. The wrong-types text is passed in because it differs
// per reader, while the file kinds are shared.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Reader& r : Readers()) {
    for (const test::HostileFile& f : test::HostileFiles(r.wrongTypes)) cases.push_back({r, f});
  }
  return cases;
}

class SettingsReaderHostile : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsReaderHostile, WarnsAndKeepsTheDefaults) {
  const auto& [reader, file] = GetParam();
  TempFolder root;
  // Both folders are made because reader.file may lie in either one.
  std::filesystem::create_directories(root / "settings");
  std::filesystem::create_directories(root / "terms");
  const auto path = root / reader.file;
  // The file is made before the capture starts, so the log holds only what the reader says.
  file.make(path);
  engine::LogCapture log;
  // EXPECT and not ASSERT, so the warning is still checked when the values are wrong.
  EXPECT_TRUE(reader.readsDefaults(root.path()));
  // A missing settings file is not worth a word; everything else names the file.
  const std::string name = file.name;
  if (name != "Missing") {
    // Readers may name the file by full path or by bare name; either is enough to find it.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, path.string()) ||
                log.Contains(engine::LogLevel::Warning, path.filename().string()))
        << "no warning naming the file";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsReaderHostile, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           // Joins the two names, as in Audio_Missing, which keeps the names
                           // unique across the product.
                           return std::string(info.param.reader.name) + "_" + info.param.file.name;
                         });

// A value of the wrong kind is reported with the file, the entry and the key.
TEST(SettingsReader, WrongKindNamesTheFileTheEntryAndTheKey) {
  TempFolder root;
  std::filesystem::create_directories(root / "settings");
  // The same text as the Audio case above: "sfxTap" has the volume [1], a list, and the category
  // "sfx" has the volume "loud", a text. The messages expected below depend on those values.
  test::WriteText(root / "settings/audio.json", Readers()[0].wrongTypes);
  engine::LogCapture log;
  AudioToolkit audio;
  audio.LoadTableFile(root / "settings/audio.json");
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Warning,
      (root / "settings/audio.json").string() + ": sound \"sfxTap\": \"volume\" holds a list"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "category \"sfx\": \"volume\" holds a text"));
}

}  // namespace
}  // namespace platform
