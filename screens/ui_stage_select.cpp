/*
 * Builds the path of six stage buttons, fills the gallery and pays the ad rewards. A change to the
 * stage selection runs UpdateStage, which places the window by the current stage, and ShowGallery,
 * which picks a fact or a picture. An ad's result travels from its callback through the
 * main-thread dispatcher to RunRewardTask, where one draw sets the diamonds and three coroutines
 * pay them, open the popup and play the sounds. Start loads the fact table that ShowGallery reads.
 * The menu buttons play a sound and then ask GameController for a scene or popup.
 */
#include "screens/ui_stage_select.h"

#include <algorithm>
#include <string_view>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/object_pool.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text.h"
#include "engine/text_assets.h"
#include "platform/main_thread_dispatcher.h"
#include "screens/stage_button.h"
#include "screens/ui_pop_up_reward.h"
#include "screens/ui_upgrade_notif.h"
#include "services/ad_mob_controller.h"
#include "stage/stage_manager.h"

namespace {

void ChangeScene(GAME_SCENE scene) {
  if (GameController* controller = GameController::Instance) controller->ChangeScene(scene);
}

void ChangePopUp(POPUP_DIALOG popup) {
  if (GameController* controller = GameController::Instance) controller->ChangePopUpDialog(popup);
}

// The line of `text` at `index`, lines split on the line feed alone.
std::string_view LineAt(std::string_view text, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t end = text.find('\n', start);
    // Fewer lines than asked for give an empty view, which holds no bar and so is turned down by
    // ShowGallery.
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// One more than the line feeds, so empty text is one line and a feed at the very end adds an empty
// last line.
int LineCount(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

int UIStageSelect::WindowStart(int curStage, int episodeFirst) {
  // The current stage's position in its episode, from 0; a stage outside the episode is pulled to
  // the nearest end.
  const int l = std::clamp(curStage - 1 - episodeFirst, 0, kStagesPerEpisode - 1);
  // With episodeFirst 0, stage 2 has l = 1 and the window starts at 1; stage 10 has l = 9 and
  // starts at 7, so its button is third. Stage 100 gives 97, which the cap below lowers to 94, so
  // the window covers 94 to 99.
  const int first = l < 3 ? l : l - 2;
  return episodeFirst + std::min(first, kStagesPerEpisode - kWindow);
}

// Only draws in the top 2 of 10000 give 10 diamonds, about one in 5000 if the draw is even;
// exactly 9998 still gives 5.
int UIStageSelect::BonusFor(float draw) { return draw > 9998.0f ? 10 : 5; }

void UIStageSelect::Awake() { Instance.Register(this); }

void UIStageSelect::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&UIStageSelect::OnChangeGameScene>(this);
  EventManager::onPlayStageEvent.Add<&UIStageSelect::OnPlayStage>(this);
  EventManager::onUpdateStageButtonEvent.Add<&UIStageSelect::OnUpdateStageButton>(this);
  if (AdMobController* ads = AdMobController::Instance) {
    ads->_adsController.OnRewardedVideoLoaded.Add<&UIStageSelect::OnRewardedVideoLoaded>(this);
    // Remembers that the handler was added, since AdMobController may be missing here; OnDisable
    // removes it only in that case.
    _listeningToAds = true;
  }
}

void UIStageSelect::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&UIStageSelect::OnChangeGameScene>(this);
  EventManager::onPlayStageEvent.Remove<&UIStageSelect::OnPlayStage>(this);
  EventManager::onUpdateStageButtonEvent.Remove<&UIStageSelect::OnUpdateStageButton>(this);
  if (_listeningToAds) {
    if (AdMobController* ads = AdMobController::Instance) {
      ads->_adsController.OnRewardedVideoLoaded.Remove<&UIStageSelect::OnRewardedVideoLoaded>(this);
    }
    _listeningToAds = false;
  }
}

void UIStageSelect::Start() {
  UpdateStage();
  csvFile = engine::TextAssets::Load("faktadatabase");
  if (!csvFile) engine::Log::Error("Failed to load CSV file.");
  // The gallery's fact and picture take the room of the longest they can show now, not a
  // little more each time a longer one is drawn.
  if (engine::Text* text = _tFakta.Get(); text && csvFile) {
    std::size_t longest = 0;
    // The <= allows a pass at start == size, met with empty text or after a trailing line feed. A
    // last line ends at size, so end + 1 then leaves the loop.
    for (std::size_t start = 0; start <= csvFile->size();) {
      const std::size_t end = std::min(csvFile->find('\n', start), csvFile->size());
      longest = std::max(longest, end - start);
      start = end + 1;
    }
    // A whole line is room enough: ShowGallery swaps the first bar for a full stop and can only
    // drop characters after it, so 7|abc becomes 7.abc, no longer than before.
    text->text.reserve(longest);
  }
  if (engine::Image* image = galeryImageVarinde.Get()) {
    for (const std::string& picture : randomImageVarinde) {
      if (image->sprite.capacity() < picture.size()) image->sprite.reserve(picture.size());
    }
  }
}

void UIStageSelect::OnChangeGameScene(GAME_SCENE gameScene) {
  if (gameScene != GAME_SCENE::STAGE_SELECTION) return;
  UpdateStage();
  ShowGallery();
}

void UIStageSelect::OnPlayStage(int stageId) { (void)stageId; }

void UIStageSelect::OnUpdateStageButton(int buttonId) { (void)buttonId; }

void UIStageSelect::OnRewardedVideoLoaded() {}

void UIStageSelect::UpdateStage() {
  engine::Transform* container = _stageButtonContainer.Get();
  if (container == nullptr || _stageButton == nullptr) {
    engine::Log::Warning("UIStageSelect: no stage button or container to build the path with");
    return;
  }
  const StageManager* stage = StageManager::Instance;
  const int curStage = stage != nullptr ? stage->_curStage : 1;
  const int first = WindowStart(curStage, StageButton::EpisodeFirstIndex());
  // The buttons of the last opening are set up again where they stand: nothing is made.
  if (container->childCount() == kWindow) {
    // All six are checked before one is touched, so a single child that is being destroyed or has
    // no StageButton sends the whole path to the rebuild below.
    bool reusable = true;
    for (int i = 0; i < kWindow && reusable; ++i) {
      const engine::GameObject& child = container->GetChild(i)->gameObject();
      reusable = !child.destroyPending() && child.GetComponent<StageButton>() != nullptr;
    }
    if (reusable) {
      for (int i = 0; i < kWindow; ++i) {
        engine::GameObject& child = container->GetChild(i)->gameObject();
        child.transform().SetLocalScale(engine::Vector3::one());
        // The index first + i counts from 0. Saved progress is not looked up here: each button
        // gets the same locked flag, zero stars and zero score.
        child.GetComponent<StageButton>()->SetUp(first + i, false, 0, 0.0);
      }
      return;
    }
  }
  // The template has no pool: the old buttons are destroyed.
  for (int i = container->childCount() - 1; i >= 0; --i) {
    ObjectPool::Recycle(&container->GetChild(i)->gameObject());
  }
  for (int i = 0; i < kWindow; ++i) {
    StageButton* button = ObjectPool::Spawn(*_stageButton);
    // A failed spawn leaves the path short; the child count then differs from kWindow and the next
    // UpdateStage builds it anew.
    if (button == nullptr) continue;
    engine::Transform& t = button->transform();
    t.SetParent(container, false);
    t.SetLocalScale(engine::Vector3::one());
    button->SetUp(first + i, false, 0, 0.0);
  }
}

void UIStageSelect::ShowGallery() {
  const StageManager* stage = StageManager::Instance;
  const int c = stage != nullptr ? stage->_curStage : 1;
  // Odd stages show a fact, even ones a picture. The panels switch first, so the early returns
  // below leave the earlier text or picture in the panel now shown.
  if (c % 2 != 0) {
    engine::SetShown(_imageGallery, false);
    engine::SetShown(_faktaGallery, true);
    if (!csvFile) {
      engine::Log::Error("CSV file is null.");
      return;
    }
    const int lines = LineCount(*csvFile);
    if (lines < 2) {
      // Nothing after the header: the gallery keeps what it shows.
      if (!_factsWarned) engine::Log::Warning("UIStageSelect: the fact table has no facts");
      _factsWarned = true;
      return;
    }
    const std::string_view line = LineAt(*csvFile, engine::Random::RangeInclusive(1, lines - 1));
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
      engine::Log::Error("Baris acak tidak memiliki cukup kolom.");
      return;
    }
    const std::string_view first = line.substr(0, bar);
    std::string_view second = line.substr(bar + 1);
    second = second.substr(0, second.find('|'));  // further columns are not shown
    // Written straight into the label's text, within the room it has.
    if (engine::Text* text = _tFakta.Get()) {
      std::string& fact = text->text;
      fact.assign(first);
      fact += '.';
      for (char ch : second) {
        if (ch != '"') fact += ch;
      }
    }
    return;
  }
  engine::SetShown(_imageGallery, true);
  engine::SetShown(_faktaGallery, false);
  if (randomImageVarinde.empty()) {
    if (!_picturesWarned) engine::Log::Warning("UIStageSelect: the gallery has no pictures");
    _picturesWarned = true;
    return;
  }
  const int k = engine::Random::Range(0, static_cast<int>(randomImageVarinde.size()));
  if (engine::Image* image = galeryImageVarinde.Get()) {
    image->sprite = randomImageVarinde[static_cast<std::size_t>(k)];
  }
}

