// The house ad: shown by the trigger while enabled, closed only by its close button, and a
// link that opens only web pages.
#include "services/custom_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/link_opener.h"
#include "services/custom_event_controller.h"
#include "tests/support/world.h"

namespace {

// Notes when its panel is shown.
class ShownRecorder : public engine::Component {
 public:
  // Points at the fixture's list; while it is null, showing the panel is not noted.
  std::vector<std::string>* shown = nullptr;

 protected:
  void OnEnable() override {
    if (shown != nullptr) shown->push_back(gameObject().name());
  }
};

class CustomAdsTest : public test::WorldTest {
 protected:
  // The opener is shared by the whole process, so links recorded by an earlier case are cleared
  // before the counts below are taken.
  CustomAdsTest() { platform::LinkOpener::Instance().ClearRecorded(); }
  ~CustomAdsTest() override { platform::LinkOpener::Instance().ClearRecorded(); }

  CustomAds* MakeHouseAd(const std::string& name) {
    auto* houseAd = world.Create("HouseAd")->AddComponent<CustomAds>();
    engine::GameObject* panel = world.Create(name, &houseAd->gameObject());
    // Hidden before the recorder is added, so OnEnable first runs when the house ad shows the
    // panel, with the list already set.
    panel->SetActive(false);
    panel->AddComponent<ShownRecorder>()->shown = &shown;
    houseAd->ads = panel;
    houseAd->url = "https://www.example.com/games";
    return houseAd;
  }

  std::vector<std::string> shown;
};

TEST_F(CustomAdsTest, ATriggerWithNoEnabledHouseAdDoesNothing) {
  CustomAds* houseAd = MakeHouseAd("Panel");
  houseAd->SetEnabled(false);
  // Taken before the trigger, to prove that it does not even write a log line.
  const std::size_t lines = world.log().lines().size();
  CustomEventController::TriggerCustomAds();
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(houseAd->ads->activeSelf());
  EXPECT_EQ(world.log().lines().size(), lines);
}

TEST_F(CustomAdsTest, EveryEnabledHouseAdShowsInTheOrderItSubscribed) {
  MakeHouseAd("First");
  MakeHouseAd("Second");
  CustomAds* off = MakeHouseAd("Off");
  // Here the component stays enabled and its object is switched off, which must silence it just
  // the same.
  off->gameObject().SetActive(false);
  CustomEventController::TriggerCustomAds();
  EXPECT_EQ(shown, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(CustomAdsTest, OnlyTheCloseButtonHidesThePanel) {
  CustomAds* houseAd = MakeHouseAd("Panel");
  CustomEventController::TriggerCustomAds();
  CustomEventController::TriggerCustomAds();  // shown already: stays shown, not shown again
  EXPECT_EQ(shown.size(), 1u);
  // Following the link leaves the panel up.
  houseAd->GoToAdsPage();
  EXPECT_TRUE(houseAd->ads->activeSelf());
  EXPECT_EQ(platform::LinkOpener::Instance().opened(),
            std::vector<std::string>{"https://www.example.com/games"});
  houseAd->CloseAds();
  EXPECT_FALSE(houseAd->ads->activeSelf());
  // Once closed, the panel can be shown again, so the recorder gets its second entry.
  CustomEventController::TriggerCustomAds();
  EXPECT_EQ(shown.size(), 2u);
}

struct LinkCase {
  const char* name;
  const char* url;
  bool opens;
};

// GoogleTest finds this by argument type, so a failure prints the case's name instead of raw
// bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class HouseAdLink : public CustomAdsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(HouseAdLink, OpensOnlyWebPagesAndWarnsOnceOtherwise) {
  CustomAds* houseAd = MakeHouseAd("Panel");
  houseAd->url = GetParam().url;
  // Shown first, so the last check can tell that neither an opened nor a refused link hides it.
  CustomEventController::TriggerCustomAds();
  houseAd->GoToAdsPage();
  // The two counts mirror each other: a case either opens one page with no warning, or opens none
  // and warns once.
  EXPECT_EQ(platform::LinkOpener::Instance().opened().size(), GetParam().opens ? 1u : 0u);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), GetParam().opens ? 0u : 1u);
  EXPECT_TRUE(houseAd->ads->activeSelf());
}

// The upper-case row shows that the scheme is matched without regard to case. The refused rows
// cover an empty link, other schemes, a scheme with nothing after it and a space in the address.
INSTANTIATE_TEST_SUITE_P(
    Links, HouseAdLink,
    ::testing::Values(LinkCase{"Https", "https://www.example.com/games", true},
                      LinkCase{"HttpUpperCase", "HTTP://EXAMPLE.ORG/", true},
                      LinkCase{"Empty", "", false}, LinkCase{"Mail", "mailto:a@example.com", false},
                      LinkCase{"File", "file:///etc/passwd", false},
                      LinkCase{"Script", "javascript:alert(1)", false},
                      LinkCase{"SchemeOnly", "https://", false},
                      LinkCase{"WithASpace", "https://example.com/a b", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
