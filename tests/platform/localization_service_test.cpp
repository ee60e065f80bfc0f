/*
 * Checks how terms are looked up by language, how a language change is told to subscribers, and
 * how term files are read. Most tests use a fixture with two languages and a small set of terms in
 * memory, while the load tests read a temporary folder and the shipped content. A lookup depends
 * on the current language, so the tests set that first and then compare texts. Missing terms and
 * broken files are seen through the captured log.
 */
#include "platform/localization_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// The gaps differ on purpose: one term has an empty Indonesian text, which counts as a
// translation, and one has no English text at all, which counts as missing.
constexpr const char* kTerms = R"({ "terms": {
  "Shop/Title": { "Indonesia": "Toko", "English": "Shop" },
  "Tips/Empty": { "Indonesia": "", "English": "Tip" },
  "Only/Indonesian": { "Indonesia": "Hanya" }
} })";

class Localization : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the first language in the list becomes the current one without a further
    // call.
    service.SetLanguages({"Indonesia", "English"});
    ASSERT_TRUE(service.AddTerms(kTerms, "test.json"));
  }
  LocalizationService service;
};

TEST_F(Localization, TranslatesInTheCurrentLanguage) {
  EXPECT_EQ(service.CurrentLanguage(), "Indonesia");  // the first listed
  EXPECT_EQ(service.GetTranslation("Shop/Title"), "Toko");
  ASSERT_TRUE(service.SetCurrentLanguage("English"));
  EXPECT_EQ(service.GetTranslation("Shop/Title"), "Shop");
  EXPECT_EQ(service.GetTranslation("Tips/Empty"), "Tip");
  service.SetCurrentLanguage("Indonesia");
  EXPECT_EQ(service.GetTranslation("Tips/Empty"), "");  // empty as written: the caller decides
}

TEST_F(Localization, MissingTermGivesTheTermAndOneWarningPerTerm) {
  service.SetCurrentLanguage("English");
  engine::LogCapture log;
  EXPECT_EQ(service.GetTranslation("No/Such"), "No/Such");
  EXPECT_EQ(service.GetTranslation("No/Such"), "No/Such");
  EXPECT_EQ(service.GetTranslation("Only/Indonesian"), "Only/Indonesian");
  EXPECT_FALSE(service.HasTranslation("Only/Indonesian"));
  // Two lookups of the same missing term leave one warning, so a label that asks again and again
  // does not fill the log.
  EXPECT_EQ(log.CountContaining("No/Such"), 1u);
  EXPECT_TRUE(log.Contains("Only/Indonesian"));
}

TEST_F(Localization, ChangeNotifiesSubscribersOnlyOnARealChange) {
  int a = 0, b = 0;
  // Only the addresses of these are used, as the keys under which handlers are added and removed.
  int ownerA = 0, ownerB = 0;
  service.Subscribe(&ownerA, [&] { ++a; });
  service.Subscribe(&ownerB, [&] {
    ++b;
    // The subscriber leaves while the change is still being told, so the service must cope with
    // its list shrinking during the walk. It hears the first change and not the second.
    service.Unsubscribe(&ownerB);  // a view destroyed by the refresh itself
  });
  EXPECT_FALSE(service.SetCurrentLanguage("Klingon"));
  EXPECT_EQ(service.CurrentLanguage(), "Indonesia");
  service.SetCurrentLanguage("Indonesia");  // already current
  EXPECT_EQ(a + b, 0);
  service.SetCurrentLanguage("English");
  service.SetCurrentLanguage("Indonesia");
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  service.Unsubscribe(&ownerA);
  service.SetCurrentLanguage("English");
  EXPECT_EQ(a, 2);
}

