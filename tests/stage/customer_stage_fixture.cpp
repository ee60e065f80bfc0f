/*
 * Stands up the game's own managers, stage, customers and kitchen in a small test world and drives
 * them frame by frame. Global stores, random draws and statics are reset first, then the world is
 * built and pointers into it are kept for the tests. StartStage announces a stage, puts the test's
 * rules over it and steps past the intro; only then do play times mean anything. The running,
 * serving and tapping helpers then act on that stage, while a recorder notes what the event hub
 * reports. The play clock is a frame count kept by hand, so a helper that steps the world must add
 * its frames to it.
 */
#include "tests/stage/customer_stage_fixture.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/build_core.h"
#include "app/build_customers.h"
#include "app/build_kitchen.h"
#include "app/build_stage.h"
#include "app/scene_parts.h"
#include "core/game_controller.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "platform/signal_bus.h"
#include "stage/customer_scene_timing.h"
#include "tests/support/game_statics.h"

namespace customer_test {

// An endOperation of 1 or 2 picks another end callback; every other value keeps AnimationFinish.
ParticleIcon* MakeIcon(engine::Scene& scene, PARTICLE_ICON_TYPE type, int endOperation) {
  void (ParticleIcon::*onEnd)() = &ParticleIcon::AnimationFinish;
  if (endOperation == 1) onEnd = &ParticleIcon::RecycleThis;
  if (endOperation == 2) onEnd = &ParticleIcon::AngryCustomerCompleteAnimation;
  return app::FlyingIcon(scene, "Icon", type, "icon/test", engine::Vector2{0.4f, 0.4f},
                         customer_timing::kIconTravelSeconds, onEnd);
}

}  // namespace customer_test

// --- recorders ----------------------------------------------------------------

void HubRecorder::OnEnable() {
  // The hub's events are static and keep this recorder's address, so each Add here needs its
  // matching Remove in OnDisable.
  EventManager::onAddCoinEvent.Add<&HubRecorder::OnAddCoin>(this);
  EventManager::onCustomerRequestEvent.Add<&HubRecorder::OnRequest>(this);
  EventManager::onCustomerForgetEvent.Add<&HubRecorder::OnForget>(this);
  EventManager::onCustomerEndRequestEvent.Add<&HubRecorder::OnEndRequest>(this);
  EventManager::onCustomerPayEvent.Add<&HubRecorder::OnPay>(this);
}

void HubRecorder::OnDisable() {
  EventManager::onAddCoinEvent.Remove<&HubRecorder::OnAddCoin>(this);
  EventManager::onCustomerRequestEvent.Remove<&HubRecorder::OnRequest>(this);
  EventManager::onCustomerForgetEvent.Remove<&HubRecorder::OnForget>(this);
  EventManager::onCustomerEndRequestEvent.Remove<&HubRecorder::OnEndRequest>(this);
  EventManager::onCustomerPayEvent.Remove<&HubRecorder::OnPay>(this);
}

// --- the small stall ---------------------------------------------------------

void CustomerStageTest::SetUp() {
  platform::DataFolder::SetMemoryOnly();
  // Fresh stores: no stage number or progress left by other tests.
  platform::PreferenceStore::CloseInstance();
  platform::SaveStore::CloseInstance();
  // Tests compare absolute play counts, so plays from an earlier test must not carry over.
  platform::AudioToolkit::Instance().Reset();
  platform::SignalBus::Instance().Clear();
  engine::Random::ClearScript();
  // A fixed seed makes the draws a test leaves unscripted the same on every run.
  engine::Random::Seed(20261227);
  test::ResetGameStatics();

  world_ = std::make_unique<test::World>();
  {
    // The game's own areas, as the assembly builds them: managers, the stage, the
    // customers with their counter slots and bubbles, and the kitchen that gives each
    // counter slot its pay coin.
    engine::BuildScope build(world_->scene());
    app::BuildCore(world_->engine(), scene_);
    app::BuildStage(world_->engine(), scene_);
    app::BuildCustomers(world_->engine(), scene_);
    app::BuildKitchen(world_->engine(), scene_);
    hub_ = world_->Create("HubRecorder")->AddComponent<HubRecorder>();
  }
  // Without the screens' router, nothing else hides the pause panel.
  scene_.gamePause->SetActive(false);
  // These are borrowed pointers to objects of the world; they end with it in TearDown.
  controller_ = scene_.gameController.Get();
  stage_ = scene_.stageManager.Get();
  manager_ = scene_.customerManager.Get();
  requests_ = scene_.customerRequestManager.Get();
  for (std::size_t i = 0; i < 3; ++i) {
    bubbles_[i] = scene_.orderBubbles[i].Get();
    counters_[i] = scene_.counterSlots[i].Get();
    spots_[i] = scene_.standSpots[i].Get();
  }
  entries_ = {manager_->_customerSpawnPosition[0].Get(), manager_->_customerSpawnPosition[1].Get()};
  collector_ = scene_.coinCollector.Get();
  goalTarget_ = stage_->_goalIconAttractorTarget.Get();
  penaltyTarget_ = stage_->_penaltyIconAttractorTarget.Get();
  timeTarget_ = stage_->_timeIconAttractorTarget.Get();
  eventTarget_ = stage_->_eventIconAttractorTarget.Get();
  // No street walkers unless a test asks for them: their draws would interleave with
  // the scripted ones.
  manager_->_pSpawn = 0.0f;
  world_->StepFrames(1);  // every Start has run (the stage manager reads its stage number)
}

