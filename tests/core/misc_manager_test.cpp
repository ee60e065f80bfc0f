/*
 * Checks the frame rate label of MiscManager by stepping a headless engine a fixed number of
 * frames. Frames and time add up until the window passes a quarter second; then the label is
 * rewritten and the leftover time is kept for the next window.
 */
#include "core/misc_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/time.h"

namespace {

class MiscManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* go = engine.scene().CreateObject("fps");
    label = go->AddComponent<engine::Text>();
    misc = go->AddComponent<MiscManager>();
    misc->fpsLabel = label;
  }
  engine::Engine engine;
  engine::Text* label = nullptr;
  MiscManager* misc = nullptr;
};

TEST_F(MiscManagerTest, TheLabelRefreshesEveryQuarterSecondAndCarriesTheRemainder) {
  misc->isFPS = true;
  // Headless frames are 1/64 s: the window closes on the 17th frame (17/64 > 0.25).
  engine.StepFrames(16);
  EXPECT_EQ(label->text, "");
  EXPECT_EQ(misc->frameCount, 16);
  engine.StepFrames(1);
  EXPECT_EQ(label->text, "FPS: 64.00");
  EXPECT_EQ(misc->frameCount, 0);
  EXPECT_FLOAT_EQ(misc->dt, 1.0f / 64.0f);  // 17/64 − 16/64 carries over
  // With the remainder, the next window closes after 16 more frames.
  engine.StepFrames(15);
  EXPECT_EQ(misc->frameCount, 15);
  // 1/64 carried over plus 16 frames makes 17/64, again just past the window.
  engine.StepFrames(1);
  EXPECT_EQ(misc->frameCount, 0);
}

TEST_F(MiscManagerTest, ItMeasuresRealTimeWhilePaused) {
  misc->isFPS = true;
  engine::Time::SetTimeScale(0.0f);
  engine.StepFrames(17);
  // The scale is static, so it is put back before later tests run.
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(label->text, "FPS: 64.00");
}

TEST_F(MiscManagerTest, NothingHappensWhileSwitchedOff) {
  // Enough frames for two windows, had counting been on.
  engine.StepFrames(40);
  EXPECT_EQ(misc->frameCount, 0);
  EXPECT_EQ(label->text, "");
}

}  // namespace
