/*
 * Drives the games-service controller and its two buttons against the shared local service, whose
 * answers each case scripts through its settings. A call on the controller or a button asks the
 * service for something, Settle lets the answers come back over a few frames, and the case then
 * reads the service's event list, the log or the button's state. UseSettings starts a new run that
 * is signed out, so it has to come before any sign-in a case needs. Events pile up until they are
 * cleared, which is why many cases clear them between the setup and the step they count.
 */
#include "services/google_play_service_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/game_content_manager.h"
#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "services/button_gpg.h"
#include "services/button_gpg_achievements.h"
#include "tests/services/games_world.h"

namespace {

using platform::GamesEventKind;

// Adds a controller with its ids filled in to the managers of the base fixture. No frame has run
// when a test body begins, so a case can still change the settings before the controller starts.
class GamesControllerTest : public test::GamesWorldTest {
 protected:
  GamesControllerTest() {
    BuildManagers();
    controller = MakeController("GooglePlayServiceController");
  }

  // Copies the ids out of the service's current settings. They stay valid after UseSettings,
  // because GamesSettings writes the same ids whatever the simulation block says.
  GooglePlayServiceController* MakeController(const char* name) {
    auto* made = world.Create(name)->AddComponent<GooglePlayServiceController>();
    const platform::GamesServiceSettings settings = Service().settings();
    // Largest threshold first. The reports are expected in this order, so changing it changes what
    // the threshold test sees.
    static constexpr const char* kServed[] = {"served_dish_2000", "served_dish_1000",
                                              "served_dish_500",  "served_dish_100",
                                              "served_dish_50",   "served_dish_10"};
    // The bound comes from the controller's array, so kServed needs at least as many names as that
    // array has slots.
    for (std::size_t i = 0; i < made->_servedDishIds.size(); ++i) {
      made->_servedDishIds[i] = settings.Id(kServed[i]);
    }
    made->_endingId = settings.Id("ending");
    made->_leaderboardId = settings.Id("leaderboard");
    return made;
  }

  // The setting names of the achievements reported since the last look, in order.
  std::vector<std::string> Reported() {
    std::vector<std::string> names;
    const platform::GamesServiceSettings settings = Service().settings();
    for (const platform::GamesEvent& e : Service().events()) {
      // The service records ids, and NameOf turns each back into its setting name, so the expected
      // lists can be written in names.
      if (e.kind == GamesEventKind::AchievementReported)
        names.push_back(settings.NameOf(e.subject));
    }
    // Clearing here is what makes the next call return only later reports.
    Service().ClearEvents();
    return names;
  }

