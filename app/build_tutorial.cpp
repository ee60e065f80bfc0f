/*
 * Builds the tutorial in two places: an overlay under the stage view, with the blocker and the
 * animated hand, and a separate root object with the UITutorial that is bound to them. The
 * stations, desks, bin, drop area and coin are read from StallScene while building, so the
 * builders that fill those must run first. A target that is null at that moment is not bound later
 * here.
 */
#include "app/build_tutorial.h"

#include <string>

#include "app/event_printer.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "app/tutorial_looks.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "screens/tutorial_hand.h"
#include "screens/ui_tutorial.h"
#include "stage/food_slot.h"
#include "stage/recycle_bin_slot.h"
#include "stage/serve_desk.h"
#include "stage/topping_slot.h"

namespace app {

namespace {

using engine::Vector2;
using engine::Vector3;

// Looks on the component's own object, not its children; a null station gives a null image.
engine::Image* ImageOf(engine::Component* c) {
  return c != nullptr ? c->gameObject().GetComponent<engine::Image>() : nullptr;
}

// The picture a station shows (its "Picture" child), which the hand carries from it.
std::string PictureOf(engine::Component* station) {
  if (station == nullptr) return {};
  engine::Transform& t = station->transform();
  // Only direct children are searched. A "Picture" without an Image is passed over, and if none
  // has one the result is an empty name.
  for (int i = 0; i < t.childCount(); ++i) {
    engine::GameObject& child = t.GetChild(i)->gameObject();
    if (child.name() != "Picture") continue;
    if (auto* image = child.GetComponent<engine::Image>()) return image->sprite;
  }
  return {};
}

// Gives null for a missing desk list, an index past its end or an empty entry, so callers test the
// result before using it.
engine::Transform* DeskAt(const StallScene& scene, std::size_t desk) {
  const ServeDesk* desks = scene.serveDesk.Get();
  if (desks == nullptr || desk >= desks->_serveDesks.size()) return nullptr;
  return desks->_serveDesks[desk].Get();
}

}  // namespace

void BuildTutorial(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  // The hand and the blocker, over every area of the stage view.
  engine::GameObject* overlay = Node(s, "TutorialOverlay", scene.inGame.Get());
  overlay->AddComponent<DrawOnTop>();
  // 12.8 by 7.2 around the origin covers the whole view.
  engine::GameObject* blocker =
      &Picture(s, "Blocker", overlay, "tutorial/blocker", Vector3{}, Vector2{12.8f, 7.2f}, true)
           ->gameObject();
  engine::GameObject* handGo = Node(s, "TutorialHand", overlay);
  auto* hand = handGo->AddComponent<TutorialHand>();
  engine::GameObject* ring =
      &Picture(s, "Ring", handGo, "tutorial/ring", Vector3{}, Vector2{0.6f, 0.6f})->gameObject();
  hand->_dragObjectImage = Picture(s, "Carried", handGo, "tutorial/spoon",
                                   Vector3{0.0f, 0.05f, 0.0f}, Vector2{0.6f, 0.6f});
  engine::GameObject* fingers = Node(s, "Hand", handGo);
  // The offset puts the picture's top edge (-0.42 + 0.425) almost level with its node, so moving
  // or turning the node acts around the point where the ring is centred.
  Picture(s, "Picture", fingers, "tutorial/hand", Vector3{0.22f, -0.42f, 0.0f},
          Vector2{0.85f, 0.85f});
  auto* anim = handGo->AddComponent<engine::Animator>();
  anim->AddState("Idle", 1.0f, true);
  anim->AddState("Drag", 1.0f, true);
  anim->AddState("EndDrag", 1.0f, true);
  anim->AddState("Tap", 1.0f, true);
  anim->AddTransition("", "Drag", "SetDrag");
  anim->AddTransition("", "EndDrag", "SetEndDrag");
  anim->AddTransition("", "Tap", "SetTap");
  // HandLook and UITutorial share this one animator, so its state and parameter names are a
  // contract with both.
  auto* look = handGo->AddComponent<HandLook>();
  look->_anim = anim;
  look->_hand = fingers;
  look->_ring = ring;

  // Outside the view: it hears every stage start, also while the view is hidden.
  engine::GameObject* go = Node(s, "Tutorial", nullptr);
  auto* tutorial = go->AddComponent<UITutorial>();
  tutorial->_tutorialHand = hand;
  tutorial->_anim = anim;
  tutorial->_tutorialBlocker = blocker;
  // Needs the guard because the desk is dereferenced to reach its object; _mangkok below takes the
  // pointer as it is, null included.
  if (engine::Transform* pack = DeskAt(scene, 0)) tutorial->_styrofoam = &pack->gameObject();
  tutorial->_mangkok = DeskAt(scene, 1);
  tutorial->_foodContainer = ImageOf(scene.pot.Get());
  // The station order matters: indices 0, 1 and 2 here must match those in the PictureOf calls
  // below, or the hand would carry another topping's picture.
  tutorial->_kuahKaldu = ImageOf(scene.toppingStations[0].Get());
  tutorial->_kecap = ImageOf(scene.toppingStations[1].Get());
  tutorial->_ayam = ImageOf(scene.toppingStations[2].Get());
  tutorial->_trashBin = ImageOf(scene.recycleBin.Get());
  if (engine::GameObject* drop = scene.dropAreas[0].Get()) tutorial->_customer = &drop->transform();
  if (engine::GameObject* coin = scene.payCoins[0].Get()) tutorial->_coinTap = &coin->transform();
  tutorial->_sendokPulzen = "tutorial/spoon";
  // Reads the sprite name the station has now, so its picture must already be set.
  tutorial->_kuahKalduImage = PictureOf(scene.toppingStations[0].Get());
  tutorial->_BotolKecapImage = PictureOf(scene.toppingStations[1].Get());
  tutorial->_AyamSuwirImage = PictureOf(scene.toppingStations[2].Get());
  tutorial->_foodImage = "tutorial/dish";

  if (EventPrinter* printer = scene.eventPrinter.Get()) {
    AddTutorialEventLines(printer->gameObject(), *tutorial);
  }
  scene.tutorial = tutorial;
  scene.tutorialHand = hand;
}

}  // namespace app
