// The scene's raycast keeps a list of hit targets between tree changes; whatever the tree
// went through, it must pick the object a walk over the whole tree picks.
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/canvas_group.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/graphic.h"
#include "engine/ui.h"
#include "tests/support/world.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// The rule, walked over the whole tree: children above parents, later siblings on top,
// inactive objects and subtrees under a canvas group that blocks no raycasts never hit
// (the first canvas group of an object decides for it).
GameObject* WalkTree(Transform& t, Vector2 p) {
  GameObject& go = t.gameObject();
  // An inactive object ends the walk for its whole subtree, so the children need no look of their
  // own.
  if (!go.activeInHierarchy()) return nullptr;
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    auto* group = dynamic_cast<engine::CanvasGroup*>(go.GetComponentAt(i));
    if (group == nullptr) continue;
    if (group->enabled() && !group->blocksRaycasts) return nullptr;
    // The walk stops at the first group even if that one is disabled, so a second group that
    // blocks nothing has no effect.
    break;
  }
  // Children are tried before the object's own graphics, and from last to first, because the first
  // hit found is returned and must be the topmost. With no children the loop does not run.
  for (int i = t.childCount(); i-- > 0;) {
    if (GameObject* hit = WalkTree(*t.GetChild(i), p)) return hit;
  }
  // One graphic that is enabled and a raycast target is enough, so an object with its first image
  // switched off can still be hit through its second.
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    auto* g = dynamic_cast<engine::Graphic*>(go.GetComponentAt(i));
    if (g != nullptr && g->enabled() && g->raycastTarget && go.RectContains(p)) return &go;
  }
  return nullptr;
}

GameObject* WalkScene(engine::Scene& scene, Vector2 p) {
  // Roots follow the same rule as siblings: the last one lies on top. Null means that nothing is
  // at the point.
  for (int i = scene.rootCount(); i-- > 0;) {
    if (GameObject* hit = WalkTree(scene.GetRoot(i)->transform(), p)) return hit;
  }
  return nullptr;
}

// Overlapping panels three deep, a second root over part of them, a plain object without
// a graphic in between.
struct Tree {
  // Entries are not removed when an object is destroyed, so a change must not look up a name once
  // its destroy has taken effect.
  std::map<std::string, GameObject*> at;
  // A name that was never added throws here, where the map's own operator would quietly put in a
  // null pointer.
  GameObject* operator[](const std::string& name) { return at.at(name); }

  GameObject* Add(test::World& world, const std::string& name, const char* parent, Vector2 pos,
                  Vector2 size, bool image = true) {
    // The parent is looked up by name, so it has to be added before its children.
    GameObject* go = world.Create(name, parent ? at.at(parent) : nullptr);
    go->transform().SetPosition(pos);
    go->SetRectSize(size);
    if (image) go->AddComponent<engine::Image>();
    at[name] = go;
    return go;
  }
  // Label lies five levels deep, under back, panel, plain and button, which lets one change high
  // up reach many targets. Popup is the later root and so covers what it overlaps.
  void Build(test::World& world) {
    Add(world, "back", nullptr, {0, 0}, {8, 6});
    Add(world, "panel", "back", {-1, 0}, {4, 4});
    Add(world, "plain", "panel", {-1, 0}, {3, 3}, false);
    Add(world, "button", "plain", {-1.5f, 0.5f}, {1, 1});
    Add(world, "label", "button", {-1.5f, 0.5f}, {0.5f, 0.5f});
    Add(world, "card", "panel", {0, 0}, {2, 2});
    Add(world, "popup", nullptr, {1, 0}, {3, 3});
    Add(world, "ok", "popup", {1.5f, -0.5f}, {1, 1});
  }
};

// Every point of a grid over the tree: the raycast and the walk pick the same object.
void ExpectSame(test::World& world, const char* when) {
  // A step of 0.25 is exact in a float, so both ends are reached: 33 columns by 25 rows, 825
  // points.
  for (float x = -4.0f; x <= 4.0f; x += 0.25f) {
    for (float y = -3.0f; y <= 3.0f; y += 0.25f) {
      GameObject* want = WalkScene(world.scene(), {x, y});
      GameObject* got = world.scene().RaycastWorld({x, y});
      // A failed assert leaves only this helper. The first bad point is reported and the test goes
      // on to its next check.
      ASSERT_EQ(got, want) << when << " at (" << x << ", " << y << "): got "
                           << (got ? got->name() : "nothing") << ", the tree says "
                           << (want ? want->name() : "nothing");
    }
  }
}