  // Hides the base fixture's `controller`, which is the GameController; inside these tests the
  // plain name means this one.
  GooglePlayServiceController* controller = nullptr;
};

struct ServedCase {
  float served;
  std::vector<std::string> reported;
};

// A threshold has to be passed, not just reached: 10 served reports nothing and 11 reports
// served_dish_10. At 600 the four thresholds from 500 down are reported and the two above are not.
TEST_F(GamesControllerTest, EveryThresholdPassedIsReportedLargestFirstOnEachCheck) {
  ASSERT_TRUE(SignIn());
  const ServedCase cases[] = {
      {0.0f, {}},
      {10.0f, {}},
      {11.0f, {"served_dish_10"}},
      {600.0f, {"served_dish_500", "served_dish_100", "served_dish_50", "served_dish_10"}},
      {2001.0f,
       {"served_dish_2000", "served_dish_1000", "served_dish_500", "served_dish_100",
        "served_dish_50", "served_dish_10"}},
  };
  for (const ServedCase& c : cases) {
    Service().ClearEvents();
    data->_porridgeServe = c.served;
    // Twice: nothing remembers what was sent, so the second check reports the same again.
    for (int round = 0; round < 2; ++round) {
      controller->CheckAchievement();
      Settle(2);
      EXPECT_EQ(Reported(), c.reported) << c.served << " served, round " << round;
    }
  }
  // The last case, with 2001 served, has unlocked all the served achievements. The ending has its
  // own check, which is not called here, so it must still be locked.
  const auto list = Service().Achievements();
  for (const auto& a : list) EXPECT_EQ(a.unlocked, a.name != "ending") << a.name;
}

TEST_F(GamesControllerTest, SignedOutNothingIsReportedOrKeptForLater) {
  data->_porridgeServe = 2001.0f;
  controller->CheckAchievement();
  controller->CheckEnding();
  Settle(2);
  ASSERT_TRUE(SignIn());
  Settle(2);
  EXPECT_TRUE(Reported().empty());
  EXPECT_EQ(Service().Count(GamesEventKind::ReportRefused), 0u);  // nothing was even asked
  // The same call made while signed in does report, so the empty list above comes from being
  // signed out and not from a controller that never reports.
  controller->CheckEnding();
  Settle(2);
  EXPECT_EQ(Reported(), std::vector<std::string>{"ending"});
}

struct SignInCase {
  const char* name;
  const char* script;  // the service's sign-in answers
  bool signedInBefore;
  bool buttonStays;
  int authentications;  // sign-ins the press asked for
};

// GoogleTest finds this by the argument's type and prints the case name on a failure instead of
// the struct's raw bytes.
void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class GamesSignInButton : public GamesControllerTest,
                          public ::testing::WithParamInterface<SignInCase> {};

// Only a sign-in that the press itself asked for and that worked hides the button. When the player
// is signed in already, the press asks for none and the button stays.
TEST_P(GamesSignInButton, HidesOnlyAfterASignInThatWorked) {
  const SignInCase& c = GetParam();
  UseSettings(c.script);
  if (c.signedInBefore) {
    ASSERT_TRUE(SignIn());
  }
  // Drops the setup's own sign-in, so the sum below counts only what the press caused.
  Service().ClearEvents();
  engine::GameObject* go = world.Create("SignInButton");
  auto* button = go->AddComponent<Button_GPG>();
  button->TryLogin();
  Settle(2);
  EXPECT_EQ(go->activeSelf(), c.buttonStays);
  EXPECT_EQ(
      Service().Count(GamesEventKind::SignedIn) + Service().Count(GamesEventKind::SignInFailed),
      static_cast<std::size_t>(c.authentications));
  // The setup's SignIn goes straight to the service and never touches the controller's flag, so
  // the flag is required only where the press had to sign in.
  EXPECT_TRUE(GooglePlayServiceController::isActivated || c.signedInBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GamesSignInButton,
    ::testing::Values(SignInCase{"Works", R"("sign_in": "success")", false, false, 1},
                      SignInCase{"Refused", R"("sign_in": "failure")", false, true, 1},
                      SignInCase{"AlreadySignedIn", R"("sign_in": "success")", true, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Three calls give two answers: the first two sign-ins come back false and true, while the third
// finds the player signed in and its callback isn't run. The platform is activated by the first
// call only, even though that sign-in failed.
TEST_F(GamesControllerTest, TheFirstSignInActivatesThePlatformOnceAndAnsweredSignInsCallBack) {
  UseSettings(R"("sign_in": ["failure", "success"])");
  std::vector<bool> answers;
  controller->LoginGPGS([&answers](bool ok) { answers.push_back(ok); });
  Settle(2);
  EXPECT_TRUE(GooglePlayServiceController::isActivated);
  controller->LoginGPGS([&answers](bool ok) { answers.push_back(ok); });
  Settle(2);
  controller->LoginGPGS([&answers](bool ok) { answers.push_back(ok); });  // signed in now
  Settle(2);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(Service().Count(GamesEventKind::Activated), 1u);
}

TEST_F(GamesControllerTest, EverySignInUnderWayAtOnceIsAnsweredInTurn) {
  // More at once than the controller keeps room for: the rest are carried as they come.
  UseSettings(R"("sign_in": ["failure", "failure", "failure", "failure", "failure", "success"])");
  std::vector<int> answered;
  for (int i = 0; i < 6; ++i) {
    // `i` is captured by value because the answer comes after the loop has ended. A failure
    // records i and a success 100 + i, so the sixth call shows as 105.
    controller->LoginGPGS([&answered, i](bool ok) { answered.push_back(ok ? 100 + i : i); });
  }
  Settle(3);
  EXPECT_EQ(answered, (std::vector<int>{0, 1, 2, 3, 4, 105}));
  EXPECT_TRUE(Service().IsAuthenticated());
}

struct AchievementsScreenCase {
  const char* name;
  const char* script;
  bool signedInBefore;
  int signIns;
  bool shown;
};

void PrintTo(const AchievementsScreenCase& c, std::ostream* os) { *os << c.name; }

class GamesAchievementsButton : public GamesControllerTest,
                                public ::testing::WithParamInterface<AchievementsScreenCase> {};

// A press while signed out first waits for a sign-in, then asks for the screen even if that
// failed; the service then refuses, which leaves ShowRefused as the last event.
TEST_P(GamesAchievementsButton, AsksForTheScreenAfterASignInWhateverItsOutcome) {
  const AchievementsScreenCase& c = GetParam();
  UseSettings(c.script);
  if (c.signedInBefore) {
    ASSERT_TRUE(SignIn());
  }
  Service().ClearEvents();
  std::vector<std::string> screens;
  // The handler writes into a local vector. The fixture's destructor removes it from the shared
  // service, so later tests don't inherit it.
  Service().SetScreenHandler([&screens](const std::string& s) { screens.push_back(s); });
  auto* button = world.Create("AchievementsButton")->AddComponent<Button_GPGAchievements>();
  world.StepFrames(1);
  EXPECT_TRUE(button->gameObject().activeSelf());
  button->ShowAchievement();
  Settle(2);
  const std::vector<platform::GamesEvent> events = Service().events();
  // Has to stop the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(events.empty());
  // The screen is asked for last, after the sign-in it waited for.
  EXPECT_EQ(events.back().kind,
            c.shown ? GamesEventKind::AchievementsShown : GamesEventKind::ShowRefused);
  EXPECT_EQ(
      Service().Count(GamesEventKind::SignedIn) + Service().Count(GamesEventKind::SignInFailed),
      static_cast<std::size_t>(c.signIns));
  EXPECT_EQ(screens,
            c.shown ? std::vector<std::string>{"achievements"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GamesAchievementsButton,
    ::testing::Values(
        AchievementsScreenCase{"SignedIn", R"("sign_in": "success")", true, 0, true},
        AchievementsScreenCase{"SignsInFirst", R"("sign_in": "success")", false, 1, true},
        AchievementsScreenCase{"SignInFails", R"("sign_in": "failure")", false, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the extra component goes: its object stays in the scene, and Instance still points to the
// first controller.
TEST_F(GamesControllerTest, ASecondControllerRemovesItselfAndLeavesTheFirstInCharge) {
  GooglePlayServiceController* second = MakeController("Later");
  // Taken while the component is still there, since `second` can't be used to reach the object
  // once the component has been removed.
  engine::GameObject* secondObject = &second->gameObject();
  const engine::Ref<GooglePlayServiceController> ref(second);
  world.Step(1.5);  // past the launch sign-in
  EXPECT_EQ(GooglePlayServiceController::Instance.Get(), controller);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_NE(world.scene().Find("Later"), nullptr);
  EXPECT_EQ(secondObject->GetComponent<GooglePlayServiceController>(), nullptr);
  // Only the first one signed in after launch.
  EXPECT_EQ(Service().Count(GamesEventKind::SignedIn), 1u);
}

struct LaunchCase {
  const char* name;
  const char* script;
  bool signedIn;
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class GamesLaunchSignIn : public GamesControllerTest,
                          public ::testing::WithParamInterface<LaunchCase> {};

// The sign-in is due one second after launch. The first steps stop short of that and must show no
// attempt at all; the 0.2 seconds after them pass it.
TEST_P(GamesLaunchSignIn, ComesASecondAfterLaunchAndSaysSoOnlyWhenItWorked) {
  UseSettings(GetParam().script);  // before the first frame: the controller hasn't started
  world.Step(0.9);
  Settle(1);
  EXPECT_EQ(
      Service().Count(GamesEventKind::SignedIn) + Service().Count(GamesEventKind::SignInFailed),
      0u);
  world.Step(0.2);
  Settle(2);
  EXPECT_EQ(Service().IsAuthenticated(), GetParam().signedIn);
  EXPECT_EQ(world.log().CountContaining("Login berhasil"), GetParam().signedIn ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, GamesLaunchSignIn,
                         ::testing::Values(LaunchCase{"Works", R"("sign_in": "success")", true},
                                           LaunchCase{"Refused", R"("sign_in": "failure")", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScoreCase {
  float progress;
  bool reported;
  std::int64_t score;
};

// Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. NaN and infinity have no
// whole-number form, and 3.0e19 is above the largest 64-bit integer, about 9.2e18, so none of the
// three is sent.
TEST_F(GamesControllerTest, TheLeaderboardScoreIsTheFirstGoalsProgressRoundedHalvesToEven) {
  ASSERT_TRUE(SignIn());
  ASSERT_FALSE(content->_achievementDataItems.empty());
  const ScoreCase cases[] = {
      {12.5f, true, 12},
      {13.5f, true, 14},
      {99.4f, true, 99},
      {std::numeric_limits<float>::quiet_NaN(), false, 0},
      {std::numeric_limits<float>::infinity(), false, 0},
      {3.0e19f, false, 0},
  };
  for (const ScoreCase& c : cases) {
    Service().ClearEvents();
    // The log is cleared for each case too, or an earlier success line would be counted again.
    world.log().Clear();
    content->_achievementDataItems[0]._progress = c.progress;
    controller->SubmitLeaderboard();
    Settle(2);
    EXPECT_EQ(Service().Count(GamesEventKind::ScoreReported), c.reported ? 1u : 0u) << c.progress;
    EXPECT_EQ(world.log().CountContaining("Update Score Success"), c.reported ? 1u : 0u);
    // On success: the leaderboards, then this one.
    EXPECT_EQ(Service().Count(GamesEventKind::LeaderboardShown), c.reported ? 2u : 0u);
  }
  std::ifstream board(cloudFolder.path() / "leaderboards.json");
  const std::string text((std::istreambuf_iterator<char>(board)), std::istreambuf_iterator<char>());
  // The best of 12, 14 and 99 is kept, and the three refused values left no trace in the file.
  EXPECT_EQ(text, R"({"best":{"TESTBOARD000000001":99}})");
}

// The callback runs inside the call, as no frame is stepped before `answers` is read, and by then
// the service is already signed out. Logging out again while signed out adds no second SignedOut
// event.
TEST_F(GamesControllerTest, LoggingOutSignsOutThenCallsBackTrue) {
  ASSERT_TRUE(SignIn());
  std::vector<bool> answers;
  controller->LogOutGPGS([&answers](bool ok) {
    answers.push_back(ok);
    EXPECT_FALSE(Service().IsAuthenticated());
  });
  EXPECT_EQ(answers, std::vector<bool>{true});
  controller->LogOutGPGS({});  // no callback: nothing else happens
  EXPECT_EQ(Service().Count(GamesEventKind::SignedOut), 1u);
}

}  // namespace
