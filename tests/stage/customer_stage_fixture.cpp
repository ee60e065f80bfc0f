#include "customer_stage_fixture.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/game_controller.h"
#include "core/object_pool.h"
#include "core/yielders.h"
#include "engine/animator.h"
#include "engine/random.h"
#include "engine/skeleton.h"
#include "engine/tween_animation.h"
#include "engine/ui.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/signal_bus.h"
#include "stage/customer_scene_timing.h"

namespace {

using engine::Vector3;

engine::GameObject* Child(engine::Scene& scene, const char* name, engine::GameObject* parent,
                          Vector3 local = {}) {
  engine::GameObject* go = scene.CreateObject(name, parent);
  go->transform().SetLocalPosition(local);
  return go;
}

engine::Transform* Anchor(engine::Scene& scene, const char* name, Vector3 at) {
  return &Child(scene, name, nullptr, at)->transform();
}

void AddBubbleAnimator(engine::Animator& anim) {
  using namespace customer_timing;
  anim.AddState("Hidden", 1.0f, true);
  anim.AddState("Show", kBubbleShowSeconds, false);
  anim.AddState("Shown", 1.0f, true);
  anim.AddState("Hide", kBubbleHideSeconds, false);
  anim.AddState("Disable", 0.0f, false);
  anim.AddTransition("", "Show", "Show");
  anim.AddTransition("", "Hide", "Hide");
  anim.AddTransition("", "Disable", "Disable");
  anim.AddExitTransition("Show", "Shown");
  anim.AddExitTransition("Hide", "Hidden");
  anim.AddExitTransition("Disable", "Hidden");
  anim.AddEvent("Show", kOrderDrawEventSeconds, "SetupRequestedItem");
}

ItemRequest* MakeEntry(engine::Scene& scene, int pictures) {
  engine::GameObject* root = scene.CreateObject("Entry");
  root->AddComponent<engine::CanvasGroup>();
  auto* served = root->AddComponent<engine::TweenAnimation>();
  served->kind = engine::TweenAnimation::Kind::Fade;
  served->endAlpha = 0.35f;
  served->duration = 0.2f;
  auto* entry = root->AddComponent<ItemRequest>();
  entry->tween = served;
  entry->baseImage = Child(scene, "Base", root)->AddComponent<engine::Image>();
  for (int i = 0; i < pictures; ++i) {
    entry->_itemImageList.emplace_back(
        Child(scene, "Picture", root)->AddComponent<engine::Image>());
  }
  return entry;
}

}  // namespace

namespace customer_test {

ParticleIcon* MakeIcon(engine::Scene& scene, PARTICLE_ICON_TYPE type, int endOperation) {
  engine::GameObject* root = scene.CreateObject("Icon");
  auto* emitter = root->AddComponent<engine::UIParticleEmitter>();
  emitter->count = 3;
  emitter->travelTime = customer_timing::kIconTravelSeconds;
  auto* icon = root->AddComponent<ParticleIcon>();
  icon->_ParticleIconType = type;
  switch (endOperation) {
    case 1:
      emitter->onAllEnded = [icon] { icon->RecycleThis(); };
      break;
    case 2:
      emitter->onAllEnded = [icon] { icon->AngryCustomerCompleteAnimation(); };
      break;
    default:
      emitter->onAllEnded = [icon] { icon->AnimationFinish(); };
      break;
  }
  return icon;
}

}  // namespace customer_test

// --- recorders ----------------------------------------------------------------

