// Orders read at a glance: the largest order a bubble can show (the dish, all seven
// toppings, three drinks) has every icon at least 36 px across at 1280x720, none over
// another, all inside the balloon; and a dish on the desk shows each topping with the
// picture the bubble uses for it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/scene_assembly.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "stage/food_item_request.h"
#include "stage/item_request.h"
#include "stage/serve_desk.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"

namespace {

// A picture's rect in the bubble's own units (the bubble pops in and out by scale).
struct Box {
  std::string name;
  float x, y, w, h;
};

Box BoxOf(const engine::Image& image, const engine::Transform& bubble, const std::string& name) {
  const float scale = bubble.lossyScale().x;
  const engine::Vector3 at = image.transform().position();
  const engine::Vector3 from = bubble.position();
  const engine::Vector2 size = image.gameObject().worldRectSize();
  return Box{name, (at.x - from.x) / scale, (at.y - from.y) / scale, size.x / scale,
             size.y / scale};
}

bool Overlap(const Box& a, const Box& b) {
  constexpr float kTouch = 0.005f;
  return std::fabs(a.x - b.x) < (a.w + b.w) * 0.5f - kTouch &&
         std::fabs(a.y - b.y) < (a.h + b.h) * 0.5f - kTouch;
}

int Wanted(const FoodItemRequest& bubble) {
  int n = 0;
  for (int v : bubble._toppings) n += v;
  return n;
}

bool Largest(const FoodItemRequest& b) {
  return Wanted(b) == FoodItemRequest::kToppingFlags && b._drinkItem != FOOD_TYPE::NONE &&
         b._drinkItem2 != FOOD_TYPE::NONE && b._drinkItem3 != FOOD_TYPE::NONE;
}

TEST(OrderBubble, TheLargestOrderShowsEveryIconLargeApartAndInsideTheBalloon) {
  play::StallWorld stall(9);
  ASSERT_TRUE(stall.PlayFromTitle());
  StageManager& stage = *StageManager::Instance;
  stage._toppingUnlock.fill(1);
  stage._drinkUnlock.fill(1);
  FoodItemRequest* bubble = nullptr;
  for (int i = 0; i < 60 && bubble == nullptr; ++i) {
    stall.Step(0.5);
    for (const auto& b : stall.scene().orderBubbles) {
      if (b && b->gameObject().activeInHierarchy() && b->primaryItemRequest.Get()) bubble = b.Get();
    }
  }
  ASSERT_NE(bubble, nullptr) << "no customer ordered a dish";
  for (int n = 0; n < 20000 && !Largest(*bubble); ++n) bubble->SetupRequestedItem();
  ASSERT_TRUE(Largest(*bubble));
  stall.Step(1.0);  // the icons have popped in and been laid out

  const engine::Transform& root = bubble->transform();
  std::vector<Box> icons;
  ItemRequest* dish = bubble->primaryItemRequest.Get();
  ASSERT_NE(dish, nullptr);
  icons.push_back(BoxOf(*dish->baseImage.Get(), root, "dish"));
  for (const auto& ref : dish->_itemImageList) {
    const engine::Image* topping = ref.Get();
    if (topping != nullptr && topping->enabled() && topping->gameObject().activeInHierarchy()) {
      icons.push_back(BoxOf(*topping, root, "topping " + std::to_string(icons.size())));
    }
  }
  ASSERT_EQ(icons.size(), 1u + FoodItemRequest::kToppingFlags);
  int drinkNumber = 0;
  for (const auto* ref : {&bubble->secondaryItemRequest1, &bubble->secondaryItemRequest2,
                          &bubble->secondaryItemRequest3}) {
    ItemRequest* drink = ref->Get();
    ASSERT_NE(drink, nullptr);
    ASSERT_FALSE(drink->_itemImageList.empty());
    icons.push_back(
        BoxOf(*drink->_itemImageList[0].Get(), root, "drink " + std::to_string(++drinkNumber)));
  }

  const Box balloon = BoxOf(*bubble->_baloon.Get(), root, "balloon");
  constexpr float kLeast = 36.0f / engine::Camera::kPixelsPerUnit;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const Box& a = icons[i];
    EXPECT_GE(std::min(a.w, a.h), kLeast) << a.name << " is too small to read";
    EXPECT_LE(std::fabs(a.x - balloon.x) + a.w * 0.5f, balloon.w * 0.5f) << a.name;
    EXPECT_LE(std::fabs(a.y - balloon.y) + a.h * 0.5f, balloon.h * 0.5f) << a.name;
    for (std::size_t j = i + 1; j < icons.size(); ++j) {
      EXPECT_FALSE(Overlap(a, icons[j])) << a.name << " lies over " << icons[j].name;
    }
  }

  // The dish on the bowl desk draws every topping place with the bubble's picture of it
  // (the broth's place as a rim icon beside its spread).
  const ServeItem* onDesk = stall.scene().serveDesk->DishOn(1);
  ASSERT_NE(onDesk, nullptr);
  for (int k = 0; k < FoodItemRequest::kToppingFlags; ++k) {
    const engine::Image* place = onDesk->_toppingImage[static_cast<std::size_t>(k)].Get();
    ASSERT_NE(place, nullptr);
    const engine::Image* shown = place;
    if (k == 0) {
      ASSERT_EQ(place->transform().childCount(), 1);
      shown = place->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
      ASSERT_NE(shown, nullptr);
    }
    EXPECT_EQ(shown->sprite, dish->_itemImageList[static_cast<std::size_t>(k)]->sprite)
        << "topping " << k;
  }
}

}  // namespace