void UIStageSelect::ShowRewardedAd(bool bonusTag) {
  AdMobController* ads = AdMobController::Instance;
  if (ads == nullptr || !ads->isRewardedAdsReady()) return;
  if (bonusTag) ads->_rewardedAds = REWARDEDADS_TYPE::BONUS_COIN;
  // A handle instead of this: the screen can be gone by the time the ad ends, and Get is called
  // only on the main thread.
  const engine::Ref<UIStageSelect> self(this);
  ads->ShowRewardedAds([self](bool result) {
    // Possibly on the ads' own thread: only the handle crosses over.
    platform::MainThreadDispatcher::Instance().RunOnMainThread([self, result] {
      if (UIStageSelect* select = self.Get()) select->HandleShowRewardedVideoAdsResult(result);
    });
  });
}

void UIStageSelect::ButtonRequestVideoAds() { ShowRewardedAd(false); }

void UIStageSelect::ButtonFreeCoin() { ShowRewardedAd(true); }

void UIStageSelect::HandleShowRewardedVideoAdsResult(bool result) {
  if (!result) return;
  const engine::Ref<UIStageSelect> self(this);
  // Posted again even when the ad callback has already done so, because this method may also be
  // called directly from another thread.
  platform::MainThreadDispatcher::Instance().RunOnMainThread([self] {
    if (UIStageSelect* select = self.Get()) select->RunRewardTask();
  });
}

