/*
 * Checks UI components by building small object trees in a simulated world, stepping its time and
 * reading back what came out. Each test makes its own objects through the fixture's world, then
 * observes them through the drawable walk, rect sizes, the log or callbacks that write into local
 * variables. Dragging and particle flight advance with stepped time, so expectations depend on how
 * many seconds have been played.
 */
#include "engine/ui.h"

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "tests/support/world.h"

namespace {

using engine::GameObject;

class UiTest : public test::WorldTest {};

TEST_F(UiTest, RendererWalkIsInTreeOrderWithGroupAlpha) {
  GameObject* back = world.Create("back");
  back->SetRectSize({2, 1});
  back->AddComponent<engine::Image>()->sprite = "bg";
  GameObject* panel = world.Create("panel");
  panel->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  GameObject* label = world.Create("label", panel);
  label->transform().SetLocalScale({-1, 1, 1});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "hello";
  text->color.a = 0.5f;
  GameObject* hidden = world.Create("hidden", panel);
  hidden->AddComponent<engine::Image>();
  // Inactive, so its image must not appear in the walk; the panel is missing from the list too, as
  // it has a group but nothing to draw.
  hidden->SetActive(false);

  std::vector<std::string> seen;
  float labelAlpha = 0.0f;
  bool labelFlipped = false;
  world.scene().ForEachDrawable([&](const engine::Drawable& d) {
    seen.push_back(d.object->name());
    if (d.kind == engine::DrawableKind::Text) {
      labelAlpha = d.color.a;
      labelFlipped = d.flipX;
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"back", "label"}));
  // The text's own alpha times its parent group's: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(labelAlpha, 0.25f);
  EXPECT_TRUE(labelFlipped);
}

TEST_F(UiTest, NativeSizeComesFromTheSizeTable) {
  engine::SpriteSizes::Register("coin", {0.6f, 0.5f});
  GameObject* go = world.Create("coin");
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = "coin";
  img->SetNativeSize();
  EXPECT_EQ(go->rectSize(), (engine::Vector2{0.6f, 0.5f}));
  // An unknown name leaves the last good size in place and logs a warning with that name.
  img->sprite = "no such sprite";
  img->SetNativeSize();
  EXPECT_EQ(go->rectSize(), (engine::Vector2{0.6f, 0.5f}));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "no such sprite"));
}

TEST_F(UiTest, PagedScrollViewSnapsToWholePagesAfterADrag) {
  GameObject* view = world.Create("view");
  view->SetRectSize({12.8f, 7.2f});
  view->AddComponent<engine::Image>();
  GameObject* content = world.Create("content", view);
  for (int i = 0; i < 3; ++i) world.Create("page" + std::to_string(i), content);
  auto* scroll = view->AddComponent<engine::PagedScrollView>();
  std::vector<int> changes;
  scroll->onPageChanged = [&](int p) { changes.push_back(p); };
  world.StepFrames(1);

  world.DragBetween({2, 0}, {-1, 0});  // a quarter page to the left: next page
  world.Step(0.5);
  EXPECT_EQ(scroll->currentPage(), 1);
  EXPECT_NEAR(content->transform().localPosition().x, -12.8f, 1e-4f);
  // Half a unit of a 12.8 wide page, about 4%, against 3 units, about 23%, for the drag that
  // turned it.
  world.DragBetween({-2, 0}, {-1.5f, 0});  // too short to turn
  world.Step(0.5);
  EXPECT_EQ(scroll->currentPage(), 1);
  scroll->SetPage(9);  // clamped to the last page
  // Pages count from 0, so 9 becomes 2. The short drag added no entry, and SetPage reports before
  // it returns, as no frame is stepped here.
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

TEST_F(UiTest, ParticlesFlyToTheAttractorAndReportTheirEnd) {
  GameObject* target = world.Create("target");
  target->transform().SetPosition({4, 2, 0});
  GameObject* icon = world.Create("icon");
  auto* emitter = icon->AddComponent<engine::UIParticleEmitter>();
  emitter->attractor = &target->transform();
  emitter->travelTime = 0.5f;
  emitter->emitSeconds = 0.25f;
  int arrived = 0;
  int ended = 0;
  emitter->onParticleArrived = [&] { ++arrived; };
  emitter->onAllEnded = [&] { ++ended; };
  emitter->Play(3);
  world.Step(0.5);
  // Emission is spread over 0.25 s and each flight takes 0.5 s, so only the first particle is in
  // by now; the last lands by 0.25 + 0.5 = 0.75 s.
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(ended, 0);
  world.Step(0.25);
  EXPECT_EQ(arrived, 3);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(emitter->isPlaying());
  emitter->Play(2);
  icon->SetActive(false);  // a hidden emitter drops its particles without events
  icon->SetActive(true);
  // Longer than the 0.75 s a full run takes, so a surviving particle would have raised the counts.
  world.Step(1.0);
  EXPECT_EQ(arrived, 3);
  EXPECT_EQ(ended, 1);
}

}  // namespace