void HubRecorder::OnEnable() {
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
  platform::PreferenceStore::CloseInstance();  // a fresh store: no stage number left by other tests
  platform::AudioToolkit::Instance().Reset();
  platform::SignalBus::Instance().Clear();
  engine::Random::ClearScript();
  engine::Random::Seed(20261227);
  GameController::CurScene = GAME_SCENE::TITLE_SCREEN;
  GameController::_isTutorialMode = false;
  GameController::EpisodeSelectId = 0;
  StageManager::GamePlayStart = false;
  StageManager::_storeClose = false;
  CustomerManager::_customerId = 0;

  world_ = std::make_unique<test::World>();
  engine::Scene& scene = world_->scene();

  customerTemplate_.SetBuilder([](engine::Scene& s) {
    engine::GameObject* root = s.CreateObject("Customer");
    auto* walk = root->AddComponent<engine::Animator>();
    walk->AddState("Idle", 1.0f, true);
    walk->AddState("Walk", 1.0f, true);
    walk->AddTransition("", "Walk", "IsWalk");
    walk->AddTransition("", "Idle", "IsIdle");
    engine::GameObject* body = s.CreateObject("Body", root);
    auto* skeleton = body->AddComponent<engine::Skeleton>();
    auto* mood = body->AddComponent<engine::Animator>();
    mood->AddState("Idle", 1.0f, true);
    mood->AddState("Happy", 0.5f, false);
    mood->AddState("Angry", 1.0f, true);
    mood->AddState("AngryOnce", 0.5f, false);
    mood->AddTransition("", "Idle", "IsIdle");
    mood->AddTransition("", "Happy", "IsHappy");
    mood->AddTransition("", "Angry", "IsAngry");
    mood->AddTransition("", "AngryOnce", "IsAngryOnce");
    mood->AddExitTransition("Happy", "Idle");
    mood->AddExitTransition("AngryOnce", "Idle");
    auto* customer = root->AddComponent<CustomerClass>();
    customer->_skeletonAnim = skeleton;
    customer->_bodyAnim = mood;
    customer->_movementAnim = walk;
    return customer;
  });
  coinTemplate_.SetBuilder([](engine::Scene& s) {
    engine::GameObject* root = s.CreateObject("Coin");
    root->AddComponent<engine::Image>()->sprite = "coin/pickup";
    return root->AddComponent<CoinClass>();
  });
  happyCoinTemplate_.SetBuilder([](engine::Scene& s) {
    engine::GameObject* root = s.CreateObject("HappyCoin");
    root->AddComponent<engine::Image>()->sprite = "coin/happy";
    return root->AddComponent<CoinClass>();
  });
  coinTextTemplate_.SetBuilder([](engine::Scene& s) {
    engine::GameObject* root = s.CreateObject("CoinText");
    auto* text = root->AddComponent<engine::Text>();
    auto* anim = root->AddComponent<engine::Animator>();
    anim->AddState("Idle", 1.0f, true);
    anim->AddState("Coin", customer_timing::kCoinTextSeconds + 0.1f, false);
    anim->AddState("Tips", customer_timing::kCoinTextSeconds + 0.1f, false);
    anim->AddTransition("", "Coin", "triggerCoin");
    anim->AddTransition("", "Tips", "triggerTips");
    anim->AddEvent("Coin", customer_timing::kCoinTextSeconds, "EndAnimation");
    anim->AddEvent("Tips", customer_timing::kCoinTextSeconds, "EndAnimation");
    auto* coinText = root->AddComponent<CoinTextClass>();
    coinText->_text = text;
    coinText->_anim = anim;
    return coinText;
  });
  pedestrianTemplate_.SetBuilder([](engine::Scene& s) {
    engine::GameObject* root = s.CreateObject("Walker");
    auto* graphic = Child(s, "Graphic", root)->AddComponent<engine::Skeleton>();
    auto* walker = root->AddComponent<PedestrianClass>();
    walker->PedestrianGrap = graphic;
    walker->PedestrianData = "pedestrian";
    return walker;
  });
  entryTemplates_[0].SetBuilder([](engine::Scene& s) { return MakeEntry(s, 7); });
  entryTemplates_[1].SetBuilder([](engine::Scene& s) { return MakeEntry(s, 7); });
  entryTemplates_[2].SetBuilder([](engine::Scene& s) { return MakeEntry(s, 1); });
  angryIconTemplate_.SetBuilder(
      [](engine::Scene& s) { return customer_test::MakeIcon(s, PARTICLE_ICON_TYPE::PENALTY, 2); });
  eventIconTemplate_.SetBuilder([](engine::Scene& s) {
    return customer_test::MakeIcon(s, PARTICLE_ICON_TYPE::EVENT_POINT, 0);
  });
  happyIconTemplate_.SetBuilder(
      [](engine::Scene& s) { return customer_test::MakeIcon(s, PARTICLE_ICON_TYPE::GOAL, 0); });
  failureIconTemplate_.SetBuilder(
      [](engine::Scene& s) { return customer_test::MakeIcon(s, PARTICLE_ICON_TYPE::PENALTY, 0); });

  {
    engine::BuildScope build(scene);
    controller_ = scene.CreateObject("GameController")->AddComponent<GameController>();

    collector_ = Anchor(scene, "CoinCollector", {-5.5f, 3.2f, 0.0f});
    goalTarget_ = Anchor(scene, "GoalTarget", {-3.0f, 3.2f, 0.0f});
    penaltyTarget_ = Anchor(scene, "PenaltyTarget", {4.5f, 3.2f, 0.0f});
    timeTarget_ = Anchor(scene, "TimeTarget", {5.5f, 3.2f, 0.0f});
    eventTarget_ = Anchor(scene, "EventTarget", {2.5f, 3.2f, 0.0f});

    stage_ = scene.CreateObject("StageManager")->AddComponent<StageManager>();
    stage_->successTextRandom = {"Hebat!"};
    stage_->_coinCollector = collector_;
    stage_->_goalIconAttractorTarget = goalTarget_;
    stage_->_penaltyIconAttractorTarget = penaltyTarget_;
    stage_->_timeIconAttractorTarget = timeTarget_;
    stage_->_eventIconAttractorTarget = eventTarget_;
    stage_->_penaltyParticleFailureAngryCustomer = &failureIconTemplate_;
    stage_->_penaltyParticleFailureTrashBin = &failureIconTemplate_;
    stage_->_penaltyParticleFailureTimesUp = &failureIconTemplate_;
    stage_->_penaltyParticleFailureSpawnPosition = Anchor(scene, "FailureIcon", {});

    requests_ =
        scene.CreateObject("CustomerRequestManager")->AddComponent<CustomerRequestManager>();
    for (std::size_t i = 0; i < entryTemplates_.size(); ++i) {
      requests_->_itemRequestPrefab[i] = &entryTemplates_[i];
    }

    engine::GameObject* managerGo = scene.CreateObject("CustomerManager");
    engine::GameObject* walkers = Child(scene, "Pedestrians", managerGo);
    engine::GameObject* customers = Child(scene, "Customers", managerGo);
    manager_ = managerGo->AddComponent<CustomerManager>();
    manager_->_customerPrefab = &customerTemplate_;
    manager_->_coinSatterPrefab = &coinTemplate_;
    manager_->_customerSatterPrefab = &happyCoinTemplate_;
    manager_->_coinSpawn = &coinTextTemplate_;
    manager_->_PedestrianPrefab = &pedestrianTemplate_;
    manager_->_customerContainer = customers;
    manager_->_pedestrianContainer = walkers;
    entries_[0] = Anchor(scene, "EntryLeft", {-7.5f, 0.6f, 0.0f});
    entries_[1] = Anchor(scene, "EntryRight", {7.5f, 0.6f, 0.0f});
    manager_->_customerSpawnPosition = {entries_[0], entries_[1]};
    manager_->_pSpawnPos = {Anchor(scene, "StreetLeft", {-7.5f, 1.4f, 0.0f}),
                            Anchor(scene, "StreetRight", {7.5f, 1.4f, 0.0f})};

    for (int i = 0; i < 3; ++i) {
      const float x = -3.6f + 3.6f * static_cast<float>(i);
      spots_[static_cast<std::size_t>(i)] = Anchor(scene, "Spot", {x, 0.6f, 0.0f});
      manager_->_customerSlotPosition[static_cast<std::size_t>(i)] =
          spots_[static_cast<std::size_t>(i)];

      engine::GameObject* slotGo = Child(scene, "Slot", nullptr, {x, -0.8f, 0.0f});
      auto* counter = slotGo->AddComponent<CustomerSlot>();
      counter->_slotId = i;
      counter->_coinSpawnPos = &Child(scene, "CoinAnchor", slotGo, {0.0f, 0.6f, 0.0f})->transform();
      engine::GameObject* coin = Child(scene, "PaymentCoin", slotGo, {0.0f, 0.2f, 0.0f});
      coin->SetRectSize({0.6f, 0.6f});
      coin->AddComponent<engine::Image>();
      coin->AddComponent<engine::Button>()->onClick.AddListener(
          [counter] { counter->OnCoinCollectButtonPressed(); });
      coin->SetActive(false);
      counter->_coinCollect = coin;
      counter->_coinCollectGoal = Child(scene, "CoinGoal", coin);
      counter->_customerCollectGoal = Child(scene, "CustomerGoal", coin);
      counter->_eventPointCollectGoal = Child(scene, "EventPointGoal", coin);
      counter->ParticleIcoHappyCustomerSpawnPos = &Child(scene, "IconFrom", slotGo)->transform();
      counter->ParticleIconEventPoint = &eventIconTemplate_;
      counter->ParticleIconHappyCustomer = &happyIconTemplate_;
      counters_[static_cast<std::size_t>(i)] = counter;
      manager_->_customerSlotList[static_cast<std::size_t>(i)] = counter;

      engine::GameObject* bubbleGo = Child(scene, "Bubble", slotGo, {0.0f, 3.0f, 0.0f});
      auto* anim = bubbleGo->AddComponent<engine::Animator>();
      AddBubbleAnimator(*anim);
      auto* bubble = bubbleGo->AddComponent<FoodItemRequest>();
      bubble->_slotId = i;
      bubble->_anim = anim;
      bubble->_baloon = Child(scene, "Balloon", bubbleGo)->AddComponent<engine::Image>();
      bubble->_forgetBaloon = Child(scene, "Forget", bubbleGo);
      auto* gauge = Child(scene, "Gauge", bubbleGo)->AddComponent<engine::Image>();
      gauge->fillMethod = engine::FillMethod::Horizontal;
      bubble->_gauge = gauge;
      bubble->_primaryItemContainer = Child(scene, "Dish", bubbleGo);
      bubble->_primaryItemContainer2 = Child(scene, "Dish2", bubbleGo);
      bubble->_primaryItemContainer3 = Child(scene, "Dish3", bubbleGo);
      bubble->_secondaryItemContainer = Child(scene, "Drink1", bubbleGo);
      bubble->_secondaryItemContainer2 = Child(scene, "Drink2", bubbleGo);
      bubble->_thirdItemContainer = Child(scene, "Drink3", bubbleGo);
      bubble->ParticleIconAngryCustomerSpawnPos =
          &Child(scene, "AngrySpawn", bubbleGo)->transform();
      bubble->ParticleIconAngryCustomer = &angryIconTemplate_;
      bubbles_[static_cast<std::size_t>(i)] = bubble;
    }

    hub_ = scene.CreateObject("HubRecorder")->AddComponent<HubRecorder>();
  }
  // No street walkers unless a test asks for them: their draws would interleave with
  // the scripted ones.
  manager_->_pSpawn = 0.0f;
  world_->StepFrames(1);  // every Start has run (the stage manager reads its stage number)
}

