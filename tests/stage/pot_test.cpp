// The pot: portions dragged out onto dishes, the empty pot cooked again, and portions
// that no dish takes coming back.
#include "core/game_controller.h"
#include "core/object_pool.h"
#include "engine/image.h"
#include "stage/food_slot.h"
#include "stage/serve_item.h"
#include "tests/stage/kitchen_scene.h"

namespace {

// Works a pot through pointer input in a stepped kitchen scene: portions are dragged to dishes,
// the empty pot is tapped to cook, and portions are dropped where nothing takes them. The tests
// begin on a freshly started stage with five portions and read the results from the pot's fields,
// the sounds, the counted actions and the number of free drag tokens. Cooking is stepped in frames
// of 1/64 s, so phase changes are checked to the frame. The last two tests start the stage again
// during cooking and during a drag, and expect a full pot.
class PotTest : public test::KitchenSceneTest {
 protected:
  void SetUp() override { StartStage(); }

  // All five go to dish 1: a dish that already holds base food still uses up each further portion.
  void EmptyThePot() {
    for (int i = 0; i < 5; ++i) Drag(Pot(), DishObject(1));
  }
  const std::string& Contents() const { return pot->_santan->sprite; }
  bool RefillHintShown() const { return pot->_isiUlang->activeSelf(); }
  bool GaugeShown() const { return pot->_cookTimeImage->activeSelf(); }
};

TEST_F(PotTest, FivePortionsEmptyThePotAndASixthDragTakesNothing) {
  EXPECT_EQ(Contents(), "pot/5");
  EXPECT_FALSE(RefillHintShown());
  for (int left = 4; left >= 0; --left) {
    Drag(Pot(), DishObject(1));
    EXPECT_EQ(pot->_soupCount, static_cast<float>(left));
    EXPECT_EQ(Contents(), "pot/" + std::to_string(left));
  }
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::IDLE);
  EXPECT_TRUE(RefillHintShown());
  EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::BASE_FOOD_READY), 5);

  // Dish 0 is untouched so far, so a sixth portion would show on it. Sound and token counts are
  // read just before the drag to show that it never began.
  const std::size_t grabs = Plays("sfxIngameGrabFood");
  const int free = FreeTokens();
  Drag(Pot(), DishObject(0));
  EXPECT_EQ(Plays("sfxIngameGrabFood"), grabs);
  EXPECT_EQ(FreeTokens(), free);
  EXPECT_FALSE(Dish(0)->_isBaseFoodActive);
}

TEST_F(PotTest, ATapCooksTheEmptyPotInOneThreeAndOneSecondsFrameByFrame) {
  EmptyThePot();
  Tap(Pot());  // the click comes in the second frame, whose step already counts
  EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::TAP_KOMPOR), 1);
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING_START);
  EXPECT_EQ(Contents(), "pot/5");  // the full pot shows at once
  EXPECT_FALSE(RefillHintShown());
  EXPECT_TRUE(GaugeShown());
  EXPECT_EQ(pot->_cookTimeGauge->fillAmount, 0.0f);
  EXPECT_TRUE(audio().IsPlaying("sfxIngameCookingLoop"));
  EXPECT_TRUE(audio().IsPlaying("sfxCookTimerLoop"));

  world.StepFrames(62);
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING_START);
  world.StepFrames(1);  // 64 frames: 1 s
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING);

  // The gauge measures the middle phase alone: 96 of its 192 frames give exactly half.
  world.StepFrames(96);
  EXPECT_FLOAT_EQ(pot->_cookTimeGauge->fillAmount, 0.5f);
  world.StepFrames(95);
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING);
  world.StepFrames(1);  // 192 frames: 3 s; the frame that ends them counts for the last phase
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING_PROGRESS);
  EXPECT_FLOAT_EQ(pot->_cookTimeGauge->fillAmount, 1.0f);

  // The frame that ended the second phase is already one of this phase's 64, so 62 more make 63
  // and the next one finishes. From the click to the end it is 64 + 192 + 63 = 319 frames.
  world.StepFrames(62);
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING_PROGRESS);
  EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::COOK_FINISH), 0);
  world.StepFrames(1);
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING_FINISH);
  EXPECT_EQ(pot->_soupCount, 5.0f);
  EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::COOK_FINISH), 1);
  EXPECT_FALSE(audio().IsPlaying("sfxIngameCookingLoop"));
  EXPECT_FALSE(audio().IsPlaying("sfxCookTimerLoop"));
  EXPECT_EQ(Plays("sfxCookTimerEnd"), 1u);
  EXPECT_EQ(Plays("sfxIngameCookFinish"), 1u);
  // The gauge stays full until the next portion is taken.
  EXPECT_TRUE(GaugeShown());
  Drag(Pot(), DishObject(1));
  EXPECT_FALSE(GaugeShown());
  EXPECT_EQ(pot->_soupCount, 4.0f);
}

