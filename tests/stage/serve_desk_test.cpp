// Serving desks: dishes built from the pot and the stations, thrown into the bin, and
// replaced at every stage start.
#include "stage/serve_desk.h"

#include <array>
#include <ostream>
#include <string>

#include "core/game_controller.h"
#include "core/item_manager.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/text.h"
#include "stage/recycle_bin_slot.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"
#include "tests/stage/kitchen_scene.h"

namespace {

// Builds dishes on two serving desks by dragging toppings and pot portions onto them, then checks
// what they hold, their pictures, the sounds and the counted actions. Each topping has one place
// on a dish, and the picture of the broth or the base food depends on what else is there and on
// the episode. A dish thrown into the bin is replaced, and under one penalty rule the throw also
// ends the stage once an icon lands. Thrown dishes are used again through a pool, so a snapshot
// type compares a returned dish with its first state.
class ServeDeskTest : public test::KitchenSceneTest {
 protected:
  void SetUp() override { StartStage(); }
  // A reference that points to nothing counts as not shown, so a missing picture fails a check
  // instead of crashing it.
  static bool Shown(const engine::Ref<engine::Image>& image) {
    return image && image->gameObject().activeSelf();
  }
};

TEST_F(ServeDeskTest, EveryToppingGoesToItsOwnPlaceWithItsSounds) {
  struct Sound {
    int slot;
    const char* sound;
  };
  const Sound table[] = {{0, "sfxIngamePourBottle"},      {1, "sfxIngameDropFoodOrganic"},
                         {2, "sfxIngamePourBottle"},      {3, "sfxIngameDropFoodOrganic"},
                         {4, "sfxIngameDropFoodOrganic"}, {5, "sfxIngameDropFoodOrganic"},
                         {6, "sfxIngameDropFoodOrganic"}};
  for (const Sound& row : table) {
    // Read afresh in every round because the rows share sounds: slot 2 plays the same one as slot
    // 0.
    const std::size_t before = Plays(row.sound);
    const std::size_t drops = Plays("sfxIngameDropFood");
    Drag(ToppingStation(row.slot), DishObject(1));
    EXPECT_EQ(Plays(row.sound), before + 1) << "topping slot " << row.slot;
    EXPECT_EQ(Plays("sfxIngameDropFood"), drops + 1);
    const ServeItem* dish = Dish(1);
    // Place n holds the food type with the value n + 6, so slot 1 gives 7, the TELOR that another
    // test expects in place 1. Reordering FOOD_TYPE breaks this.
    EXPECT_EQ(dish->_topping[static_cast<std::size_t>(row.slot)],
              static_cast<FOOD_TYPE>(row.slot + 6));
    world.StepFrames(1);
    EXPECT_TRUE(Shown(dish->_toppingImage[static_cast<std::size_t>(row.slot)]));
  }
  EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::TOPPING_READY), 7);
  EXPECT_FALSE(Dish(1)->_isBaseFoodActive);
  EXPECT_FALSE(Dish(0)->_topping[0] != FOOD_TYPE::NONE) << "the other desk's dish is untouched";
}

TEST_F(ServeDeskTest, ASecondToppingOfAPlaceIsUsedUpAndChangesNothingButTheBounce) {
  Drag(ToppingStation(3), DishObject(0));
  // Taken after the first drag, when its token is already pooled; the second drag borrows one and
  // must give it back.
  const int free = FreeTokens();
  // Gives the first bounce time to end, so the bounce found playing below comes from the second
  // drop.
  world.Step(1.0);
  Drag(ToppingStation(3), DishObject(0));
  EXPECT_EQ(Plays("sfxIngameDropFoodOrganic"), 2u);
  EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::TOPPING_READY), 2);
  EXPECT_EQ(FreeTokens(), free) << "the token went back to its pool";
  EXPECT_EQ(Plays("sfxIngameReturnItem"), 0u);
  EXPECT_TRUE(Dish(0)->tween->isPlaying());
  int filled = 0;
  for (FOOD_TYPE t : Dish(0)->_topping) filled += t != FOOD_TYPE::NONE ? 1 : 0;
  EXPECT_EQ(filled, 1);
}