void CustomerStageTest::TearDown() {
  engine::Random::ClearScript();
  world_.reset();
  StageManager::GamePlayStart = false;
  StageManager::_storeClose = false;
  GameController::CurScene = GAME_SCENE::TITLE_SCREEN;
}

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
  stage_->_time = timed ? 1000.0f : std::numeric_limits<float>::infinity();
  world_->Step(kPlayStart);
  playFrames_ = 0;
  ASSERT_TRUE(StageManager::GamePlayStart);
}

void CustomerStageTest::RunUntil(double seconds) {
  const long target = static_cast<long>(seconds * 64.0 + 0.5);
  if (target > playFrames_) world_->StepFrames(static_cast<int>(target - playFrames_));
  playFrames_ = std::max(playFrames_, target);
}

double CustomerStageTest::TapCoin(int slot) {
  world_->Tap(Counter(slot)->_coinCollect.Get());
  playFrames_ += 2;
  return playTime();
}

CustomerClass* CustomerStageTest::CustomerIn(int slot) const {
  CustomerSlot* counter = manager_->_customerSlotList[static_cast<std::size_t>(slot)].Get();
  CustomerClass* customer = counter ? counter->customer.Get() : nullptr;
  return customer && customer->gameObject().activeInHierarchy() ? customer : nullptr;
}