// The world goes before the statics are reset, so whatever its objects still touch while being
// destroyed is cleared afterwards.
void CustomerStageTest::TearDown() {
  engine::Random::ClearScript();
  world_.reset();
  test::ResetGameStatics();
}

// The hub event goes out first and the fields are written after it, so the test's rules have the
// last word over what the event's listeners set. A test may call this again to begin another
// stage, which restarts the play clock at 0. The closing ASSERT leaves only this helper, not the
// test that called it.
void CustomerStageTest::StartStage(const StageRules& rules) {
  EventManager::PlayStageMethod(rules.curStage);
  stage_->CurRandomGameModeVariety = rules.mode;
  stage_->CurRandomGamePenalty = rules.penalty;
  stage_->_curStage = rules.curStage;
  stage_->_maxGoal = rules.coinGoal;
  stage_->_customerServedGoal = rules.serveGoal;
  stage_->_toppingUnlock = rules.toppings;
  stage_->_drinkUnlock = rules.drinks;
  const bool timed = rules.mode == GAME_MODE_VARIETY::COIN_limited_TIME ||
                     rules.mode == GAME_MODE_VARIETY::SERVE_limited_TIME;
  // Timed modes get 1000 s, far more than these tests play, so the clock does not end a stage by
  // itself.
  stage_->_time = timed ? 1000.0f : std::numeric_limits<float>::infinity();
  world_->Step(kPlayStart);
  playFrames_ = 0;
  ASSERT_TRUE(StageManager::GamePlayStart);
}

void CustomerStageTest::RunUntil(double seconds) {
  // Rounds to the nearest frame: 25.9 s gives 1657.6 + 0.5, cut to 1658 frames. Without the half,
  // a product just under a whole number would lose a frame.
  const long target = static_cast<long>(seconds * 64.0 + 0.5);
  // A time already passed steps nothing, and the count never moves back.
  if (target > playFrames_) world_->StepFrames(static_cast<int>(target - playFrames_));
  playFrames_ = std::max(playFrames_, target);
}

double CustomerStageTest::TapCoin(int slot) {
  world_->Tap(Counter(slot)->_coinCollect.Get());
  // The tap itself runs two frames; leaving them out would put playTime behind the world.
  playFrames_ += 2;
  return playTime();
}

// Null means no counter, no customer at it, or a customer whose object is inactive, such as one
// already recycled into the pool.
CustomerClass* CustomerStageTest::CustomerIn(int slot) const {
  CustomerSlot* counter = manager_->_customerSlotList[static_cast<std::size_t>(slot)].Get();
  CustomerClass* customer = counter ? counter->customer.Get() : nullptr;
  return customer && customer->gameObject().activeInHierarchy() ? customer : nullptr;
}

// CheckRequest comes last, once the dish is marked served, because it looks at the order as a
// whole: with a drink still open no payment is reported yet.
void CustomerStageTest::ServeDish(int slot) {
  FoodItemRequest* bubble = Bubble(slot);
  bubble->PrimaryRequestServed();
  EventManager::PlayCustomerAnimationMethod(slot, CUSTOMER_ANIMATION::HAPPY);
  bubble->CheckRequest();
}

// A number outside 1 to 3 marks no drink but still sends the happy animation and checks the order.
void CustomerStageTest::ServeDrink(int slot, int which) {
  FoodItemRequest* bubble = Bubble(slot);
  EventManager::PlayCustomerAnimationMethod(slot, CUSTOMER_ANIMATION::HAPPY);
  if (which == 1) bubble->SecondaryRequestServed();
  if (which == 2) bubble->Secondary2RequestServed();
  if (which == 3) bubble->ThirdRequestServed();
  bubble->CheckRequest();
}

// Call it only after the bubble has drawn its order, a quarter second after the customer asks;
// entries that are NONE are skipped. The last item served completes the order.
void CustomerStageTest::ServeWholeOrder(int slot) {
  FoodItemRequest* bubble = Bubble(slot);
  if (bubble->_base != FOOD_TYPE::NONE) ServeDish(slot);
  if (bubble->_drinkItem != FOOD_TYPE::NONE) ServeDrink(slot, 1);
  if (bubble->_drinkItem2 != FOOD_TYPE::NONE) ServeDrink(slot, 2);
  if (bubble->_drinkItem3 != FOOD_TYPE::NONE) ServeDrink(slot, 3);
}
