/*
 * Checks how AudioToolkit starts, stops, times and mixes sounds without playing any. The fixture
 * loads a small table, replaces the clock with a variable and puts in a backend that only notes
 * its calls. A test then moves the time by assigning to now, and reads the toolkit's event record,
 * its playing state and the backend's calls. The last test stands apart and loads the shipped
 * table.
 */
#include "platform/audio_toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/audio_backend.h"
#include "platform/data_folder.h"

namespace platform {
namespace {

// The values are chosen to tell the factors apart: the coin tap has 0.8 of a 0.5 category, while
// the cooking loop gives no volume of its own and is heard at 0.5. The loop also has no length, as
// it ends only when stopped.
constexpr const char* kTable = R"({
  "categories": { "MUSIC": {"volume": 1}, "IngameSfx": {"volume": 0.5} },
  "items": {
    "mskMenuLoop":   {"category": "MUSIC", "loop": true, "length": 30},
    "mskIngameLoop": {"category": "MUSIC", "loop": true, "length": 30},
    "sfxIngameCoinTap": {"category": "IngameSfx", "volume": 0.8, "length": 0.5},
    "sfxIngameCookingLoop": {"category": "IngameSfx", "loop": true}
  } })";

// Notes each call in order, so a test can check the volume that reached the backend and not only
// the toolkit's own state. A stop has no volume and is noted with 0.
struct FakeBackend : IAudioBackend {
  struct Call {
    std::string what;
    int handle;
    float volume;
  };
  std::vector<Call> calls;
  void Play(int handle, const std::string&, const std::string&, float volume, bool) override {
    calls.push_back({"play", handle, volume});
  }
  void Stop(int handle) override { calls.push_back({"stop", handle, 0}); }
  void SetVolume(int handle, float volume) override { calls.push_back({"volume", handle, volume}); }
};

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(audio.LoadTable(kTable, "test"));
    // The clock reads now at each call, so assigning to it takes effect at once and no test has to
    // wait.
    audio.SetClock([this] { return now; });
    audio.SetBackend(&backend);
  }
  AudioToolkit audio;
  FakeBackend backend;
  double now = 10.0;
};

TEST_F(Audio, RecordsEveryPlayAndStopWithCategoryAndTime) {
  audio.Play("sfxIngameCoinTap");
  now = 11.0;
  audio.Stop("sfxIngameCoinTap");
  ASSERT_EQ(audio.events().size(), 2u);
  EXPECT_EQ(audio.events()[0].kind, AudioToolkit::EventKind::Play);
  EXPECT_EQ(audio.events()[0].category, "IngameSfx");
  EXPECT_EQ(audio.events()[0].time, 10.0);
  EXPECT_EQ(audio.events()[1].kind, AudioToolkit::EventKind::Stop);
  EXPECT_EQ(audio.events()[1].time, 11.0);
  EXPECT_EQ(audio.PlayCount("sfxIngameCoinTap"), 1u);
}

TEST_F(Audio, OneShotsEndAfterTheirLengthLoopsPlayUntilStopped) {
  audio.Play("sfxIngameCoinTap");
  audio.Play("sfxIngameCookingLoop");
  // The tap began at 10.0 and lasts 0.5, so it ends at 10.5. It is checked just before and just
  // after that, at 10.4 and 10.6.
  now = 10.4;
  EXPECT_TRUE(audio.IsPlaying("sfxIngameCoinTap"));
  now = 10.6;
  EXPECT_FALSE(audio.IsPlaying("sfxIngameCoinTap"));
  now = 500.0;
  EXPECT_TRUE(audio.IsPlaying("sfxIngameCookingLoop"));
  audio.Stop("sfxIngameCookingLoop");
  EXPECT_FALSE(audio.IsPlaying("sfxIngameCookingLoop"));
}

// More sounds at once than the list's room: none still playing is forgotten, and those that
// ended are (a long run of plays keeps the list small).
TEST_F(Audio, ManySoundsAtOnceAreAllKeptUntilTheyEnd) {
  // More than twice the room, so the list has to grow past it more than once if it doubles. The
  // clock stands still during the first loop, and therefore no tap has ended when StopAll runs.
  const std::size_t many = AudioToolkit::kPlayingRoom * 2 + 3;
  audio.Play("sfxIngameCookingLoop");
  for (std::size_t i = 0; i < many; ++i) audio.Play("sfxIngameCoinTap");  // none ended yet
  // Drops the play events, so that what is counted next comes from StopAll.
  audio.ClearEvents();
  audio.StopAll();
  std::size_t stops = 0;
  for (const auto& e : audio.events()) stops += e.kind == AudioToolkit::EventKind::Stop;
  // One stop for each tap and one for the loop that was started before them.
  EXPECT_EQ(stops, many + 1);

  audio.Play("sfxIngameCookingLoop");
  for (std::size_t i = 0; i < many; ++i) {
    audio.Play("sfxIngameCoinTap");
    // Longer than the tap's 0.5, so at most one tap is playing at a time. The loop, started first,
    // must survive while the ended taps are cleared out around it.
    now += 1.0;  // each ends before the next
  }
  EXPECT_TRUE(audio.IsPlaying("sfxIngameCookingLoop"));
  audio.ClearEvents();
  audio.StopAll();
  ASSERT_EQ(audio.events().size(), 1u);  // the loop alone was still playing
  EXPECT_EQ(audio.events()[0].id, "sfxIngameCookingLoop");
}