void UIStageSelect::GetRewards() { RunRewardTask(); }

void UIStageSelect::RunRewardTask() {
  // Drawn once, before the coroutines start, so the sum paid is fixed whatever order they run in.
  const int diamonds = BonusFor(engine::Random::Range(0.0f, 10000.0f));
  StartCoroutine(PlayBonusSound());
  StartCoroutine(GiveBonus(diamonds));
  StartCoroutine(PlayCoinSounds());
}

engine::Routine UIStageSelect::PlayBonusSound() {
  // The same two-frame wait stands in all three routines, so that sounds, payment and popup come
  // together.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  AudioManager::Play("sfxBonusReward");
}

engine::Routine UIStageSelect::GiveBonus(int diamonds) {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  GameDataManager::UpdateDiamond(static_cast<float>(diamonds), true);
  if (UIPopUpReward* reward = UIPopUpReward::Instance) {
    // Set before the popup is opened below, so it does not open on an earlier amount.
    reward->SetRewardValue(CURRENCIES_TYPE::DIAMOND, std::to_string(diamonds));
  }
  ChangePopUp(POPUP_DIALOG::POPUP_REWARDS);
}

engine::Routine UIStageSelect::PlayCoinSounds() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  AudioManager::Play("sfxIngameCoinCollect");
  AudioManager::Play("sfxIngameCoinMove");
}

void UIStageSelect::HideBlocker() { engine::SetShown(_blocker, false); }

void UIStageSelect::ButtonUpgradeMenu() {
  AudioManager::Play("sfxButtonOK");
  ChangeScene(GAME_SCENE::SHOP);
}

void UIStageSelect::ButtonAchievement() {
  AudioManager::Play("sfxButtonOK");
  ChangeScene(GAME_SCENE::ACHIEVEMENT);
}

void UIStageSelect::ButtonMenuSetting() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::MENU_SETTINGS);
}

void UIStageSelect::HideMenuSetting() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::HIDE);
}

void UIStageSelect::ButtonFreeDiamonds() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::FREE_DIAMONDS);
}

void UIStageSelect::ButtonShopIap() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::SHOP_IAP);
}

void UIStageSelect::ButtonHidePopupDialog() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::HIDE);
}

void UIStageSelect::ShowSalePromoUI() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::PROMO_LIMITED_EDITION);
  if (UIUpgradeNotif* notif = UIUpgradeNotif::Instance) notif->_promoNotifOn = false;
}

void UIStageSelect::HideSalePromoUI() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::HIDE);
  if (UIUpgradeNotif* notif = UIUpgradeNotif::Instance) notif->CheckUpgrade();
}
