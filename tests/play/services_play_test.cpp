// The services in the assembled scene: the extra-time ad under each ads settings file a
// settings folder can hold, the house ad over play, and the development build's ads test
// panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay_player.h"
#include "app/event_printer.h"
#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/input.h"
#include "platform/ads_sdk.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/link_opener.h"
#include "platform/preference_store.h"
#include "services/ad_mob_controller.h"
#include "services/ads_testing.h"
#include "services/custom_ads.h"
#include "services/custom_event_controller.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"
#include "tests/support/game_statics.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs each test against a freshly built stall scene held by ServicesPlay, with an optional
// ads.json in a temporary settings folder. The ad tests first wait for the SDK's worker and then
// step simulated frames, so a result handed over from another thread has arrived before it is
// checked. Two tests also point the scene's event printer at a memory stream, parse the lines back
// and compare the chosen steps with an expected order. Game statics, the settings folder and
// recorded links are process-wide, so ServicesPlay resets them on the way in or out.
std::size_t Plays(const char* sound) { return platform::AudioToolkit::Instance().PlayCount(sound); }

// Notes the thread each diamond change is told on.
struct DiamondThreads {
  DiamondThreads() { EventManager::onUpdateTotalUIDiamondEvent.Add<&DiamondThreads::On>(this); }
  ~DiamondThreads() { EventManager::onUpdateTotalUIDiamondEvent.Remove<&DiamondThreads::On>(this); }
  // The event is given this object's address, so a copy would not be registered itself and yet
  // would unregister on destruction.
  DiamondThreads(const DiamondThreads&) = delete;
  DiamondThreads& operator=(const DiamondThreads&) = delete;
  void On() { threads.push_back(std::this_thread::get_id()); }
  std::vector<std::thread::id> threads;
};

// The scene built with a settings folder holding `adsJson` as ads.json (none: the shipped one).
class ServicesPlay {
 public:
  explicit ServicesPlay(const char* adsJson) {
    test::ResetGameStatics();
    platform::AudioToolkit::Instance().Reset();
    platform::LinkOpener::Instance().ClearRecorded();
    // The folder must be set before the scene is built, because the warning about a bad file is
    // expected in the log as soon as this constructor returns. With null the current folder
    // setting stays untouched, which lets a test choose its own folder beforehand.
    if (adsJson != nullptr) {
      WriteBytes(_settings / "ads.json", adsJson);
      platform::DataFolder::SetSettingsFolder(_settings.path());
    }
    _stall = std::make_unique<play::StallWorld>(5);
  }
  ~ServicesPlay() {
    // The world goes first, while the settings folder and statics it was built on are still in
    // place.
    _stall.reset();
    platform::DataFolder::SetSettingsFolder({});
    platform::LinkOpener::Instance().ClearRecorded();
    test::ResetGameStatics();
  }
  ServicesPlay(const ServicesPlay&) = delete;
  ServicesPlay& operator=(const ServicesPlay&) = delete;

  play::StallWorld& stall() { return *_stall; }
  app::StallScene& scene() { return _stall->scene(); }
  const std::filesystem::path& settingsFolder() const { return _settings.path(); }

  // Lets the ads SDK's worker finish, then runs the frames that take over on the main thread.
  void SettleAds(double seconds = 0.25) {
    // Simulated steps do not wait for a real thread, so without this the frames could run out
    // before the worker has reported.
    platform::AdsSdk::Instance().WaitIdle();
    _stall->Step(seconds);
  }

 private:
  TempFolder _settings;
  std::unique_ptr<play::StallWorld> _stall;
};

struct AdsFileCase {
  const char* name;
  const char* adsJson;  // null: the shipped file
  bool pays;
  // True when the log must hold a warning that names the full path of this ads.json.
  bool warnsAboutTheFile;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const AdsFileCase& c, std::ostream* os) { *os << c.name; }

// Callbacks arrive on the SDK's worker thread here, yet the diamond change must still be told on
// the main thread.
constexpr const char* kWorker = R"({
  "android": {"app_id": "a", "banner_id": "b", "interstitial_id": "i", "rewarded_id": "r"},
  "simulation": {"callback_thread": "worker", "load_delay_seconds": 0.02}})";
// No ad ever loads, so the offer is refused before anything is shown.
constexpr const char* kNoFill = R"({
  "android": {"rewarded_id": "r"}, "simulation": {"fill_rate": 0}})";
