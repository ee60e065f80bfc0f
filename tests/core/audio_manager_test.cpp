/*
 * Checks that the audio manager's music and effects switches reach the right volume categories of
 * the audio toolkit, and that its play and stop calls arrive there. The manager is a component in
 * a small scene, while volumes and play counts are read back from the toolkit. That toolkit is
 * shared by the whole process, so SetUp brings it to a known state before creating the manager.
 * The last test needs no manager and checks a list of sound ids against the toolkit's table.
 */
#include "core/audio_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "platform/audio_toolkit.h"

namespace {

// The categories that the effects switch drives together. MUSIC is kept apart so that the tests
// can check that neither switch moves the other's volumes.
constexpr std::string_view kEffects[] = {"GeneralSFX", "IngameSfx", "VO"};

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Plays counted in earlier tests must not leak into this one, and with every volume starting
    // at 1 a later 0 comes from the switch under test.
    toolkit().Reset();
    for (auto c : kEffects) toolkit().SetCategoryVolume(c, 1.0f);
    toolkit().SetCategoryVolume("MUSIC", 1.0f);
    audio = engine.scene().CreateObject("Audio")->AddComponent<AudioManager>();
  }
  static platform::AudioToolkit& toolkit() { return platform::AudioToolkit::Instance(); }
  float volume(std::string_view c) { return toolkit().GetCategoryVolume(c); }

  engine::Engine engine;
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, RegistersItselfWithBothSwitchesOn) {
  EXPECT_EQ(AudioManager::Instance, audio);
  EXPECT_TRUE(audio->_musicON);
  EXPECT_TRUE(audio->_sfxON);
}

TEST_F(AudioManagerTest, MusicFlipReturnsTheNewStateAndSetsTheMusicVolume) {
  // The switch starts on, so the first flip returns false and mutes, and the second returns true
  // and restores 1.
  EXPECT_FALSE(audio->SetMusicOnOff());
  EXPECT_EQ(volume("MUSIC"), 0.0f);
  EXPECT_TRUE(audio->SetMusicOnOff());
  EXPECT_EQ(volume("MUSIC"), 1.0f);
  for (auto c : kEffects) EXPECT_EQ(volume(c), 1.0f) << c;
}

TEST_F(AudioManagerTest, SfxSwitchSetsTheThreeEffectCategoriesAndLeavesMusic) {
  // Each step starts from the state the previous one left, so the flag goes off, on, off, on. The
  // lambdas capture nothing and so convert to plain function pointers, and the flip steps can
  // check their return value as well.
  struct Step {
    void (*act)(AudioManager&);
    bool sfxOn;
  } steps[] = {
      {[](AudioManager& a) { a.SetSfxOff(); }, false},
      {[](AudioManager& a) { a.SetSfxOn(); }, true},
      {[](AudioManager& a) { EXPECT_FALSE(a.SetSfxOnOff()); }, false},
      {[](AudioManager& a) { EXPECT_TRUE(a.SetSfxOnOff()); }, true},
  };
  // Music is muted first: at 1, an effects switch that wrongly raised MUSIC too would go
  // unnoticed.
  audio->SetMusicOff();
  for (const Step& s : steps) {
    s.act(*audio);
    EXPECT_EQ(audio->_sfxON, s.sfxOn);
    for (auto c : kEffects) EXPECT_EQ(volume(c), s.sfxOn ? 1.0f : 0.0f) << c;
    EXPECT_EQ(volume("MUSIC"), 0.0f);
  }
}

TEST_F(AudioManagerTest, PlaysAndStopsThroughTheToolkit) {
  AudioManager::PlayMusic("mskMenuLoop");
  EXPECT_EQ(toolkit().currentMusic(), "mskMenuLoop");
  // There is no stop in between, because starting a track replaces the current one.
  AudioManager::PlayMusic("mskIngameLoop");
  EXPECT_EQ(toolkit().currentMusic(), "mskIngameLoop");
  AudioManager::StopMusic();
  EXPECT_EQ(toolkit().currentMusic(), "");

  AudioManager::Play("sfxCookTimerLoop");
  audio->PlaySfx("sfxButtonOK");
  // Exactly one play each relies on the reset in SetUp.
  EXPECT_EQ(toolkit().PlayCount("sfxCookTimerLoop"), 1u);
  EXPECT_EQ(toolkit().PlayCount("sfxButtonOK"), 1u);
  AudioManager::Stop("sfxCookTimerLoop");
  EXPECT_FALSE(toolkit().IsPlaying("sfxCookTimerLoop"));
}

// The game names its sounds by these ids; the toolkit's table must know every
// one.
TEST(AudioIds, TheToolkitTableKnowsEverySoundTheGamePlays) {
  const char* ids[] = {"mskIngameLoop",
                       "mskMenuLoop",
                       "msxStoryMusic",
                       "sfxBonusReward",
                       "sfxButtonBack",
                       "sfxButtonConfirm",
                       "sfxButtonOK",
                       "sfxCoinLoop",
                       "sfxCoinReceiveAtUIBar",
                       "sfxCookTimerEnd",
                       "sfxCookTimerLoop",
                       "sfxCrowdAw",
                       "sfxCrowdYay",
                       "sfxEventPointCollect",
                       "sfxFailure",
                       "sfxGameOver",
                       "sfxInGameRecycleBin",
                       "sfxIngameCoinChink",
                       "sfxIngameCoinCollect",
                       "sfxIngameCoinMove",
                       "sfxIngameCoinTap",
                       "sfxIngameCookFinish",
                       "sfxIngameCookingLoop",
                       "sfxIngameCorrect",
                       "sfxIngameDropFood",
                       "sfxIngameDropFoodOrganic",
                       "sfxIngameGlassGrab",
                       "sfxIngameGlassReturn",
                       "sfxIngameGrabBowl",
                       "sfxIngameGrabFood",
                       "sfxIngamePourBottle",
                       "sfxIngameReturnBowl",
                       "sfxIngameReturnItem",
                       "sfxIngameStarAchieve",
                       "sfxIngameStoreClose2",
                       "sfxIngameWrongItem",
                       "sfxItemCorrect",
                       "sfxMenuFadeIn",
                       "sfxPopFoodItemRequest",
                       "sfxResultStar1",
                       "sfxResultStar2",
                       "sfxResultStar3",
                       "sfxStageCompleteCheck",
                       "sfxSuccess",
                       "sfxTinFoilRipped"};
  auto& toolkit = platform::AudioToolkit::Instance();
  for (const char* id : ids) {
    const auto* item = toolkit.FindItem(id);
    // This has to stop the test, since the item is dereferenced next.
    ASSERT_NE(item, nullptr) << id;
    // The prefix decides the expected category: "msk" and "msx" ids are music, while "sfx" ids do
    // not match.
    const bool music = std::string_view(id).starts_with("ms");
    if (music) {
      EXPECT_EQ(item->category, "MUSIC") << id;
    } else {
      // Any category except MUSIC passes here, so the test does not pin which effect group a sound
      // belongs to.
      EXPECT_NE(item->category, "MUSIC") << id;
    }
  }
}

}  // namespace
