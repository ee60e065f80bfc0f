// The two back-key handlers a scene may carry: one quits at once, one presses a registered
// on-screen button when that button can be pressed.
#include <gtest/gtest.h>

#include <string>

#include "core/game_controller.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "platform/quit_plugin.h"
#include "services/android_back_button_handler.h"
#include "services/back_button_quit.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

class BackKeyHandlersTest : public test::WorldTest {
 protected:
  // The quit request and the game statics outlive a single case, so they are reset before it and
  // again after it; otherwise one case's quit would show up in the next.
  BackKeyHandlersTest() {
    test::ResetGameStatics();
    platform::QuitPlugin::Instance().Reset();
  }
  ~BackKeyHandlersTest() override {
    platform::QuitPlugin::Instance().Reset();
    test::ResetGameStatics();
  }
};

TEST_F(BackKeyHandlersTest, BackButtonQuitQuitsAtTheBackKeyWhateverTheScreen) {
  world.Create("Quit")->AddComponent<BackButtonQuit>();
  // Idle frames alone must not quit, which ties the request below to the key.
  world.StepFrames(2);
  EXPECT_FALSE(platform::QuitPlugin::Instance().quitRequested());
  for (const GAME_SCENE scene : {GAME_SCENE::TITLE_SCREEN, GAME_SCENE::INGAME, GAME_SCENE::SHOP}) {
    // Clears the request from the previous scene, which would otherwise let this one pass without
    // quitting.
    platform::QuitPlugin::Instance().Reset();
    GameController::CurScene = scene;
    world.PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(platform::QuitPlugin::Instance().quitRequested());
  }
}

TEST_F(BackKeyHandlersTest, TheAndroidHandlerPressesOnlyARegisteredButtonThatIsShownAndEnabled) {
  world.Create("Handler")->AddComponent<Strovane::AndroidBackButtonHandler>();
  engine::GameObject* go = world.Create("Action");
  auto* button = go->AddComponent<engine::Button>();
  int presses = 0;
  button->onClick.AddListener([&presses] { ++presses; });
  struct Case {
    const char* name;
    bool registered;
    bool shown;
    bool enabled;
    int pressed;
  };
  // The first three rows each take away one condition and expect 0 presses; only the row with all
  // three expects 1.
  const Case cases[] = {{"none registered", false, true, true, 0},
                        {"hidden", true, false, true, 0},
                        {"disabled", true, true, false, 0},
                        {"shown and enabled", true, true, true, 1}};
  for (const Case& c : cases) {
    presses = 0;
    // The registration is static, so it is dropped before each row and a row does not depend on
    // the one before.
    Strovane::AndroidBackButtonHandler::ActionButton.Reset();
    if (c.registered) Strovane::AndroidBackButtonHandler::RegisterActionButton(button);
    // Both states are set on every pass: the disabled row needs the button shown again after the
    // hidden row.
    go->SetActive(c.shown);
    button->SetEnabled(c.enabled);
    world.PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(presses, c.pressed) << c.name;
  }
  // A button that is gone presses nothing.
  engine::Destroy(go);
  // Destruction completes with the frame, so one is stepped before the key. The last row left the
  // button registered and nothing resets it here, so the null below comes from the reference
  // noticing that its target is gone.
  world.StepFrames(1);
  world.PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(Strovane::AndroidBackButtonHandler::ActionButton.Get(), nullptr);
}

}  // namespace