// The ad loads and reports ready, then fails when shown: the tap is accepted but pays nothing.
constexpr const char* kShowFails = R"({
  "android": {"rewarded_id": "r"}, "simulation": {"show_fails": true}})";
// Cut off before its closing braces, so it does not parse. The test expects a warning and no ad,
// not a fall back to the shipped ids.
constexpr const char* kCorrupt = R"({"android": {"rewarded_id": "r")";
// Well-formed JSON without any ad ids: no ad becomes ready, and the file is not warned about.
constexpr const char* kNoBlocks = R"({"simulation": {"fill_rate": 1}})";

class ExtraTimeAdInTheScene : public ::testing::TestWithParam<AdsFileCase> {};

TEST_P(ExtraTimeAdInTheScene, PaysFiveDiamondsOnTheMainThreadOrIsRefused) {
  const AdsFileCase& c = GetParam();
  ServicesPlay services(c.adsJson);
  EXPECT_EQ(services.stall().world().log().Contains(
                engine::LogLevel::Warning, (services.settingsFolder() / "ads.json").string()),
            c.warnsAboutTheFile);
  ASSERT_TRUE(services.stall().PlayFromTitle());
  services.stall().Step(3.0);  // the first stage plays; the start-up loads are in
  services.SettleAds();
  platform::AudioToolkit::Instance().ClearEvents();  // the title's sounds are not the ad's
  StageManager* stage = StageManager::Instance;
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(stage->IsStageRunning());
  AdMobController* ads = AdMobController::Instance;
  ASSERT_NE(ads, nullptr);
  // This compares pointers, not text. It works because the case table carries the same constant.
  EXPECT_EQ(ads->isRewardedAdsReady(), c.adsJson == kShowFails || c.pays);

  // Listening starts only now, so diamond changes from the start-up are not counted.
  DiamondThreads diamonds;
  const float before = GameDataManager::Diamond;
  stage->AddTimeShowRewardedAds();
  services.SettleAds();
  // The second round covers work that the first round's frames hand back to the SDK.
  services.SettleAds();

  if (c.pays) {
    EXPECT_EQ(GameDataManager::Diamond, before + 5.0f);
    // Exactly one notification: a payout told twice would fail here even if the total were right.
    ASSERT_EQ(diamonds.threads.size(), 1u);
    EXPECT_EQ(diamonds.threads[0], std::this_thread::get_id());
    EXPECT_EQ(Plays("sfxBonusReward"), 1u);
  } else {
    EXPECT_EQ(GameDataManager::Diamond, before);
    EXPECT_TRUE(diamonds.threads.empty());
  }
  // With nothing to show, only the refusal sound.
  const bool offered = c.pays || c.adsJson == kShowFails;
  // A failed show still counts as offered: ShowFails gives one OK sound and no back sound, while
  // NoFill gives the reverse.
  EXPECT_EQ(Plays("sfxButtonBack"), offered ? 0u : 1u);
  EXPECT_EQ(Plays("sfxButtonOK"), offered ? 1u : 0u);
  services.stall().Step(2.0);
  EXPECT_TRUE(stage->IsStageRunning());  // play goes on either way
}

