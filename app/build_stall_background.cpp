/*
 * Builds the stage view from sprite objects at fixed places: sky, houses and road at the back,
 * then a street layer, then the stall. BuildStallBackground creates the root and its layers and
 * has the backdrop and the stall filled by a helper each, which make nearly everything through
 * Piece. Children of a house, the counter or the worktop are placed relative to that parent's
 * centre, so heights in world units are converted first. The objects other builders need end up in
 * StallScene.
 */
#include "app/build_stall_background.h"

#include <cmath>
#include <string>

#include "app/scene_assembly.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"

namespace app {

namespace {

// Together with kWidth this puts the right edge at 6.4, the limit the loops over x stop at.
constexpr float kLeft = -6.4f;
constexpr float kWidth = 12.8f;

engine::GameObject* Layer(engine::Scene& scene, const char* name, engine::GameObject* parent) {
  return scene.CreateObject(name, parent);
}

// Callers work out x and y as the piece's centre in the parent's space: a part that stands on an
// edge needs half its height added. Names need not be unique, as the windows and bulbs show.
engine::GameObject* Piece(engine::GameObject* parent, std::string name, const char* sprite, float x,
                          float y, float w, float h) {
  engine::GameObject* go = parent->scene().CreateObject(std::move(name), parent);
  go->transform().SetLocalPosition(engine::Vector3{x, y, 0.0f});
  go->SetRectSize(engine::Vector2{w, h});
  go->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
  return go;
}

// No y is stored, since it follows from the horizon and h. A house's place in the table also
// shifts its window pattern, so reordering the table changes which windows are lit.
struct House {
  float x;
  float w;
  float h;
  const char* sprite;
};

// The skyline behind the road, left to right; each stands on the horizon.
constexpr House kHouses[] = {
    {-5.75f, 1.5f, 1.45f, "stall/building_a"}, {-4.35f, 1.3f, 1.0f, "stall/building_b"},
    {-2.95f, 1.4f, 1.65f, "stall/building_c"}, {-1.55f, 1.2f, 1.15f, "stall/building_b"},
    {-0.2f, 1.5f, 1.5f, "stall/building_a"},   {1.2f, 1.2f, 0.95f, "stall/building_b"},
    {2.55f, 1.4f, 1.35f, "stall/building_c"},  {3.9f, 1.3f, 1.05f, "stall/building_b"},
    {5.3f, 1.6f, 1.6f, "stall/building_a"},
};

struct Cloud {
  float x;
  float y;
  float w;
  float h;
};

constexpr Cloud kClouds[] = {
    {-4.4f, 2.0f, 1.1f, 1.1f}, {0.7f, 2.2f, 0.8f, 0.8f}, {4.2f, 1.95f, 1.2f, 1.2f}};

engine::Image* BuildBackdrop(engine::GameObject* root) {
  const float h = StallLayout::kHorizonY;
  // Dusk sky in bands, darker upwards.
  Piece(root, "SkyHigh", "stall/sky_high", 0.0f, 2.95f, kWidth, 1.3f);
  // The bands meet edge to edge: SkyHigh covers 2.3 to 3.6, this one 1.7 to 2.3, and so on down to
  // 0.35, below the road's top edge at 0.55. A new height for one means moving its neighbours.
  Piece(root, "SkyUpper", "stall/sky_upper", 0.0f, 2.0f, kWidth, 0.6f);
  Piece(root, "SkyMid", "stall/sky_mid", 0.0f, 1.45f, kWidth, 0.5f);
  Piece(root, "SkyLow", "stall/sky_low", 0.0f, 0.975f, kWidth, 0.45f);
  Piece(root, "SkyHorizon", "stall/sky_horizon", 0.0f, 0.55f, kWidth, 0.4f);
  // The sky's colour of the map page last shown on the stage path.
  engine::GameObject* washGo = root->scene().CreateObject("SkyWash", root);
  // Spans the horizon to the view's top edge: 0.55 to 3.6 gives a height of 3.05 and a centre of
  // 2.075.
  washGo->transform().SetLocalPosition(engine::Vector3{0.0f, (3.6f + h) * 0.5f, 0.0f});
  washGo->SetRectSize(engine::Vector2{kWidth, 3.6f - h});
  auto* wash = washGo->AddComponent<engine::Image>();
  wash->sprite = "stall/sky_wash";
  wash->raycastTarget = false;
  Piece(root, "SunGlow", "stall/sun_glow", 1.9f, 1.55f, 2.4f, 2.4f);
  Piece(root, "Sun", "stall/sun", 1.9f, 1.55f, 1.3f, 1.3f);
  for (const Cloud& c : kClouds) Piece(root, "Cloud", "stall/cloud", c.x, c.y, c.w, c.h);

  int houseIndex = 0;
  for (const House& house : kHouses) {
    engine::GameObject* b =
        Piece(root, "House", house.sprite, house.x, h + house.h * 0.5f, house.w, house.h);
    // Relative to the house's centre, half its height is its top edge; the cap overhangs by 0.03
    // on each side.
    Piece(b, "Roof", "stall/roof_cap", 0.0f, house.h * 0.5f, house.w + 0.06f, 0.08f);
    // The casts round down, so only whole windows fit inside the margins. The first house, 1.5 by
    // 1.45, gets 3 columns (3.82) and 2 rows (2.62), and x0 is -0.34, which centres the columns at
    // -0.34, 0 and 0.34.
    const int cols = static_cast<int>((house.w - 0.2f) / 0.34f);
    const int rows = static_cast<int>((house.h - 0.35f) / 0.42f);
    const float x0 = -(cols - 1) * 0.34f * 0.5f;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        // A fixed pattern of lit windows (the game's random source is not touched).
        const bool lit = (c * 7 + r * 3 + houseIndex * 5) % 4 != 0;
        // At column 0, row 0 the first house gives 0 and is dark; the second gives 5 % 4 = 1 and
        // is lit.
        Piece(b, "Window", lit ? "stall/window_lit" : "stall/window_dark", x0 + c * 0.34f,
              house.h * 0.5f - 0.3f - r * 0.42f, 0.18f, 0.24f);
      }
    }
    ++houseIndex;
  }
  for (float x : {-3.65f, 0.5f, 3.2f}) Piece(root, "Tree", "stall/tree", x, h + 0.4f, 0.9f, 0.9f);