struct Case {
  const char* name;
  std::function<void(test::World&, Tree&)> change;
};
// Makes the test framework print a case by its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// WorldTest is already a fixture, so the parameter comes in through the interface class.
// TestWithParam would bring in a second testing::Test base.
class RaycastTest : public test::WorldTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RaycastTest, PicksWhatAWalkOverTheWholeTreePicks) {
  Tree tree;
  tree.Build(world);
  // This first pass also makes the raycast build its list, so the change meets a list already in
  // use and not a first build.
  ExpectSame(world, "before");
  GetParam().change(world, tree);
  ExpectSame(world, "after the change");
  world.StepFrames(1);  // destroys and starts of the change take effect
  ExpectSame(world, "a frame later");
}

// A change may call ExpectSame between its steps. That brings the list up to date there, so what
// follows is tested as a separate update.
const Case kCases[] = {
    {"ReorderedSiblings",
     [](test::World&, Tree& t) {
       t["card"]->transform().SetAsFirstSibling();
       // Popup goes from the topmost root to the lowest, beneath back.
       t["popup"]->transform().SetSiblingIndex(0);
     }},
    {"MovedSubtree",
     [](test::World&, Tree& t) {
       t["plain"]->transform().SetParent(&t["popup"]->transform());
       t["card"]->transform().SetParent(nullptr);
     }},
    {"MovedObject",
     [](test::World&, Tree& t) {
       // The order in the tree stays as it was. Only the places change, and ok moves along with
       // its parent.
       t["popup"]->transform().SetPosition({-2, 1});
     }},
    {"DeactivatedMiddle",
     [](test::World&, Tree& t) {
       // Plain has no graphic itself, but button and label below it must drop out.
       t["plain"]->SetActive(false);
       t["ok"]->SetActive(false);
     }},
    {"ReactivatedAfterHiding",
     [](test::World& w, Tree& t) {
       t["panel"]->SetActive(false);
       // No raycast happens while the panel is hidden, so the next one meets the hiding and the
       // showing together.
       w.StepFrames(1);
       t["panel"]->SetActive(true);
     }},
    // Switched under a hidden parent: nothing changes until the parent shows again.
    {"SwitchedUnderAHiddenParent",
     [](test::World& w, Tree& t) {
       t["panel"]->SetActive(false);
       t["popup"]->SetActive(false);
       ExpectSame(w, "panel and popup hidden");
       t["plain"]->SetActive(false);
       t["plain"]->SetActive(true);
       // Card and ok are switched off while already hidden by their parents. Showing the panel
       // must bring back plain's subtree but not card.
       t["card"]->SetActive(false);
       t["ok"]->SetActive(false);
       ExpectSame(w, "children switched while hidden");
       t["panel"]->SetActive(true);
       ExpectSame(w, "panel shown, card still off");
       // Ok is switched on while popup still hides it, so it can be hit only after the next line.
       t["ok"]->SetActive(true);
       t["popup"]->SetActive(true);
     }},
    {"GroupThatBlocksNothing",
     [](test::World&, Tree& t) {
       t["plain"]->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
     }},
    {"DisabledGroupBlocksNothing",
     [](test::World&, Tree& t) {
       auto* group = t["popup"]->AddComponent<engine::CanvasGroup>();
       group->blocksRaycasts = false;
       group->SetEnabled(false);
     }},
    {"FirstGroupOfAnObjectDecides",
     [](test::World&, Tree& t) {
       // On both objects the second group is the one set to block nothing, and it is passed over:
       // the first decides, whether left as made, as on popup, or disabled, as on panel.
       t["popup"]->AddComponent<engine::CanvasGroup>();
       t["popup"]->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
       t["panel"]->AddComponent<engine::CanvasGroup>()->SetEnabled(false);
       t["panel"]->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
     }},
    {"TargetsSwitchedOff",
     [](test::World&, Tree& t) {
       // Three ways for an object to stop being hit while it stays active: the flag, a disabled
       // graphic and a cleared rect.
       t["ok"]->GetComponent<engine::Image>()->raycastTarget = false;
       t["label"]->GetComponent<engine::Image>()->SetEnabled(false);
       t["popup"]->ClearRect();
     }},
    {"SecondGraphicStillCatches",
     [](test::World&, Tree& t) {
       t["card"]->GetComponent<engine::Image>()->raycastTarget = false;
       t["card"]->AddComponent<engine::Image>();
     }},
    {"FirstGraphicDestroyed",
     [](test::World& w, Tree& t) {
       auto* first = t["card"]->GetComponent<engine::Image>();
       // The second image starts as no target, so card cannot be hit once the first is gone, until
       // the flag is set after the check.
       t["card"]->AddComponent<engine::Image>()->raycastTarget = false;
       engine::Destroy(first);
       w.StepFrames(1);
       ExpectSame(w, "only the second graphic left");
       t["card"]->GetComponent<engine::Image>()->raycastTarget = true;
     }},
    {"SecondGraphicDestroyed",
     [](test::World&, Tree& t) {
       t["card"]->GetComponent<engine::Image>()->raycastTarget = false;
       // The image is checked twice by the test: right after the destroy call and again after the
       // frame that takes it away.
       engine::Destroy(t["card"]->AddComponent<engine::Image>());
     }},
    // Sizes scale with every parent: a hit test after a scale above must see the new size.
    {"ScaledAboveAfterARaycast",
     [](test::World& w, Tree& t) {
       t["back"]->transform().SetLocalScale({0.5f, 0.5f, 1});
       ExpectSame(w, "back halved");
       t["plain"]->transform().SetLocalPosition({-1.5f, 0.5f, 0});
       t["panel"]->transform().SetLocalScale({3, 1.5f, 1});
       ExpectSame(w, "moved inside, then scaled above");
       // Scales multiply down the tree: label is now 0.5 * 3 * 4 = 6 times as wide and 0.5 * 1.5 *
       // 4 = 3 times as high, so its half-unit square measures 3 by 1.5.
       t["label"]->transform().SetLocalScale({4, 4, 1});
       t["card"]->transform().SetParent(&t["label"]->transform(), false);
     }},
    {"GraphicAddedToPlainObject",
     [](test::World&, Tree& t) { t["plain"]->AddComponent<engine::Image>(); }},
    {"DestroyedObjectAndGraphic",
     [](test::World& w, Tree& t) {
       engine::Destroy(t["button"]);
       engine::Destroy(t["popup"]->GetComponent<engine::Image>());
       w.StepFrames(1);
       w.Create("late", t["panel"])->AddComponent<engine::Image>();
       // This object was not made through the tree's Add, so it is found by name in the scene. Its
       // rect is set after the image was added.
       w.scene().Find("late")->SetRectSize({5, 5});
     }},
    // Raycasts between the changes: each one brings the list up to date with what changed
    // since the last.
    {"ChangesBetweenRaycasts",
     [](test::World& w, Tree& t) {
       t["panel"]->SetActive(false);
       ExpectSame(w, "panel hidden");
       // Card leaves a hidden parent for a visible one, so it can be hit again before the panel is
       // shown.
       t["card"]->transform().SetParent(&t["popup"]->transform());
       t["panel"]->SetActive(true);
       ExpectSame(w, "card moved, panel shown");
       t["plain"]->AddComponent<engine::Image>();
       t["button"]->transform().SetAsFirstSibling();
       t["ok"]->SetActive(false);
       t["popup"]->transform().SetAsFirstSibling();
       ExpectSame(w, "reordered");
       engine::Destroy(t["card"]);
       w.StepFrames(1);
       ExpectSame(w, "card destroyed");
       t["ok"]->SetActive(true);
       t["label"]->transform().SetParent(&t["back"]->transform());
       // Label now hangs directly under back with a rect nearly as large, so it competes with
       // panel and its children over much of the grid.
       t["label"]->SetRectSize({7, 5});
     }},
    {"ManyChangesBetweenRaycasts",
     [](test::World& w, Tree& t) {
       std::vector<GameObject*> tiles;
       for (int i = 0; i < 40; ++i) {
         // Tiles go in turn under popup and panel along a diagonal. Each is one unit wide and 0.2
         // further right, so neighbours overlap and the order among them matters.
         GameObject* tile = t.Add(w, "tile" + std::to_string(i), i % 2 ? "panel" : "popup",
                                  {-3.5f + 0.2f * static_cast<float>(i), 0.1f * i - 2}, {1, 1});
         tiles.push_back(tile);
       }
       ExpectSame(w, "tiles added");
       // Hides tiles 0, 3, 6 and so on up to 39, which is 14 of the 40 in one go.
       for (std::size_t i = 0; i < tiles.size(); i += 3) tiles[i]->SetActive(false);
       ExpectSame(w, "every third tile hidden");
       tiles[4]->SetActive(false);
       // Tile 9 is among the hidden ones. It moves from panel to a visible tile under popup and
       // must stay out of reach there.
       tiles[9]->transform().SetParent(&tiles[10]->transform());
       ExpectSame(w, "a few more");
     }},
};

INSTANTIATE_TEST_SUITE_P(Trees, RaycastTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