// A handler that changes the language again: the inner change tells everyone of the new one,
// and the outer one still reaches every subscriber it began with.
TEST_F(Localization, ChangeFromInsideAHandlerStillTellsEveryone) {
  // Each entry joins the handler's name with the language it reads at that moment, so the list
  // shows both the order of the calls and what each one saw.
  std::vector<std::string> heard;
  int ownerA = 0, ownerB = 0, ownerC = 0;
  service.Subscribe(&ownerA, [&] { heard.push_back("a " + service.CurrentLanguage()); });
  service.Subscribe(&ownerB, [&] {
    heard.push_back("b " + service.CurrentLanguage());
    // The second call of this handler asks for the language that is already current, which tells
    // nobody and so ends the nesting.
    service.SetCurrentLanguage("Indonesia");
  });
  service.Subscribe(&ownerC, [&] { heard.push_back("c " + service.CurrentLanguage()); });
  service.SetCurrentLanguage("English");
  // The outer change reaches a and b in English. The change made in b then runs in full through a,
  // b and c, and only after it does the outer one go on to c, which by now reads Indonesian. That
  // is why c is heard twice.
  EXPECT_EQ(heard, (std::vector<std::string>{"a English", "b English", "a Indonesia", "b Indonesia",
                                             "c Indonesia", "c Indonesia"}));
  EXPECT_EQ(service.CurrentLanguage(), "Indonesia");
}

// The room a label needs for a term whichever language is chosen; a language without a text
// shows the term itself.
TEST_F(Localization, LongestTranslationCoversEveryLanguageAndTheTerm) {
  struct Case {
    const char* term;
    std::size_t longest;
  };
  // In all three rows the key itself is the longest: Shop/Title has 10 characters, while Toko and
  // Shop have 4.
  for (const Case& c : {Case{"Shop/Title", 10}, Case{"Only/Indonesian", 15}, Case{"No/Such", 7}}) {
    EXPECT_EQ(service.LongestTranslation(c.term), c.longest) << c.term;
  }
  ASSERT_TRUE(service.AddTerms(
      R"({"terms": {"T": {"Indonesia": "panjang sekali", "English": "x"}}})", "more.json"));
  EXPECT_EQ(service.LongestTranslation("T"), 14u);
}

TEST_F(Localization, BadTermFilesAreRefusedWithoutLosingTheGoodOnes) {
  engine::LogCapture log;
  EXPECT_FALSE(service.AddTerms("{ not json", "broken.json"));
  EXPECT_FALSE(service.AddTerms(R"({"other": {}})", "noterms.json"));
  // Odd values inside a well-formed file do not refuse it. The number for X and the English number
  // for Y are no texts, yet the Indonesian text of Y still loads.
  EXPECT_TRUE(service.AddTerms(R"({"terms": {"X": 5, "Y": {"English": 3, "Indonesia": "Ya"}}})",
                               "odd.json"));
  EXPECT_TRUE(log.Contains("broken.json"));
  EXPECT_EQ(service.GetTranslation("Shop/Title"), "Toko");
  EXPECT_EQ(service.GetTranslation("Y"), "Ya");
}

TEST(LocalizationLoad, MergesEveryTermsFileAndReadsTheLanguageList) {
  TempFolder root;
  std::filesystem::create_directories(root / "terms");
  std::filesystem::create_directories(root / "settings");
  WriteBytes(root / "settings/localization.json", R"({"languages": ["Indonesia", "English"]})");
  WriteBytes(root / "terms/hud.json", R"({"terms": {"A": {"Indonesia": "a-id", "English": "a"}}})");
  WriteBytes(root / "terms/shop.json",
             R"({"terms": {"B": {"Indonesia": "b-id", "English": "b"}}})");
  // This is not JSON, and it lies beside the term files to show that it does not disturb the load.
  WriteBytes(root / "terms/notes.txt", "ignored");
  LocalizationService service;
  service.Load(root.path());
  EXPECT_EQ(service.GetAllLanguages(), (std::vector<std::string>{"Indonesia", "English"}));
  service.SetCurrentLanguage("English");
  EXPECT_EQ(service.GetTranslation("A"), "a");
  EXPECT_EQ(service.GetTranslation("B"), "b");
}

// Every shipped terms file must load: a broken one would show raw term keys in play.
TEST(LocalizationLoad, ShippedTermsLoadWithoutWarnings) {
  engine::LogCapture log;
  LocalizationService service;
  service.Load(DataFolder::Content());
  EXPECT_EQ(service.GetAllLanguages(), (std::vector<std::string>{"Indonesia", "English"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace platform