  // The road and the pavement in front of the stall.
  Piece(root, "Street", "stall/street", 0.0f, StallLayout::kStreetY, kWidth, 0.6f);
  for (float x = kLeft + 0.5f; x < 6.4f; x += 1.3f) {
    Piece(root, "LaneMark", "stall/lane_mark", x, StallLayout::kStreetY, 0.5f, 0.05f);
  }
  Piece(root, "Curb", "stall/curb", 0.0f, -0.09f, kWidth, 0.08f);
  Piece(root, "Sidewalk", "stall/sidewalk", 0.0f, -0.355f, kWidth, 0.45f);
  for (float x = kLeft + 0.4f; x < 6.4f; x += 0.8f) {
    Piece(root, "SidewalkSeam", "stall/sidewalk_seam", x, -0.355f, 0.03f, 0.45f);
  }
  return wash;
}

void BuildStallFront(engine::GameObject* stall, StallScene& scene) {
  const float px = StallLayout::kPostX;
  const float top = StallLayout::kAwningBottomY;
  // The posts fill the gap between counter top and awning: -0.55 to 2.75 is 3.3 high, centred at
  // 1.1.
  const float postH = top - StallLayout::kCounterTopY;
  const float postY = StallLayout::kCounterTopY + postH * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    Piece(stall, "Post", "stall/post", side * px, postY, 0.3f, postH);
    Piece(stall, "PostLight", "stall/post_light", side * px - 0.07f, postY, 0.08f, postH);
  }

  // A string of bulbs sagging in three spans under the awning.
  for (float x = -5.6f; x <= 5.61f; x += 0.4f) {
    // u runs from 0 to 1 within each span of 4 units, and the parabola drops 0 at the ends and
    // 0.15 in the middle. At x = -5.6, u is 0.1 and the sag 0.054. The 6.0 keeps fmod's input
    // positive, and the loop's limit of 5.61 leaves room for rounding so that the bulb at 5.6 is
    // made.
    const float u = std::fmod(x + 6.0f, 4.0f) / 4.0f;
    const float sag = 0.6f * u * (1.0f - u);
    Piece(stall, "Bulb", "stall/light_bulb", x, top - 0.38f - sag, 0.13f, 0.13f);
  }
  for (float side : {-1.0f, 1.0f}) {
    Piece(stall, "LanternCord", "stall/lantern_cord", side * 5.2f, top - 0.35f, 0.02f, 0.5f);
    Piece(stall, "Lantern", "stall/lantern", side * 5.2f, top - 0.85f, 0.6f, 0.6f);
  }

  // The striped awning with a scalloped hem: the cream stripes, and the coloured ones in
  // one set per episode (the HUD shows the selected episode's).
  const float awningH = 3.6f - top;
  engine::GameObject* awning = stall->scene().CreateObject("Awning", stall);
  // Sixteen stripes of 0.8 fill the width, centred from -6.0 to 6.0. Odd ones are cream and
  // shared; each coloured set fills the even ones.
  for (int i = 1; i < 16; i += 2) {
    const float x = kLeft + 0.4f + i * 0.8f;
    Piece(awning, "Stripe", "stall/awning_cream", x, top + awningH * 0.5f, 0.8f, awningH);
    Piece(awning, "Scallop", "stall/scallop_cream", x, top, 0.8f, 0.5f);
  }
  struct Colours {
    const char* name;
    const char* stripe;
    const char* scallop;
  };
  constexpr Colours kSets[] = {{"AwningEpisode1", "stall/awning_red", "stall/scallop_red"},
                               {"AwningEpisode2", "stall/awning_teal", "stall/scallop_teal"},
                               {"AwningEvent", "stall/awning_plum", "stall/scallop_plum"}};
  // The size of stallSets drives the loop, so kSets needs an entry for each of its slots, in the
  // same order.
  for (std::size_t k = 0; k < scene.stallSets.size(); ++k) {
    engine::GameObject* set = stall->scene().CreateObject(kSets[k].name, awning);
    for (int i = 0; i < 16; i += 2) {
      const float x = kLeft + 0.4f + i * 0.8f;
      Piece(set, "Stripe", kSets[k].stripe, x, top + awningH * 0.5f, 0.8f, awningH);
      Piece(set, "Scallop", kSets[k].scallop, x, top, 0.8f, 0.5f);
    }
    // Only the first set starts active, so the sets, which share the same places, don't overlap.
    set->SetActive(k == 0);
    scene.stallSets[k] = set;
  }
  Piece(awning, "Sign", "stall/sign", 0.0f, top + awningH * 0.5f, 2.6f, 0.5f);

  // The serving counter across the lower middle: a lit top, a planked front and a lip;
  // the worktop on the cook's side below it.
  const float ct = StallLayout::kCounterTopY;
  const float cy = StallLayout::kCounterY;
  const float frontTop = ct - 0.2f;
  // With the top edge at -0.55 and the worktop at -1.15, the front runs from -0.75 down to -1.15,
  // so it is 0.4 high.
  const float frontH = frontTop - StallLayout::kWorktopTopY;
  engine::GameObject* counter = Piece(stall, "Counter", "stall/counter_top", 0.0f, cy, kWidth,
                                      ct - StallLayout::kWorktopTopY);
  // Subtracting cy turns a world height into one relative to the counter's centre: -0.59 becomes
  // 0.26.
  Piece(counter, "CounterEdge", "stall/counter_edge", 0.0f, ct - 0.04f - cy, kWidth, 0.08f);
  Piece(counter, "CounterFront", "stall/counter_front", 0.0f, frontTop - frontH * 0.5f - cy, kWidth,
        frontH);
  for (float x = kLeft + 0.8f; x < 6.4f; x += 0.8f) {
    Piece(counter, "CounterSeam", "stall/counter_seam", x, frontTop - frontH * 0.5f - cy, 0.04f,
          frontH);
  }
  Piece(counter, "CounterLip", "stall/counter_lip", 0.0f, StallLayout::kWorktopTopY + 0.05f - cy,
        kWidth, 0.1f);
  const float wt = StallLayout::kWorktopTopY;
  // Reaches from the worktop's top edge to the view's bottom at -3.6: 2.45 high, centred at
  // -2.375.
  const float worktopH = wt + 3.6f;
  engine::GameObject* worktop =
      Piece(stall, "Worktop", "stall/worktop", 0.0f, wt - worktopH * 0.5f, kWidth, worktopH);
  Piece(worktop, "WorktopShade", "stall/worktop_shade", 0.0f, worktopH * 0.5f - 0.07f, kWidth,
        0.14f);
  for (float y = wt - 0.6f; y > -3.6f; y -= 0.6f) {
    // The loop counts in world heights, -1.75 down to -3.55, so the worktop's centre is taken off
    // here: the first seam lands at 0.625.
    Piece(worktop, "WorktopSeam", "stall/worktop_seam", 0.0f, y - (wt - worktopH * 0.5f), kWidth,
          0.03f);
  }
  scene.counter = counter;
  scene.worktop = worktop;
}

}  // namespace

void BuildStallBackground(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  // The stage view: one root over every area of play, shown by the screen router.
  engine::GameObject* view = Layer(s, "InGame", nullptr);
  engine::GameObject* backdrop = Layer(s, "Backdrop", view);
  scene.stallBackground = BuildBackdrop(backdrop);
  engine::GameObject* street = Layer(s, "StreetLayer", view);
  for (float x : {-5.5f, 5.5f}) {
    Piece(street, "Plant", "stall/plant", x, StallLayout::kSidewalkY + 0.2f, 0.7f, 0.7f);
  }
  engine::GameObject* stall = Layer(s, "Stall", view);
  BuildStallFront(stall, scene);
  // BuildTutorial hangs its overlay under inGame, so this has to be set before it runs.
  scene.inGame = view;
  scene.backdrop = backdrop;
  scene.streetLayer = street;
  scene.stall = stall;
}

}  // namespace app
