// The savings lines beside the event printer: an ending line each time an ending panel
// comes on (either episode, one at a time or both in one frame), none while it stays on.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/event_printer.h"
#include "core/game_content_manager.h"
#include "core/game_data_manager.h"
#include "screens/ui_achievement.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

class SavingsLinesTest : public test::WorldTest {
 protected:
  void SetUp() override {
    test::ResetGameStatics();
    engine::GameObject* managers = world.Create("Managers");
    managers->AddComponent<GameContentManager>();
    managers->AddComponent<GameDataManager>();
    engine::GameObject* board = world.Create("Savings");
    auto* savings = board->AddComponent<UIAchievement>();
    for (std::size_t e = 0; e < 2; ++e) {
      endings[e] = world.Create("Ending", board);
      savings->_ending[e] = endings[e];
    }
    engine::GameObject* go = world.Create("EventPrinter");
    out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    go->AddComponent<app::EventPrinter>()->_out = out;
    app::AddSavingsEventLines(*go);
    world.StepFrames(2);  // the board hides its panels as it starts
    Lines();
  }
  void TearDown() override {
    std::fclose(out);
    WorldTest::TearDown();
  }

  // The ending lines printed since the last call, as their episodes: "0", "01", ...
  std::string Lines() {
    std::fflush(out);
    std::fseek(out, read, SEEK_SET);
    std::string episodes;
    char line[512];
    while (std::fgets(line, sizeof line, out) != nullptr) {
      static const std::string kEnding = "\"event\":\"ending\",\"episode\":";
      const std::string text = line;
      const std::size_t at = text.find(kEnding);
      if (at != std::string::npos) episodes += text[at + kEnding.size()];
    }
    read = std::ftell(out);
    return episodes;
  }

  std::array<engine::GameObject*, 2> endings{};
  std::FILE* out = nullptr;
  long read = 0;
};

TEST_F(SavingsLinesTest, EachEndingPanelComingOnIsOneLine) {
  const struct {
    const char* name;
    bool shown0;
    bool shown1;
    const char* lines;
  } frames[] = {
      {"nothing shown", false, false, ""},
      {"the second episode's", false, true, "1"},
      {"it stays on", false, true, ""},
      {"the first's beside it", true, true, "0"},
      {"both off", false, false, ""},
      {"both at once", true, true, "01"},
      {"the first again after a frame off", false, true, ""},
      {"", true, true, "0"},
  };
  for (const auto& f : frames) {
    endings[0]->SetActive(f.shown0);
    endings[1]->SetActive(f.shown1);
    world.StepFrames(1);
    EXPECT_EQ(Lines(), f.lines) << f.name;
  }
}

}  // namespace