TEST_F(ServeDeskTest, ADishTakesBaseFoodAndItsSteamComesOn) {
  Drag(Pot(), DishObject(0));
  const ServeItem* dish = Dish(0);
  EXPECT_TRUE(dish->_isBaseFoodActive);
  EXPECT_TRUE(dish->_animAsap->gameObject().activeSelf());
  EXPECT_EQ(Plays("sfxIngameDropFood"), 1u);
  world.StepFrames(1);
  EXPECT_TRUE(Shown(dish->_mieImage));
  EXPECT_EQ(dish->_mieImage->sprite, catalog->_foodSprites[4]);  // the take-away dish
}

struct BrothCase {
  const char* name;
  int episode;
  int desk;
  // In the event episode this and withBase hold pictures of the base food, before and after the
  // broth; in the others, pictures of the broth, before and after the base food.
  const char* withoutBase;
  const char* withBase;
};

class BrothTest : public test::KitchenSceneTest, public testing::WithParamInterface<BrothCase> {};

TEST_P(BrothTest, TheBrothPictureFollowsTheBaseFood) {
  const BrothCase& c = GetParam();
  // Set before StartStage, as the pictures depend on the episode. This is why the fixture does not
  // start a stage in SetUp.
  GameController::EpisodeSelectId = c.episode;
  StartStage();
  const bool eventEpisode = c.episode == 2;
  // In the event episode the base food comes first and its picture changes with the broth;
  // elsewhere the broth comes first and changes with the base food.
  if (eventEpisode) {
    BuildDish(c.desk, {}, true);
    EXPECT_EQ(Dish(c.desk)->_mieImage->sprite, c.withoutBase);
    BuildDish(c.desk, {0}, false);
    EXPECT_EQ(Dish(c.desk)->_mieImage->sprite, c.withBase);
  } else {
    BuildDish(c.desk, {0}, false);
    EXPECT_EQ(Dish(c.desk)->_toppingImage[0]->sprite, c.withoutBase);
    BuildDish(c.desk, {}, true);
    EXPECT_EQ(Dish(c.desk)->_toppingImage[0]->sprite, c.withBase);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Desks, BrothTest,
    testing::Values(BrothCase{"TakeAway", 0, 0, "item/kaldu_bungkus", "item/kaldu_bungkus_isi"},
                    BrothCase{"Bowl", 0, 1, "item/kaldu_mangkok", "item/kaldu_mangkok_isi"},
                    BrothCase{"SecondEpisodeBowl", 1, 1, "item/kaldu_mangkok",
                              "item/kaldu_mangkok_isi"},
                    BrothCase{"EventEpisodeTakeAway", 2, 0, "item/sayur_labu_bungkus",
                              "item/sayur_labu_bungkus_isi"},
                    BrothCase{"EventEpisodeBowl", 2, 1, "item/sayur_labu_mangkok",
                              "item/sayur_labu_mangkok_isi"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServeDeskTest, ADishDroppedOnTheOtherDishChangesNeitherAndGoesHome) {
  BuildDish(0, {1, 4});
  const engine::Vector3 home = Dish(0)->transform().position();
  Drag(DishObject(0), DishObject(1));
  EXPECT_EQ(Dish(0)->transform().position(), home);
  // Position alone would not show a dish still hanging under the drag container, so the parent is
  // checked too.
  EXPECT_EQ(Dish(0)->transform().parent(), desks->_serveDesks[0].Get());
  EXPECT_TRUE(Dish(0)->_isBaseFoodActive);
  EXPECT_EQ(Dish(0)->_topping[1], FOOD_TYPE::TELOR);
  EXPECT_FALSE(Dish(1)->_isBaseFoodActive);
  EXPECT_EQ(Plays("sfxIngameGrabBowl"), 1u);
  EXPECT_EQ(Plays("sfxIngameReturnBowl"), 1u);
  // The dish catches hits again: it can take another topping.
  Drag(ToppingStation(6), DishObject(0));
  EXPECT_EQ(Dish(0)->_topping[6], FOOD_TYPE::SAWI);
}

struct BinCase {
  const char* name;
  GAME_PENALTY penalty;
  bool builtDish;
};

class RecycleBinTest : public test::KitchenSceneTest,
                       public testing::WithParamInterface<BinCase> {};

TEST_P(RecycleBinTest, AThrownDishIsReplacedAndOnlyTheBinRuleLosesTheStage) {
  const BinCase& c = GetParam();
  Rules rules;
  rules.penalty = c.penalty;
  StartStage(rules);
  if (c.builtDish) BuildDish(1, {0, 2});
  const ServeItem* thrown = Dish(1);
  Drag(DishObject(1), Bin());
  EXPECT_EQ(Plays("sfxInGameRecycleBin"), 1u);
  EXPECT_EQ(Plays("sfxIngameReturnBowl"), 1u);
  ASSERT_NE(Dish(1), nullptr);
  EXPECT_NE(Dish(1), thrown);
  EXPECT_FALSE(Dish(1)->_isBaseFoodActive);
  EXPECT_EQ(desks->_serveDesks[1]->childCount(), 1) << "the thrown dish is gone";

  const bool loses = c.penalty == GAME_PENALTY::RECYCLE_BIN;
  EXPECT_EQ(bin->ParticleIconRecycleBinSpawnPos->childCount(), loses ? 1 : 0);
  EXPECT_EQ(hub.gameEnds, 0) << "nothing is lost before the icon lands";
  // Half a second leaves the first icon in the air. Under the bin rule two throws must still end
  // the stage once, so gameEnds is 1 and not 2.
  world.Step(0.5);
  Drag(DishObject(0), Bin());  // a second throw while the first icon flies
  world.Step(2.0);
  EXPECT_EQ(hub.gameEnds, loses ? 1 : 0);
  EXPECT_EQ(failReason->text, loses ? "Membuang Makanan" : "");
  EXPECT_EQ(GameController::CurScene, loses ? GAME_SCENE::RESULT : GAME_SCENE::INGAME);
}

// An empty dish loses the stage just as a built one does, and a different penalty rule has the
// same result as no rule.
INSTANTIATE_TEST_SUITE_P(
    Penalties, RecycleBinTest,
    testing::Values(BinCase{"BinRuleBuiltDish", GAME_PENALTY::RECYCLE_BIN, true},
                    BinCase{"BinRuleEmptyDish", GAME_PENALTY::RECYCLE_BIN, false},
                    BinCase{"NoRule", GAME_PENALTY::NONE, true},
                    BinCase{"AngryCustomerRule", GAME_PENALTY::ANGRY_CUSTOMER, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What a player sees of a dish on its desk and what it holds.
struct DishLooks {
  bool catchesPointer = false;
  bool baseShown = false;
  std::string baseSprite;
  std::string brothSprite;
  bool steam = false;
  std::array<bool, ServeItem::kToppingPlaces> shown{};
  std::array<FOOD_TYPE, ServeItem::kToppingPlaces> toppings{};
  bool baseFood = false;
  bool bouncing = false;
  engine::Vector3 scale{};
  engine::Vector3 position{};
  const engine::Transform* parent = nullptr;
  int pictures = 0;
  // Compares every member, so a new field is part of the check as soon as LooksOf fills it.
  bool operator==(const DishLooks&) const = default;
};

// Leaves out parent and the z values, which take part in the comparison only.
void PrintTo(const DishLooks& l, std::ostream* os) {
  *os << "{catches " << l.catchesPointer << ", base " << l.baseShown << " '" << l.baseSprite
      << "', broth '" << l.brothSprite << "', steam " << l.steam << ", shown";
  for (bool b : l.shown) *os << ' ' << b;
  *os << ", toppings";
  for (FOOD_TYPE t : l.toppings) *os << ' ' << static_cast<int>(t);
  *os << ", base food " << l.baseFood << ", bouncing " << l.bouncing << ", scale " << l.scale.x
      << ',' << l.scale.y << ", at " << l.position.x << ',' << l.position.y << ", pictures "
      << l.pictures << "}";
}

// Reads a dish as it stands, without stepping a frame. Place 0 of the toppings is the broth, whose
// sprite is kept because it can change with the base food; the child count catches a picture left
// over or lost.
DishLooks LooksOf(const ServeItem& dish) {
  DishLooks l;
  l.catchesPointer = dish._piringImage->raycastTarget;
  l.baseShown = dish._mieImage->gameObject().activeSelf();
  l.baseSprite = dish._mieImage->sprite;
  l.brothSprite = dish._toppingImage[0]->sprite;
  l.steam = dish._animAsap->gameObject().activeSelf();
  for (std::size_t k = 0; k < l.shown.size(); ++k) {
    l.shown[k] = dish._toppingImage[k]->gameObject().activeSelf();
  }
  l.toppings = dish._topping;
  l.baseFood = dish._isBaseFoodActive;
  l.bouncing = dish.tween->isPlaying();
  l.scale = dish.transform().localScale();
  l.position = dish.transform().position();
  l.parent = dish.transform().parent();
  l.pictures = dish.transform().childCount();
  return l;
}

TEST_F(ServeDeskTest, ADishGivenBackToItsPoolComesAgainAsAFreshOneAndPlaysAsOne) {
  for (int desk = 0; desk < 2; ++desk) {
    ServeItem* first = Dish(desk);
    // Taken before any food is added, as the model for the same object when it comes back.
    const DishLooks fresh = LooksOf(*first);
    // Full, mid-bounce, broth picture changed: thrown away like that.
    BuildDish(desk, {0, 2, 5});
    // The place is already filled, so this drop changes nothing but the bounce, and the dish is
    // thrown while still moving.
    Drag(ToppingStation(5), DishObject(desk));
    ASSERT_TRUE(first->tween->isPlaying());
    // Two throws are needed: the first puts another dish on the desk and sends this one to the
    // pool, the second draws it out again.
    Drag(DishObject(desk), Bin());
    world.Step(0.5);
    // Read between the throws, so that only the landing of the returning dish counts: one tear on
    // desk 0, none on desk 1.
    const std::size_t rips = Plays("sfxTinFoilRipped");
    Drag(DishObject(desk), Bin());  // the next one too, so the first comes out again
    world.Step(0.5);
    // The rest compares this one object with its former self, so the test stops here if the pool
    // hands out another.
    ASSERT_EQ(Dish(desk), first) << "desk " << desk << ": the pool hands the first dish out";
    EXPECT_EQ(LooksOf(*first), fresh) << "desk " << desk;
    EXPECT_EQ(Plays("sfxTinFoilRipped"), rips + (desk == 0 ? 1u : 0u))
        << "a pack is torn open as it lands, as a fresh one is";

    // It takes food, goes home from a drag and is served like any other.
    const engine::Vector3 home = first->transform().position();
    // 1 - desk is the other desk: 0 goes to 1 and 1 to 0. A dish does not accept another dish, so
    // this drag must end at home.
    Drag(DishObject(desk), DishObject(1 - desk));
    EXPECT_EQ(first->transform().position(), home);
    EXPECT_EQ(first->transform().parent(),
              desks->_serveDesks[static_cast<std::size_t>(desk)].Get());
    BuildDish(desk, {0});
    EXPECT_TRUE(first->_isBaseFoodActive);
    EXPECT_TRUE(first->_animAsap->gameObject().activeSelf());
    EXPECT_TRUE(first->_toppingImage[0]->gameObject().activeSelf());
    EXPECT_NE(first->_toppingImage[0]->sprite, fresh.brothSprite) << "the broth over the base";
  }
}

TEST_F(ServeDeskTest, AStageStartLeavesOneEmptyDishOnEachDesk) {
  BuildDish(0, {1});
  BuildDish(1, {0, 2, 3});
  // A stage is already running since SetUp, so this is a restart with food on both desks. The
  // child count of 1 below shows that the old dishes are replaced and not joined by new ones.
  StartStage();
  world.StepFrames(1);  // replaced dishes go at the end of the frame
  for (int desk = 0; desk < 2; ++desk) {
    ASSERT_EQ(desks->_serveDesks[static_cast<std::size_t>(desk)]->childCount(), 1);
    const ServeItem* dish = Dish(desk);
    EXPECT_FALSE(dish->_isBaseFoodActive);
    for (FOOD_TYPE t : dish->_topping) EXPECT_EQ(t, FOOD_TYPE::NONE);
  }
}

TEST_F(ServeDeskTest, AStageStartMidDragSendsTheDishHomeAndClearsTheDrag) {
  BuildDish(1, {0});
  const engine::Vector2 a = test::World::ScreenPointOf(DishObject(1));
  engine::Input::PointerDown(a);
  world.StepFrames(1);
  engine::Input::PointerMove(a + engine::Vector2{0.0f, -60.0f});
  world.StepFrames(1);
  ASSERT_TRUE(ServeItem::itemBeingDragged);
  StartStage();
  EXPECT_FALSE(ServeItem::itemBeingDragged);
  // The interrupted drag ends like a refused one, with the return sound, although the desk then
  // gets an empty dish in place of the built one.
  EXPECT_EQ(Plays("sfxIngameReturnBowl"), 1u);
  world.StepFrames(1);
  EXPECT_EQ(dragContainer->transform().childCount(), 0);
  ASSERT_EQ(desks->_serveDesks[1]->childCount(), 1);
  EXPECT_FALSE(Dish(1)->_isBaseFoodActive);
}

}  // namespace