// The last argument names each case, so a run reads Files/ExtraTimeAdInTheScene.(test)/Shipped
// instead of ending in an index.
INSTANTIATE_TEST_SUITE_P(Files, ExtraTimeAdInTheScene,
                         ::testing::Values(AdsFileCase{"Shipped", nullptr, true, false},
                                           AdsFileCase{"Worker", kWorker, true, false},
                                           AdsFileCase{"NoFill", kNoFill, false, false},
                                           AdsFileCase{"ShowFails", kShowFails, false, false},
                                           AdsFileCase{"Corrupt", kCorrupt, false, true},
                                           AdsFileCase{"NoIdBlocks", kNoBlocks, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The event lines of a run, parsed back as a script would.
std::vector<nlohmann::json> Parse(const std::string& text) {
  std::vector<nlohmann::json> events;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // With exceptions turned off, a bad line comes back as a discarded value: the test fails and
    // shows that line, and the remaining lines are still parsed.
    auto event = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(event.is_discarded()) << line;
    if (!event.is_discarded()) events.push_back(std::move(event));
  }
  return events;
}

// What the autoplay player does with the extra-time offer of a timed stage, as the event
// lines tell it: the popup opened, its ad taken, and 5 diamonds when the ad pays.
struct OfferCase {
  const char* name;
  const char* adsJson;
  bool pays;
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class ExtraTimeOfferByTheAutoplayPlayer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(ExtraTimeOfferByTheAutoplayPlayer, TakesTheAdAndTheEventsTellWhatItPaid) {
  const OfferCase& c = GetParam();
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  float diamonds = 0.0f;
  {
    ServicesPlay services(c.adsJson);
    // The first stage replays timed rules that the HARD draw gives.
    platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
    // Stored after the scene is built but before Play is tapped, so the stage that starts picks up
    // this draw.
    prefs.SetInt("LastProgressStageComplete", 0);
    prefs.SetString("RandomVariety", "HARD");
    prefs.SetString("RandomModeVariety", "SERVE_limited_TIME");
    prefs.SetString("RandomGamePenalty", "NONE");
    prefs.SetString("RandomToppingUnlock", "1,0,1,1,0,1,0");
    prefs.SetString("RandomDrinkUnlock", "1,0,0,1,0,0,0");
    prefs.SetFloat("RandomTime", 350.0f);
    prefs.SetFloat("RandomMaxGoal", 40000.0f);
    prefs.SetInt("RandomMaxServedGoal", 4);
    ASSERT_TRUE(services.stall().PlayFromTitle());
    // Attached after the title, so the text holds only what happens from play onward.
    services.scene().eventPrinter->_out = out;
    app::AutoplayPlayer* player =
        app::BuildAutoplayPlayer(services.stall().world().engine(), services.scene(), 5).Get();
    for (int i = 0; i < 10; ++i) services.SettleAds(1.0);
    services.scene().eventPrinter->_out = nullptr;
    // Copied while the scene is alive, because the ServicesPlay destructor resets the game
    // statics.
    diamonds = GameDataManager::Diamond;
    EXPECT_TRUE(StageManager::Instance->IsStageRunning());  // play went on
    EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::NONE);
    EXPECT_GT(player->gesturesDone(), 3);
  }
  // Closing flushes the stream and gives buffer and size their final values. The scene is already
  // gone, so nothing can write to it afterwards. The buffer is malloc'd by open_memstream, hence
  // the free below.
  std::fclose(out);
  const std::string text(buffer, size);
  std::free(buffer);
  std::vector<std::string> steps;
  for (const nlohmann::json& e : Parse(text)) {
    const std::string kind = e["event"];
    // Events of other kinds are skipped, so only the order and number of these steps matter. A
    // second payout would add another "diamonds 5" and fail the comparison.
    if (kind == "popup" && e["to"] == "ADDTIME") steps.push_back("offer");
    if (kind == "ad" && (e["what"] == "shown" || e["what"] == "reward")) steps.push_back(e["what"]);
    if (kind == "diamonds") steps.push_back("diamonds " + std::to_string(e["change"].get<int>()));
  }
  const std::vector<std::string> expected =
      c.pays ? std::vector<std::string>{"offer", "shown", "reward", "diamonds 5"}
             : std::vector<std::string>{"offer"};
  EXPECT_EQ(steps, expected) << text;
  EXPECT_EQ(diamonds, c.pays ? 5.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Files, ExtraTimeOfferByTheAutoplayPlayer,
                         ::testing::Values(OfferCase{"Shipped", nullptr, true},
                                           OfferCase{"Worker", kWorker, true},
                                           OfferCase{"NoFill", kNoFill, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HouseAdInTheScene, ShowsOverPlayOpensItsLinkAndTheAutoplayPlayerClosesIt) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  {
    ServicesPlay services(nullptr);
    app::StallScene& scene = services.scene();
    services.stall().Step(3.0);  // the title has let go of Play
    scene.eventPrinter->_out = out;
    ASSERT_NE(scene.houseAd.Get(), nullptr);
    EXPECT_EQ(scene.houseAd->gameObject().name(), "HouseAd");
    EXPECT_FALSE(scene.houseAdPanel->activeSelf());

    // Play on the title raises it 1.5 s later.
    ASSERT_TRUE(scene.playButton);
    services.stall().world().Tap(scene.playButton.Get());
    // Brackets the 1.5 s delay: still hidden after 1.4 s, and up after 0.15 s more, at 1.55 s.
    services.stall().Step(1.4);
    EXPECT_FALSE(scene.houseAdPanel->activeSelf());
    services.stall().Step(0.15);
    EXPECT_TRUE(scene.houseAdPanel->activeSelf());
    services.stall().world().Tap(&scene.houseAdLinkButton->gameObject());
    EXPECT_TRUE(scene.houseAdPanel->activeSelf());  // the link leaves it up
    ASSERT_EQ(platform::LinkOpener::Instance().opened().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // link begins with https.
    EXPECT_EQ(platform::LinkOpener::Instance().opened()[0].rfind("https://", 0), 0u);

    // The panel takes the taps meant for play; the autoplay player closes it first.
    app::AutoplayPlayer* player =
        app::BuildAutoplayPlayer(services.stall().world().engine(), scene, 5).Get();
    const float think = player->_thinkSeconds;
    services.stall().Step(think * 0.5);
    EXPECT_TRUE(scene.houseAdPanel->activeSelf());  // still reading it
    // Together with the half above, the player has had 3.5 think times to close the panel.
    services.stall().Step(think * 3.0);
    EXPECT_FALSE(scene.houseAdPanel->activeSelf());
    services.stall().Step(0.1);
    // Detached before the scene is torn down, so teardown adds no lines to the text.
    scene.eventPrinter->_out = nullptr;
  }
  std::fclose(out);
  const std::string text(buffer, size);
  std::free(buffer);
  std::vector<std::string> houseAd;
  for (const nlohmann::json& e : Parse(text)) {
    if (e["event"] == "house_ad") houseAd.push_back(e["what"]);
  }
  // Each step must appear exactly once and in this order.
  EXPECT_EQ(houseAd, (std::vector<std::string>{"shown", "link", "closed"}));
}

TEST(HouseAdInTheScene, ABadLinksFileLeavesTheLinkRefused) {
  TempFolder settings;
  // Valid JSON, but a list at the top level, so no link is taken from it and the tap logs a
  // warning.
  WriteBytes(settings / "links.json", "[\"https://www.example.com\"]");
  platform::DataFolder::SetSettingsFolder(settings.path());
  {
    ServicesPlay services(nullptr);
    services.stall().Step(0.1);
    // Raises the house ad directly, without going through Play and its delay.
    CustomEventController::TriggerCustomAds();
    services.stall().Step(0.1);
    services.stall().world().Tap(&services.scene().houseAdLinkButton->gameObject());
    EXPECT_TRUE(platform::LinkOpener::Instance().opened().empty());
    EXPECT_TRUE(services.stall().world().log().Contains(engine::LogLevel::Warning,
                                                        "House ad: no link set"));
    EXPECT_TRUE(services.scene().houseAdPanel->activeSelf());
  }
  platform::DataFolder::SetSettingsFolder({});
}

#if PULZEN_DEV_BUILD

TEST(AdsTestingPanelDevBuild, F2OpensAndClosesTheAdsTestPanel) {
  ServicesPlay services(nullptr);
  app::StallScene& scene = services.scene();
  services.stall().Step(0.5);
  ASSERT_NE(scene.adsTestingPanel.Get(), nullptr);
  EXPECT_FALSE(scene.adsTestingPanel->activeSelf());
  services.stall().world().PressKey(engine::KeyCode::F2);
  EXPECT_TRUE(scene.adsTestingPanel->activeSelf());
  services.SettleAds();
  // Its own wrapper started when it first opened; a watched ad pays its test coins.
  AdsTesting* panel = scene.adsTesting;
  // The button can be pressed only once a rewarded ad has loaded, which is why the ads are settled
  // first.
  ASSERT_TRUE(panel->_rewardedButton->interactable);
  services.stall().world().Tap(&panel->_rewardedButton->gameObject());
  services.SettleAds();
  // The payout goes to the panel's own coin count, which this test reads instead of the player's
  // wallet.
  EXPECT_EQ(panel->coinValue, 100);
  services.stall().world().PressKey(engine::KeyCode::F2);
  EXPECT_FALSE(scene.adsTestingPanel->activeSelf());
}

#else

TEST(AdsTestingPanel, OnlyADevelopmentBuildHasIt) {
  ServicesPlay services(nullptr);
  services.stall().Step(0.1);
  EXPECT_EQ(services.scene().adsTestingPanel.Get(), nullptr);
  services.stall().world().PressKey(engine::KeyCode::F2);
  // Looks the panel up by name after the key press, so one created by the key itself would be
  // caught too.
  EXPECT_EQ(services.stall().world().scene().Find("AdsTestingPanel"), nullptr);
}

#endif

}  // namespace
