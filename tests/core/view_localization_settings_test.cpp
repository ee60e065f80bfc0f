/*
 * Checks how a language choice travels from the settings view through the localization service to
 * the texts on screen. The views subscribe to the service and translate their current term again
 * when the language changes; a term without a translation is shown as it is. The fixture resets
 * the shared service to two languages and a small set of terms. Order matters in several tests:
 * components built inside a BuildScope wake when it closes, so fields have to be set before that,
 * and Start runs on the first frame.
 */
#include "core/view_localization_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization_controller.h"
#include "core/text_localize_extension.h"
#include "core/view_loading_tips.h"
#include "core/view_localized_text.h"
#include "core/view_objective_text.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "platform/localization_service.h"

namespace {

// OnlyIndonesian has no English entry and Blank has empty ones; both lead to the term itself being
// shown, for different reasons.
constexpr const char* kTerms = R"({ "terms": {
  "Greeting": { "Indonesia": "Halo", "English": "Hello" },
  "Tip1": { "Indonesia": "Tips satu", "English": "Tip one" },
  "Tip2": { "Indonesia": "Tips dua", "English": "Tip two" },
  "OnlyIndonesian": { "Indonesia": "Hanya" },
  "Blank": { "Indonesia": "", "English": "" }
} })";

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service is one instance for the whole process, so what an earlier test left is cleared
    // first.
    service().Clear();
    service().SetLanguages({"Indonesia", "English"});
    service().AddTerms(kTerms, "test");
    service().SetCurrentLanguage("Indonesia");
  }
  // The script for random draws is static too and would reach the next test.
  void TearDown() override { engine::Random::ClearScript(); }

  static platform::LocalizationService& service() {
    return platform::LocalizationService::Instance();
  }

  // A text object with a view of type V; Awake runs once the object is built.
  template <class V>
  V* MakeView(const char* name) {
    engine::GameObject* go = engine.scene().CreateObject(name);
    // The text is added first because the view looks for one on its own object when it wakes.
    // texts keeps the order of the calls: the first view made writes to texts[0].
    texts.push_back(go->AddComponent<engine::Text>());
    return go->AddComponent<V>();
  }

  View_LocalizationSettings* MakeSettings(const char* startLanguage) {
    engine::GameObject* go = engine.scene().CreateObject("Localization");
    // Holds back the wake-up until the function returns, so the start language is in place by
    // then. With a null startLanguage the field is left unset.
    engine::BuildScope scope(engine.scene());
    auto* settings = go->AddComponent<View_LocalizationSettings>();
    if (startLanguage) settings->_language.SetValue(startLanguage);
    return settings;
  }

  engine::Engine engine;
  std::vector<engine::Text*> texts;
};

TEST_F(LocalizationTest, LocalizeShowsTheTranslationOrTheTermItself) {
  struct Case {
    const char* language;
    const char* term;
    const char* shown;
  } cases[] = {
      {"Indonesia", "Greeting", "Halo"},
      {"English", "Greeting", "Hello"},
      {"English", "OnlyIndonesian", "OnlyIndonesian"},
      {"Indonesia", "NoSuchTerm", "NoSuchTerm"},
      {"Indonesia", "Blank", "Blank"},
      {"Indonesia", "", ""},
  };
  engine::Text* text = engine.scene().CreateObject("t")->AddComponent<engine::Text>();
  for (const Case& c : cases) {
    service().SetCurrentLanguage(c.language);
    // A leftover value, so that a call which writes nothing is noticed, above all for the empty
    // term.
    text->text = "old";
    TextLocalizeExtension::Localize(*text, c.term);
    EXPECT_EQ(text->text, c.shown) << c.language << " " << c.term;
  }
}

TEST_F(LocalizationTest, StartAppliesTheSceneLanguageOnceAndSetsTheIndices) {
  // Must exist before the settings, or messages from their creation would be missed.
  engine::LogCapture log;
  auto* settings = MakeSettings("English");
  EXPECT_EQ(View_LocalizationSettings::Instance, settings);
  engine.StepFrames(1);  // Start
  EXPECT_EQ(service().CurrentLanguage(), "English");
  EXPECT_EQ(settings->availableLanguage, (std::vector<std::string>{"Indonesia", "English"}));
  EXPECT_EQ(settings->chosenLanguage, 1);
  EXPECT_EQ(settings->_LanguageType, EnumLanguage::English);
  EXPECT_EQ(log.CountContaining("Change Language to English"), 1u);
}

