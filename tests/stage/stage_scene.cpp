/*
 * Builds a small stage scene without a display for the stage tests and drives it. The fixture
 * first resets the state shared by the whole process, such as stores, random numbers, statics and
 * the dispatcher, then creates the managers and displays, wires them into the stage and runs one
 * frame. A test may store rules for a replay before it asks for a stage; the request goes through
 * EventManager, and a recorder subscribed to the same hub notes what the stage sends back. The
 * destructor stops the ad worker and puts shared state back for the next test.
 */
#include "tests/stage/stage_scene.h"

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/object_pool.h"
#include "engine/animator.h"
#include "engine/image.h"
#include "engine/random.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/ui_particle_emitter.h"
#include "platform/data_folder.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/save_store.h"
#include "screens/ui_extra_time.h"
#include "screens/ui_in_game.h"
#include "screens/ui_pop_up_reward.h"
#include "services/ad_mob_controller.h"
#include "stage/particle_icon.h"
#include "stage/stage_manager.h"
#include "tests/support/game_statics.h"

namespace test {

// The hub keeps this object's address for each handler, so the recorder must stay where it is
// until its destructor has run.
StageHubRecorder::StageHubRecorder() {
  EventManager::onGameStartEvent.Add<&StageHubRecorder::OnGameStart>(this);
  EventManager::onGameEndEvent.Add<&StageHubRecorder::OnGameEnd>(this);
  EventManager::onUpdateUITimeEvent.Add<&StageHubRecorder::OnTime>(this);
  EventManager::onUpdateTotalUIDiamondEvent.Add<&StageHubRecorder::OnDiamond>(this);
}

// Each Add above needs its Remove here. The events are static and outlive the recorder, so a
// handler left behind would be called on a destroyed object.
StageHubRecorder::~StageHubRecorder() {
  EventManager::onGameStartEvent.Remove<&StageHubRecorder::OnGameStart>(this);
  EventManager::onGameEndEvent.Remove<&StageHubRecorder::OnGameEnd>(this);
  EventManager::onUpdateUITimeEvent.Remove<&StageHubRecorder::OnTime>(this);
  EventManager::onUpdateTotalUIDiamondEvent.Remove<&StageHubRecorder::OnDiamond>(this);
}

namespace {

platform::AdsSettings WorkerThreadAds() {
  platform::AdsSettings s;
  s.android.rewardedId = "test-rewarded";
  s.fillRate = 1.0;
  s.loadDelaySeconds = 0.0;
  s.rewardEarned = true;
  // Callbacks arrive on a worker thread, so the tests cover the handover to the main thread as
  // well.
  s.callbackThread = platform::AdsCallbackThread::Worker;
  return s;
}

template <class T>
T* Add(World& world, const char* name, engine::GameObject* parent = nullptr) {
  // Without a parent the object stands at the top of the scene. The fixture keeps the returned
  // pointer but never deletes it.
  return world.Create(name, parent)->AddComponent<T>();
}

}  // namespace

StageSceneTest::StageSceneTest() {
  // Set before the two stores are closed, so that the instances opened next already run under it.
  platform::DataFolder::SetMemoryOnly();
  platform::PreferenceStore::CloseInstance();
  platform::SaveStore::CloseInstance();
  audio().Reset();
  engine::Random::ClearScript();
  // A fixed seed gives the same draws on each run, so a failure can be repeated.
  engine::Random::Seed(20240611);
  // Drops work an earlier test left queued before the dispatcher is tied to this test's engine.
  platform::MainThreadDispatcher::Instance().Clear();
  platform::MainThreadDispatcher::Instance().Attach(world.engine());

  // Done before any component exists, so none of them starts from an earlier test's values.
  test::ResetGameStatics();

  ads = std::make_unique<platform::AdsSdk>(WorkerThreadAds());

  controller = Add<GameController>(world, "GameController");
  audioManager = Add<AudioManager>(world, "Audio");
  data = Add<GameDataManager>(world, "GameData");
  content = Add<GameContentManager>(world, "Content");

  engine::GameObject* stageObject = world.Create("Stage");
  // The displays sit apart from the manager, as in the scene, so hiding them leaves it running.
  engine::GameObject* success = world.Create("SuccessDisplay");
  engine::GameObject* failure = world.Create("FailureDisplay");
  successText = Add<engine::Text>(world, "SuccessText", success);
  failureImage = Add<engine::Image>(world, "FailureImage", failure);
  failReason = Add<engine::Text>(world, "FailReason", failure);
  failureSpawn = world.Create("FailureIcons", failure);
  difficultyText = Add<engine::Text>(world, "Difficulty");
  ingameGoalIcon = Add<engine::Image>(world, "GoalIcon");
  ingamePenaltyIcon = Add<engine::Image>(world, "PenaltyIcon");

  // One builder serves all three failure kinds below. Tests therefore tell the kinds apart by the
  // failure image and text, and only count the icons.
  failureIcon.SetBuilder([](engine::Scene& scene) {
    engine::GameObject* icon = scene.CreateObject("FailureIcon");
    icon->AddComponent<engine::UIParticleEmitter>();
    auto* particle = icon->AddComponent<ParticleIcon>();
    particle->_ParticleIconType = PARTICLE_ICON_TYPE::PENALTY;
    return particle;
  });

  // The fields are wired before the first frame is stepped, so they are in place when Start runs.
  stage = stageObject->AddComponent<StageManager>();
  stage->_successMissionAnim = success->AddComponent<engine::Animator>();
  stage->_tSuccessText = successText;
  stage->successTextRandom = {"Hebat!", "Mantap!"};
  stage->_failureMissionAnim = failure->AddComponent<engine::Animator>();
  stage->_failureImage = failureImage;
  stage->_tFailReason = failReason;
  stage->_penaltyParticleFailureTrashBin = &failureIcon;
  stage->_penaltyParticleFailureAngryCustomer = &failureIcon;
  stage->_penaltyParticleFailureTimesUp = &failureIcon;
  stage->_penaltyParticleFailureSpawnPosition = &failureSpawn->transform();
  // The order matters: coin goal first, then served customers. The penalty sprites below go bin,
  // angry customer, time.
  stage->_goalIcon = {"icon_goal_coin", "icon_goal_serve"};
  stage->IngameGoalIcon = ingameGoalIcon;
  stage->_penaltyIcon = {"icon_penalty_bin", "icon_penalty_angry", "icon_penalty_time"};
  stage->IngamepenaltyIcon = ingamePenaltyIcon;
  stage->_tDifficultyStageTransition = difficultyText;

  extraTime = Add<UIExtraTime>(world, "ExtraTimePopup");
  engine::GameObject* rewardObject = world.Create("RewardPopup");
  reward = rewardObject->AddComponent<UIPopUpReward>();
  reward->_rewardSprites = {"coin", "diamond", "heart"};
  reward->_rewardImage = Add<engine::Image>(world, "RewardIcon", rewardObject);
  reward->_rewardText = Add<engine::Text>(world, "RewardText", rewardObject);

  engine::GameObject* hudObject = world.Create("HUD");
  hud = hudObject->AddComponent<UIInGame>();
  pausePanel = world.Create("PausePanel");
  pausePanel->SetActive(false);
  hud->_gamePause = pausePanel;

  adFacade = Add<AdMobController>(world, "Ads");
  // A plain pointer: the fixture keeps ownership of the SDK. The id on the next line has to match
  // the one in WorkerThreadAds.
  adFacade->_adsController._sdk = ads.get();
  adFacade->_adsController._androidAdsId = AdsSetting("", "", "", "test-rewarded");

  world.StepFrames(1);  // every Start runs; the ad facade asks for its first ad
}

StageSceneTest::~StageSceneTest() {
  // Waits for the worker before the SDK is destroyed, and clears the dispatcher only afterwards,
  // so callbacks queued at the last moment are dropped too.
  ads->WaitIdle();
  ads.reset();
  platform::MainThreadDispatcher::Instance().Clear();
  // The time scale is shared, so a value changed by one test would otherwise carry over into the
  // next.
  engine::Time::SetTimeScale(1.0f);
  engine::Random::ClearScript();
}

void StageSceneTest::StoreRulesForReplay(const StoredRules& rules) {
  platform::PreferenceStore& p = prefs();
  // 0 marks the last stage as lost, which makes the next start read the keys below and not draw.
  // The counter is left alone; a test that needs one sets it itself.
  p.SetInt("LastProgressStageComplete", 0);
  p.SetString("RandomVariety", rules.variety);
  p.SetString("RandomModeVariety", rules.mode);
  p.SetString("RandomGamePenalty", rules.penalty);
  p.SetString("RandomToppingUnlock", rules.toppings);
  p.SetString("RandomDrinkUnlock", rules.drinks);
  p.SetFloat("RandomTime", rules.time);
  p.SetFloat("RandomMaxGoal", rules.maxGoal);
  p.SetInt("RandomMaxServedGoal", rules.servedGoal);
}

void StageSceneTest::RequestStage() { EventManager::PlayStageMethod(stage->_curStage); }

void StageSceneTest::PlayStage() {
  RequestStage();
  // Ends on the frame that starts play, with none of the time limit used up yet.
  world.Step(StageManager::kPlayStartDelay);
}

int StageSceneTest::FailureIconsShown() const {
  // Counts the children of the spawn object, so nothing else may be placed under it.
  return static_cast<int>(failureSpawn->transform().childCount());
}

}  // namespace test