void CustomerStageTest::ServeDish(int slot) {
  FoodItemRequest* bubble = Bubble(slot);
  bubble->PrimaryRequestServed();
  EventManager::PlayCustomerAnimationMethod(slot, CUSTOMER_ANIMATION::HAPPY);
  bubble->CheckRequest();
}

void CustomerStageTest::ServeDrink(int slot, int which) {
  FoodItemRequest* bubble = Bubble(slot);
  EventManager::PlayCustomerAnimationMethod(slot, CUSTOMER_ANIMATION::HAPPY);
  if (which == 1) bubble->SecondaryRequestServed();
  if (which == 2) bubble->Secondary2RequestServed();
  if (which == 3) bubble->ThirdRequestServed();
  bubble->CheckRequest();
}

void CustomerStageTest::ServeWholeOrder(int slot) {
  FoodItemRequest* bubble = Bubble(slot);
  if (bubble->_base != FOOD_TYPE::NONE) ServeDish(slot);
  if (bubble->_drinkItem != FOOD_TYPE::NONE) ServeDrink(slot, 1);
  if (bubble->_drinkItem2 != FOOD_TYPE::NONE) ServeDrink(slot, 2);
  if (bubble->_drinkItem3 != FOOD_TYPE::NONE) ServeDrink(slot, 3);
}