TEST_F(LocalizationTest, SwitchingLanguageReshowsEveryViewAndSetsTheIndices) {
  auto* settings = MakeSettings("Indonesia");
  auto* plain = MakeView<View_LocalizedText>("plain");
  auto* objective = MakeView<View_ObjectiveText>("objective");
  engine::GameObject* panel = engine.scene().CreateObject("panel");
  objective->objectiveUIObject = panel;
  engine.StepFrames(1);

  plain->UpdateText("Greeting");
  // False hides the panel, yet the text is still set and later follows a language change.
  objective->SetObjectiveUIState(false, "Tip1");
  EXPECT_EQ(texts[0]->text, "Halo");
  EXPECT_EQ(texts[1]->text, "Tips satu");
  EXPECT_FALSE(panel->activeSelf());
  // Hidden views follow too.
  plain->gameObject().SetActive(false);

  settings->SetLanguage("English");
  EXPECT_EQ(service().CurrentLanguage(), "English");
  EXPECT_EQ(texts[0]->text, "Hello");
  EXPECT_EQ(texts[1]->text, "Tip one");
  EXPECT_EQ(settings->chosenLanguage, 1);
  EXPECT_EQ(settings->_LanguageType, EnumLanguage::English);

  settings->SetLanguage("Indonesia");
  EXPECT_EQ(texts[0]->text, "Halo");
  EXPECT_EQ(settings->chosenLanguage, 0);
  EXPECT_EQ(settings->_LanguageType, EnumLanguage::Indonesia);

  objective->SetNewObjectiveText("Tip2");
  EXPECT_EQ(texts[1]->text, "Tips dua");
}

// A view made hidden wakes only when first shown: it shows the language of then, not the
// one it was made in.
TEST_F(LocalizationTest, AViewFirstShownAfterASwitchShowsTheNewLanguage) {
  auto* settings = MakeSettings("Indonesia");
  engine.StepFrames(1);
  engine::GameObject* go = engine.scene().CreateObject("hidden");
  auto* label = go->AddComponent<engine::Text>();
  {
    // The object is made inactive before the scope closes, so the view has not woken and does not
    // yet follow the service.
    engine::BuildScope scope(engine.scene());
    auto* view = go->AddComponent<View_LocalizedText>();
    view->currentLocalizationWord = "Greeting";
    label->text = "Halo";  // as the scene made it
    go->SetActive(false);
  }
  settings->SetLanguage("English");
  // Still the old text, as a view that has not woken gets no language change.
  EXPECT_EQ(label->text, "Halo");
  go->SetActive(true);
  EXPECT_EQ(label->text, "Hello");
}

TEST_F(LocalizationTest, TheSameLanguageAgainAppliesNothingButRecomputesTheIndices) {
  auto* settings = MakeSettings("English");
  engine.StepFrames(1);
  // Set wrong on purpose, so that the later checks pass only if SetLanguage works the indices out
  // again.
  settings->chosenLanguage = 0;
  settings->_LanguageType = EnumLanguage::Indonesia;
  // Started after the first frame, so the message from Start is not counted.
  engine::LogCapture log;
  settings->SetLanguage("English");
  EXPECT_EQ(log.CountContaining("Change Language to"), 0u);
  EXPECT_EQ(settings->chosenLanguage, 1);
  EXPECT_EQ(settings->_LanguageType, EnumLanguage::English);
}

