// Drink and topping stations: tokens out of their pools, taken or sent back, and the
// upgrade pictures of stations and tokens.
#include <string>

#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/item_manager.h"
#include "engine/image.h"
#include "engine/input.h"
#include "stage/drink_slot.h"
#include "stage/food_item_request.h"
#include "stage/serve_item.h"
#include "stage/topping_slot.h"
#include "tests/stage/kitchen_scene.h"

namespace {

// Starts the stage before the test body, for tests that take the stations as they stand. Tests
// that must change levels or pictures first derive from KitchenSceneTest directly.
class StationTest : public test::KitchenSceneTest {
 protected:
  void SetUp() override { StartStage(); }
};

enum class Target { Floor, Dish, CustomerWithoutIt, Bin, OtherStation };

struct ReturnCase {
  const char* name;
  bool drink;
  Target target;
};

class TokenReturnTest : public StationTest, public testing::WithParamInterface<ReturnCase> {};

TEST_P(TokenReturnTest, ATokenNobodyTakesGoesBackToItsStationAndPool) {
  const ReturnCase& c = GetParam();
  test::Order order;
  order.drink1 = FOOD_TYPE::BAKWAN_GORENG;  // the dragged drink is TEMPE_MENDOAN
  Seat(1, order);
  engine::GameObject* from = c.drink ? DrinkStation(0) : ToppingStation(0);
  const char* back = c.drink ? "sfxIngameGlassReturn" : "sfxIngameReturnItem";
  // Counted before the first drag. That drag should add one token to the pools on its way back and
  // the second should reuse it, so the count is free + 1 after both rounds, not free + 2 at the
  // end.
  const int free = FreeTokens();
  for (int round = 0; round < 2; ++round) {
    switch (c.target) {
      case Target::Floor:
        DragToPoint(from, -6.1f, -3.4f);
        break;
      case Target::Dish:
        Drag(from, DishObject(0));
        break;
      case Target::CustomerWithoutIt:
        Drag(from, DropArea(1));
        break;
      case Target::Bin:
        Drag(from, Bin());
        break;
      case Target::OtherStation:
        Drag(from, c.drink ? DrinkStation(3) : ToppingStation(3));
        break;
    }
    EXPECT_EQ(Plays(back), static_cast<std::size_t>(round + 1));
    EXPECT_EQ(FreeTokens(), free + 1) << "one token, back in its pool and used again";
  }
  // Neither the dish nor the customer may keep anything of the refused token: the dish has no
  // topping in slot 0, and the customer still waits for BAKWAN_GORENG, which no case delivers.
  const ServeItem* dish = Dish(0);
  EXPECT_EQ(dish->_topping[0], FOOD_TYPE::NONE);
  EXPECT_EQ(Bubble(1)->_drinkItem, FOOD_TYPE::BAKWAN_GORENG);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenReturnTest,
    testing::Values(ReturnCase{"DrinkOnTheFloor", true, Target::Floor},
                    ReturnCase{"DrinkOnADish", true, Target::Dish},
                    ReturnCase{"DrinkOnACustomerWhoDidNotOrderIt", true, Target::CustomerWithoutIt},
                    ReturnCase{"DrinkOnTheBin", true, Target::Bin},
                    ReturnCase{"DrinkOnAnotherStation", true, Target::OtherStation},
                    ReturnCase{"ToppingOnTheFloor", false, Target::Floor},
                    ReturnCase{"ToppingOnACustomer", false, Target::CustomerWithoutIt},
                    ReturnCase{"ToppingOnTheBin", false, Target::Bin}),
    [](const auto& info) { return std::string(info.param.name); });

// The returned drink is the very one customer 0 ordered. If its drag left anything behind, the
// dish dropped next would serve it too and empty _drinkItem.
TEST_F(StationTest, AReturnedDrinkIsNotJudgedAgainWithTheNextDish) {
  test::Order order;
  order.base = FOOD_TYPE::SYROFOAM;  // the bowl dish below is the wrong one
  order.drink1 = FOOD_TYPE::TEMPE_MENDOAN;
  Seat(0, order);
  DragToPoint(DrinkStation(0), -6.1f, -3.4f);
  Drag(DishObject(1), DropArea(0));
  EXPECT_EQ(Bubble(0)->_drinkItem, FOOD_TYPE::TEMPE_MENDOAN) << "no drink was served";
  EXPECT_EQ(Plays("sfxItemCorrect"), 0u);
  EXPECT_EQ(kitchenHub.Count(0, CUSTOMER_ANIMATION::ANGRY_ONCE), 2);  // the refused dish only
}

// The order has no food, only two drinks. _drinkItem follows drink1, so its change to NONE shows
// that station 2 gave the PASTEL; drink2 is still to come.
TEST_F(StationTest, ADrinkTakenByItsCustomerMakesNoReturnSound) {
  test::Order order;
  order.base = FOOD_TYPE::NONE;
  order.drink1 = FOOD_TYPE::PASTEL;
  order.drink2 = FOOD_TYPE::TEMPE_MENDOAN;
  Seat(2, order);
  const int free = FreeTokens();
  Drag(DrinkStation(2), DropArea(2));
  EXPECT_EQ(Plays("sfxIngameGlassGrab"), 1u);
  EXPECT_EQ(Plays("sfxIngameGlassReturn"), 0u);
  EXPECT_EQ(Bubble(2)->_drinkItem, FOOD_TYPE::NONE);
  EXPECT_EQ(FreeTokens(), free + 1) << "the customer put the token back in its pool";
}

// --- upgrade pictures ---

struct PictureCase {
  const char* name;
  bool drink;
  int episode;
  int station;
  int levelIndex;  // saved level the station reads
  int setIndex;    // picture set it uses
  int level;
  // The whole part of level / 5, held at 19, the last of 20 pictures: level 37 gives 7, level 9
  // gives 1, and level 100 would give 20 but stops at 19.
  int expectedPicture;
};

// Starts no stage by itself, because each test has to put its pictures and levels in place before
// StartStage reads them.
class UpgradePictureTest : public test::KitchenSceneTest,
                           public testing::WithParamInterface<PictureCase> {
 protected:
  // A set of 20 pictures named after the set, so the test sees which set and picture.
  static void GiveSet(std::vector<UpgradeAbleServeItem>& sets, int index) {
    UpgradeAbleServeItem set;
    set._isAvailable = true;
    for (int i = 0; i < 20; ++i) {
      set._upgradeSprites.push_back("set" + std::to_string(index) + "/" + std::to_string(i));
    }
    sets[static_cast<std::size_t>(index)] = set;
  }

  // The token's picture while it is held over the worktop.
  std::string HeldTokenPicture(engine::GameObject* station) {
    const engine::Vector2 a = test::World::ScreenPointOf(station);
    engine::Input::PointerDown(a);
    world.StepFrames(1);
    engine::Input::PointerMove(a + engine::Vector2{30.0f, 30.0f});
    world.StepFrames(1);
    // The picture has to be read before the pointer goes up, while the static drag handles still
    // name the token. An empty string comes back when neither handle holds one.
    std::string picture;
    if (auto* drink = DrinkSlot::_drinkBeingDragged.Get()) picture = drink->_image->sprite;
    if (auto* topping = ToppingSlot::_toppingBeingDragged.Get()) picture = topping->_image->sprite;
    engine::Input::PointerUp(a + engine::Vector2{30.0f, 30.0f});
    world.StepFrames(1);
    return picture;
  }
};

TEST_P(UpgradePictureTest, StationAndTokenShowThePictureOfTheSavedLevel) {
  const PictureCase& c = GetParam();
  GameController::EpisodeSelectId = c.episode;
  auto& sets = c.drink ? catalog->_serveDrinkItemsUpgrades : catalog->_serveItemsUpgrades;
  GiveSet(sets, c.setIndex);
  auto& levels = c.drink ? data->_drinkUpgradeLevel : data->_ingrediendtUpgradeLevel;
  levels[static_cast<std::size_t>(c.levelIndex)] = c.level;
  StartStage();
  engine::GameObject* station = c.drink ? DrinkStation(c.station) : ToppingStation(c.station);
  const std::string expected =
      "set" + std::to_string(c.setIndex) + "/" + std::to_string(c.expectedPicture);
  EXPECT_EQ(station->GetComponent<engine::Image>()->sprite, expected);
  // Topping tokens are left out because the ones checked in the next test, apart from PILUS, keep
  // their plain food picture.
  if (c.drink) {
    EXPECT_EQ(HeldTokenPicture(station), expected);
  }
}

// Station, level and set numbers part ways after the first episode: drink station 1 of episode 1
// reads level 4 and set 11, topping station 0 of episode 2 reads level 22 and set 40.
INSTANTIATE_TEST_SUITE_P(
    Levels, UpgradePictureTest,
    testing::Values(PictureCase{"DrinkLevel37", true, 0, 0, 0, 0, 37, 7},
                    PictureCase{"DrinkLevel100", true, 0, 0, 0, 0, 100, 19},
                    PictureCase{"DrinkLevel1", true, 0, 2, 2, 2, 1, 0},
                    PictureCase{"SecondEpisodeDrinkStation1", true, 1, 1, 4, 11, 12, 2},
                    PictureCase{"ToppingStation5Level9", false, 0, 5, 5, 5, 9, 1},
                    PictureCase{"EventEpisodeToppingStation0", false, 2, 0, 22, 40, 64, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs without a parameter although the fixture can take one, so nothing it uses may call
// GetParam.
TEST_F(UpgradePictureTest, OnlyThePilusTokenFollowsItsUpgrade) {
  // Level 30 gives picture 30 / 5 = 6. The token that follows set 3 comes from topping station 2,
  // so the two numbers differ here.
  GiveSet(catalog->_serveItemsUpgrades, 3);
  data->_ingrediendtUpgradeLevel[3] = 30;
  StartStage();
  EXPECT_EQ(HeldTokenPicture(ToppingStation(2)), "set3/6");  // PILUS, topping slot 2
  for (int k : {0, 1, 3, 6}) {
    EXPECT_EQ(HeldTokenPicture(ToppingStation(k)),
              catalog->_foodSprites[static_cast<std::size_t>(k + 6)])
        << "topping slot " << k;
  }
}

// The station reads its level in StartStage, a token when it is taken. After the change from 1 to
// 10 the station therefore still shows set1/0 while its token already shows set1/2 (10 / 5), until
// the next start brings them together.
TEST_F(UpgradePictureTest, AStationPictureChangesOnlyAtTheNextStageStart) {
  GiveSet(catalog->_serveDrinkItemsUpgrades, 1);
  data->_drinkUpgradeLevel[1] = 1;
  StartStage();
  EXPECT_EQ(DrinkStation(1)->GetComponent<engine::Image>()->sprite, "set1/0");
  data->_drinkUpgradeLevel[1] = 10;  // bought in the shop
  world.Step(1.0);
  EXPECT_EQ(DrinkStation(1)->GetComponent<engine::Image>()->sprite, "set1/0");
  EXPECT_EQ(HeldTokenPicture(DrinkStation(1)), "set1/2") << "a token is dressed when taken";
  StartStage();
  EXPECT_EQ(DrinkStation(1)->GetComponent<engine::Image>()->sprite, "set1/2");
}

}  // namespace