TEST_F(Audio, MusicIsOneTrackAndStopAllKeepsOtherCategories) {
  audio.PlayMusic("mskMenuLoop");
  // Starting another track stops the one before it, with no call to Stop.
  audio.PlayMusic("mskIngameLoop");
  EXPECT_FALSE(audio.IsPlaying("mskMenuLoop"));
  EXPECT_TRUE(audio.IsPlaying("mskIngameLoop"));
  EXPECT_EQ(audio.currentMusic(), "mskIngameLoop");
  audio.Play("sfxIngameCookingLoop");
  // Stopping the music category also clears the current track, while the loop in the other
  // category goes on.
  audio.StopAll("MUSIC");
  EXPECT_FALSE(audio.IsPlaying("mskIngameLoop"));
  EXPECT_TRUE(audio.IsPlaying("sfxIngameCookingLoop"));
  EXPECT_EQ(audio.currentMusic(), "");
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying("sfxIngameCookingLoop"));
}

TEST_F(Audio, VolumeIsItemTimesCategoryAndFollowsSwitches) {
  audio.Play("sfxIngameCookingLoop");
  audio.Play("sfxIngameCoinTap");
  // The loop is 1 x 0.5 = 0.5 and the tap 0.8 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(backend.calls[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(backend.calls[1].volume, 0.4f);
  audio.SetCategoryVolume("IngameSfx", 0.0f);  // how the settings switch effects off
  EXPECT_EQ(audio.GetCategoryVolume("IngameSfx"), 0.0f);
  EXPECT_EQ(backend.calls.back().what, "volume");
  EXPECT_EQ(backend.calls.back().volume, 0.0f);
  // The volume is raised before the category is switched off, so the zero checked below can come
  // only from the switch.
  audio.SetCategoryVolume("IngameSfx", 1.0f);
  audio.SetCategoryOn("IngameSfx", false);
  EXPECT_FALSE(audio.IsCategoryOn("IngameSfx"));
  EXPECT_EQ(backend.calls.back().volume, 0.0f);
  audio.Play("sfxIngameCoinTap");  // switched off: still recorded, silent
  EXPECT_EQ(backend.calls.back().volume, 0.0f);
  EXPECT_EQ(audio.PlayCount("sfxIngameCoinTap"), 2u);
}

TEST_F(Audio, UnknownIdIsRecordedWarnedOnceAndNotPlayed) {
  engine::LogCapture log;
  audio.Play("sfxNoSuch");
  audio.Play("sfxNoSuch");
  EXPECT_EQ(audio.PlayCount("sfxNoSuch"), 2u);
  EXPECT_FALSE(audio.IsPlaying("sfxNoSuch"));
  EXPECT_TRUE(backend.calls.empty());
  // Both plays are counted, but the warning comes once per id, so a sound missing from the table
  // does not flood the log.
  EXPECT_EQ(log.CountContaining("sfxNoSuch"), 1u);
}

// Uses a toolkit of its own because the fixture would load the small test table first.
TEST(AudioTable, ShippedTableNamesEverySoundInAKnownCategory) {
  AudioToolkit audio;
  ASSERT_TRUE(audio.LoadTableFile(DataFolder::Content() / "settings" / "audio.json"));
  for (const char* id : {"mskIngameLoop", "mskMenuLoop", "msxStoryMusic", "sfxIngameCoinTap",
                         "sfxCrowdYay", "sfxButtonOK", "sfxTinFoilRipped"}) {
    const auto* item = audio.FindItem(id);
    // An ASSERT, since the next check reads through the pointer. FindItem gives null for an id
    // that the table lacks.
    ASSERT_NE(item, nullptr) << id;
    EXPECT_TRUE(item->category == "MUSIC" || item->category == "GeneralSFX" ||
                item->category == "IngameSfx" || item->category == "VO")
        << id;
  }
  EXPECT_EQ(audio.FindItem("mskMenuLoop")->category, "MUSIC");
}

}  // namespace
}  // namespace platform