TEST_F(LocalizationTest, AnUnknownLanguageChangesNothing) {
  auto* settings = MakeSettings("English");
  engine.StepFrames(1);
  engine::LogCapture log;
  settings->SetLanguage("Klingon");
  EXPECT_EQ(service().CurrentLanguage(), "English");
  EXPECT_EQ(settings->_language.Value(), "English");
  EXPECT_EQ(settings->chosenLanguage, 1);
  EXPECT_EQ(settings->_LanguageType, EnumLanguage::English);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Klingon"));

  // Straight through the bridge, too: the service stays as it is.
  LocalizationController::ApplyLanguage("Klingon");
  EXPECT_EQ(service().CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, WithoutAStartLanguageTheServiceLanguageIsKept) {
  service().SetCurrentLanguage("English");
  auto* settings = MakeSettings(nullptr);
  engine.StepFrames(1);
  // The unset field takes over the service's language instead of overwriting it.
  EXPECT_EQ(settings->_language.Value(), "English");
  EXPECT_EQ(settings->_LanguageType, EnumLanguage::English);
}

TEST_F(LocalizationTest, ADestroyedViewNoLongerListens) {
  auto* view = MakeView<View_LocalizedText>("gone");
  view->UpdateText("Greeting");
  // Taken as a starting point, so the check does not depend on how many others subscribe.
  const std::size_t before = service().subscriberCount();
  engine::Destroy(&view->gameObject());
  // The object goes at the end of the frame, and its subscription with it.
  engine.StepFrames(1);
  EXPECT_EQ(service().subscriberCount(), before - 1);
  service().SetCurrentLanguage("English");  // must not reach the freed view
}

TEST_F(LocalizationTest, TheViewFindsTheTextOnItsOwnObjectUnlessOneIsSet) {
  engine::GameObject* elsewhere = engine.scene().CreateObject("elsewhere");
  auto* label = elsewhere->AddComponent<engine::Text>();
  engine::GameObject* go = engine.scene().CreateObject("wired");
  auto* own = go->AddComponent<engine::Text>();
  View_LocalizedText* view = nullptr;
  {
    engine::BuildScope scope(engine.scene());
    view = go->AddComponent<View_LocalizedText>();
    // Set before the scope closes; on waking, the view keeps this text and does not switch to the
    // one on its own object.
    view->localizedText = label;
  }
  view->UpdateText("Greeting");
  EXPECT_EQ(label->text, "Halo");
  EXPECT_EQ(own->text, "");
}

TEST_F(LocalizationTest, TipsAreClampedToTheLastAndDrawnUniformly) {
  LoadingTipsData data;
  data._tips = {"Tip1", "Tip2", "Greeting"};
  // An index below the list gives the first tip and one past its end the last: with three tips, 3
  // and 8 both end at index 2.
  struct Case {
    int index;
    const char* tip;
  } cases[] = {{0, "Tip1"}, {2, "Greeting"}, {3, "Greeting"}, {3 + 5, "Greeting"}, {-1, "Tip1"}};
  for (const Case& c : cases) EXPECT_EQ(data.GetTips(c.index), c.tip) << c.index;

  // Fixes the next draw at 1, the second tip.
  engine::Random::Script({1});
  EXPECT_EQ(data.GetRandomizeTips(), "Tip2");
  EXPECT_EQ(LoadingTipsData{}.GetTips(0), "");
}

TEST_F(LocalizationTest, ALoadingViewShowsOneRandomTipWhenCreated) {
  engine::Random::Script({1});
  engine::GameObject* go = engine.scene().CreateObject("loading");
  auto* text = go->AddComponent<engine::Text>();
  View_LoadingTips* tips = nullptr;
  {
    // The draw happens when the scope closes, so both the script and the tips must be in place by
    // then.
    engine::BuildScope scope(engine.scene());
    tips = go->AddComponent<View_LoadingTips>();
    tips->_loadingTipsData._tips = {"Tip1", "Tip2"};
  }
  EXPECT_EQ(tips->currentLocalizationWord, "Tip2");
  EXPECT_EQ(text->text, "Tips dua");
  // The term drawn stays the same; the switch only translates it again.
  service().SetCurrentLanguage("English");
  EXPECT_EQ(text->text, "Tip two");
}

TEST_F(LocalizationTest, ALoadingViewWithoutTipsKeepsItsText) {
  engine::GameObject* go = engine.scene().CreateObject("loading");
  auto* text = go->AddComponent<engine::Text>();
  text->text = "Loading";
  // The view wakes inside AddComponent as no BuildScope is open, so the capture has to start
  // before it.
  engine::LogCapture log;
  go->AddComponent<View_LoadingTips>();
  EXPECT_EQ(text->text, "Loading");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no tips"));
}

// The shipped terms: every loading tip has both languages.
TEST(ShippedTerms, LoadingTipsHaveBothLanguages) {
  // A separate service, so the shipped terms do not mix with those of the shared one.
  platform::LocalizationService fresh;
  fresh.Load(PULZEN_DATA_DIR);
  for (const char* language : {"Indonesia", "English"}) {
    fresh.SetCurrentLanguage(language);
    for (int i = 1; i <= 6; ++i) {
      const std::string term = "LoadingTips_0" + std::to_string(i);
      EXPECT_TRUE(fresh.HasTranslation(term)) << term << " " << language;
      // Checked as well, since a tip with an empty translation would show its term instead.
      EXPECT_FALSE(fresh.GetTranslation(term).empty()) << term << " " << language;
    }
  }
}

}  // namespace

#include "core/button_change_language_id.h"
#include "engine/button.h"

namespace {

TEST_F(LocalizationTest, ALanguageButtonLogsItsIdOnlyWhileEnabled) {
  engine::GameObject* go = engine.scene().CreateObject("English button");
  auto* button = go->AddComponent<engine::Button>();
  Button_ChangeLanguageID* id = nullptr;
  {
    engine::BuildScope scope(engine.scene());
    id = go->AddComponent<Button_ChangeLanguageID>();
    id->languageID = "English";
  }
  engine::LogCapture log;
  button->Press();
  EXPECT_EQ(log.CountContaining("Change English"), 1u);
  id->SetEnabled(false);
  button->Press();
  // The capture adds up over the test, so an unchanged 1 means the second press logged nothing.
  EXPECT_EQ(log.CountContaining("Change English"), 1u);
}

}  // namespace