TEST_F(PotTest, TapsOnAPotWithPortionsOrOneCookingDoNothing) {
  for (int left = 5; left >= 1; --left) {
    Tap(Pot());
    EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING_FINISH) << left << " portions";
    Drag(Pot(), DishObject(1));
  }
  Tap(Pot());
  world.StepFrames(10);
  const float cooked = pot->_cookTime;
  Tap(Pot());
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING_START);
  // A tap takes two frames and cooking runs on through both. Small multiples of 1/64 are exact in
  // a float, so plain equality holds.
  EXPECT_EQ(pot->_cookTime, cooked + 2.0f / 64.0f);  // the second tap restarted nothing
  EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::TAP_KOMPOR), 1);
}

TEST_F(PotTest, PausedCookingStandsStillAndGoesOnWhereItStopped) {
  EmptyThePot();
  Tap(Pot());
  world.StepFrames(100);
  const COOK_TYPE phase = pot->_cookPhase;
  const float cooked = pot->_cookTime;
  GameController::CurScene = GAME_SCENE::PAUSE;
  // 400 frames are 6.25 s, more than a whole cooking takes, so a clock that ran on during the
  // pause would have finished it.
  world.StepFrames(400);
  EXPECT_EQ(pot->_cookPhase, phase);
  EXPECT_EQ(pot->_cookTime, cooked);
  GameController::CurScene = GAME_SCENE::INGAME;
  world.StepFrames(1);
  EXPECT_EQ(pot->_cookTime, cooked + 1.0f / 64.0f);
}

struct Elsewhere {
  const char* name;
  int target;  // 0 the floor, 1 a counter slot, 2 the bin, 3 a topping station
};

class PortionElsewhereTest : public PotTest, public testing::WithParamInterface<Elsewhere> {};

TEST_P(PortionElsewhereTest, ComesBackWithItsSoundAndCostsNothing) {
  // Read before the first drag, which makes a new token. That token ends in the pool, giving free
  // + 1; another one made by the later drag would give free + 2.
  const int free = FreeTokens();
  switch (GetParam().target) {
    case 0:
      DragToPoint(Pot(), -6.1f, -3.4f);
      break;
    case 1:
      Drag(Pot(), DropArea(1));
      break;
    case 2:
      Drag(Pot(), Bin());
      break;
    default:
      Drag(Pot(), ToppingStation(2));
      break;
  }
  EXPECT_EQ(Plays("sfxIngameReturnItem"), 1u);
  EXPECT_EQ(pot->_soupCount, 5.0f);
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING_FINISH);
  EXPECT_EQ(FreeTokens(), free + 1);  // the one token is back in its pool
  // The pot catches hits again: the next portion can be taken.
  Drag(Pot(), DishObject(1));
  EXPECT_EQ(pot->_soupCount, 4.0f);
  EXPECT_EQ(FreeTokens(), free + 1);  // and the same token was used again
}

INSTANTIATE_TEST_SUITE_P(Targets, PortionElsewhereTest,
                         testing::Values(Elsewhere{"Floor", 0}, Elsewhere{"Customer", 1},
                                         Elsewhere{"RecycleBin", 2},
                                         Elsewhere{"ToppingStation", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PotTest, AStageStartMidCookingGivesAFullPotAndStopsTheLoops) {
  EmptyThePot();
  Tap(Pot());
  // 151 frames with the click's own: past the first 64 and short of 256, so the stage starts again
  // in the middle phase.
  world.StepFrames(150);
  StartStage();
  EXPECT_EQ(pot->_cookPhase, COOK_TYPE::COOKING_FINISH);
  EXPECT_EQ(pot->_soupCount, 5.0f);
  EXPECT_EQ(Contents(), "pot/5");
  EXPECT_FALSE(RefillHintShown());
  EXPECT_FALSE(GaugeShown());
  EXPECT_FALSE(audio().IsPlaying("sfxIngameCookingLoop"));
  EXPECT_FALSE(audio().IsPlaying("sfxCookTimerLoop"));
  // Twice the five seconds a cooking takes, so one that went on behind the reset would report its
  // finish here.
  world.Step(10.0);
  EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::COOK_FINISH), 0);
}

TEST_F(PotTest, AStageStartMidDragSendsThePortionBack) {
  const int free = FreeTokens();
  const engine::Vector2 a = test::World::ScreenPointOf(Pot());
  engine::Input::PointerDown(a);
  world.StepFrames(1);
  engine::Input::PointerMove(a + engine::Vector2{40.0f, -40.0f});
  world.StepFrames(1);
  ASSERT_TRUE(FoodSlot::_foodBeingDragged);
  StartStage();
  EXPECT_FALSE(FoodSlot::_foodBeingDragged);
  // No frame is stepped after StartStage, so the token must have left the container by the time
  // the call returns.
  EXPECT_EQ(dragContainer->transform().childCount(), 0);
  EXPECT_EQ(FreeTokens(), free + 1);
  EXPECT_EQ(pot->_soupCount, 5.0f);
  EXPECT_TRUE(pot->GetComponent<engine::Image>()->raycastTarget);
  // The released pointer gives nothing more.
  engine::Input::PointerUp(test::World::ScreenPointOf(DishObject(1)));
  // The pointer was let go over dish 1; a drag that survived the restart would have left its
  // portion there.
  world.StepFrames(2);
  EXPECT_FALSE(Dish(1)->_isBaseFoodActive);
}

}  // namespace
