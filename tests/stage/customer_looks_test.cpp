// How customers and their order bubbles look frame by frame, read from the looks the
// game's builders give them.
#include <array>
#include <cmath>

#include "engine/animator.h"
#include "engine/skeleton.h"
#include "engine/time.h"
#include "stage/customer_scene_timing.h"
#include "tests/stage/customer_stage_fixture.h"

namespace {

float BubbleScale(FoodItemRequest* bubble) { return bubble->transform().localScale().x; }

}  // namespace

// Walkers bob in step on the game clock (one sine a frame, shared by every walker), and
// one standing sits level; the bob is never the one of a frame before. (A customer placed
// this frame is looked at from its next one: its look has not run yet.)
TEST_F(CustomerStageTest, WalkersBobInStepOnTheClockAndStandersSitLevel) {
  StartStage();
  int framesTwoWalked = 0;
  int framesOneStood = 0;
  std::array<const CustomerClass*, 3> before{};
  while (playTime() < 8.0) {
    RunUntil(playTime() + 1.0 / 64.0);
    const float now = engine::Time::time();
    const float bob = 0.06f * std::fabs(std::sin(now * 9.0f));
    int walking = 0;
    int standing = 0;
    for (int slot = 0; slot < 3; ++slot) {
      const CustomerClass* customer = CustomerIn(slot);
      const bool placedNow = customer != before[static_cast<std::size_t>(slot)];
      before[static_cast<std::size_t>(slot)] = customer;
      if (customer == nullptr || placedNow) continue;
      const bool walks = customer->_movementAnim->IsInState("Walk");
      (walks ? walking : standing) += 1;
      EXPECT_EQ(customer->_skeletonAnim->transform().localPosition().y, walks ? bob : 0.0f)
          << "slot " << slot << " at " << now;
    }
    if (walking >= 2) ++framesTwoWalked;
    if (walking >= 1 && standing >= 1) ++framesOneStood;
  }
  EXPECT_GT(framesTwoWalked, 0);
  EXPECT_GT(framesOneStood, 0);
}

// The bubble is away (scale 0, see-through) until its customer asks, pops in over
// kBubbleShowSeconds, then holds at full size.
TEST_F(CustomerStageTest, TheBubblePopsInWhenItsCustomerAsksThenHolds) {
  StartStage();
  FoodItemRequest* bubble = nullptr;
  while (bubble == nullptr && playTime() < 10.0) {
    RunUntil(playTime() + 1.0 / 64.0);
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(BubbleScale(Bubble(slot)), 0.0f) << "slot " << slot;
      if (!hub_->requests.empty()) bubble = Bubble(hub_->requests.front());
    }
  }
  ASSERT_NE(bubble, nullptr);
  const auto* group = bubble->gameObject().GetComponent<engine::CanvasGroup>();
  const double asked = playTime();
  bool between = false;
  while (playTime() < asked + customer_timing::kBubbleShowSeconds - 2.0 / 64.0) {
    RunUntil(playTime() + 1.0 / 64.0);
    const float scale = BubbleScale(bubble);
    EXPECT_GT(scale, 0.0f);
    EXPECT_EQ(group->alpha, 1.0f);
    between = between || scale < 1.0f;
  }
  EXPECT_TRUE(between);
  RunUntil(asked + customer_timing::kBubbleShowSeconds + 0.25);
  EXPECT_EQ(BubbleScale(bubble), 1.0f);
  EXPECT_EQ(group->alpha, 1.0f);
}
