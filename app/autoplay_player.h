#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

class CustomerSlot;
class DrinkSlot;
class FoodItemRequest;
class FoodSlot;
class RecycleBinSlot;
class ServeDesk;
class ServeItem;
class ToppingSlot;
class UIShop;
class UITitleScreen;
class UIDialogManager;
class UITutorial;

namespace engine {
class Button;
class Engine;
class PagedScrollView;
class Text;
class GameObject;
}  // namespace engine

namespace app {

struct StallScene;

// A player that plays the game as a person with a mouse would: it looks at the scene's
// objects and acts only through pointer gestures, one at a time, with a little thinking
// time between them. On the screens (autoplay_screens.cpp) it closes popups, steps back
// from the quit dialog, taps Play once the title lets it, the current stage on the stage
// path and Start on its confirm, Next on the result (and again past the double-coin offer)
// and on the review prompt its buttons in turn (Rate, Send feedback, E-mail us, Later); in
// a stage it plays the stall (the order bubbles once they have popped up, the dishes on the
// desks, the pot, the coins waiting): taps the coins and the empty pot, drags base food and
// toppings onto a desk's dish, and dishes and drinks to the customers who want them. It can
// also mix in wrong moves in the kitchen (a wrong dish or drink to a customer, a dish to the
// bin, a customer left waiting, a coin left untapped), or leave the kitchen alone.
class AutoplayPlayer : public engine::Component {
 public:
  // Pace: pause before each decision, and how long a drag takes from press to release.
  float _thinkSeconds = 0.15f;
  float _dragSeconds = 0.2f;
  // Pointer moves of one drag (spread over its time; each move is a hit test).
  int _dragMoves = 4;
  // Share of its kitchen decisions that are wrong on purpose (0 to 1). At 1 it never serves
  // right; a stage it then can't lose (no time limit, no penalty) it leaves through the
  // pause panel after _giveUpSeconds of play.
  float _wrongMoveChance = 0.0f;
  float _giveUpSeconds = 60.0f;
  // Walks the screens and starts every stage, but never touches the kitchen.
  bool _idle = false;
  // A dish that holds a topping no order wants goes to the bin, unless binning loses the stage.
  bool _binUnwantedDishes = true;

  // Scene objects it looks at and points at (wired by BuildAutoplayPlayer).
  std::array<engine::Ref<CustomerSlot>, 3> _slots;
  std::array<engine::Ref<FoodItemRequest>, 3> _bubbles;
  std::array<engine::Ref<engine::GameObject>, 3> _dropAreas;
  std::array<engine::Ref<engine::GameObject>, 3> _payCoins;
  std::array<engine::Ref<ToppingSlot>, 7> _toppingStations;
  std::array<engine::Ref<DrinkSlot>, 7> _drinkStations;
  engine::Ref<FoodSlot> _pot;
  engine::Ref<ServeDesk> _desks;
  engine::Ref<RecycleBinSlot> _bin;
  // The house ad's panel and its close button.
  engine::Ref<engine::GameObject> _houseAdPanel;
  engine::Ref<engine::Button> _houseAdClose;
  // The extra-time offer: the HUD's button that opens it, the popup with its ad button, and
  // the reward popup that the ad's diamonds open over it.
  struct ExtraTimeTargets {
    engine::Ref<engine::GameObject> openButton;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> adButton;
    engine::Ref<engine::GameObject> rewardPanel;
    engine::Ref<engine::GameObject> rewardOk;
  };
  ExtraTimeTargets _extraTime;
  // Once per timed stage, this long into its play, it opens the extra-time offer.
  float _extraTimeAfterSeconds = 5.0f;

  // The screens' objects it taps (wired by BuildAutoplayPlayer).
  struct ScreenTargets {
    engine::Ref<UITitleScreen> title;
    engine::Ref<engine::GameObject> titlePanel;
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::GameObject> resumeButton;  // the quit dialog's way back
    engine::Ref<engine::GameObject> languagePanel;
    engine::Ref<engine::GameObject> languageOk;
    engine::Ref<engine::GameObject> stagePath;     // the stage buttons' parent
    engine::Ref<engine::GameObject> confirmStart;  // Start on the stage confirm
    engine::Ref<engine::GameObject> resultNext;    // Next on the result (again past the offer)
    // The review prompt's buttons, taken in turn, one per visit: Rate, Send feedback,
    // E-mail us, Later.
    std::array<engine::Ref<engine::GameObject>, 4> review;
    // The way out of a stage: pause, leave on the pause panel, leave on its confirmation.
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> leaveButton;
    engine::Ref<engine::GameObject> leaveConfirm;
    engine::Ref<engine::GameObject> pauseResume;
    struct Popup {
      engine::Ref<engine::GameObject> panel;
      engine::Ref<engine::GameObject> close;
    };
    std::vector<Popup> popups;
    // The medal menu: the quest widget on the stage selection opens it.
    engine::Ref<engine::GameObject> questWidget;
    engine::Ref<engine::GameObject> medalPanel;
    engine::Ref<engine::GameObject> medalBack;
    engine::Ref<engine::GameObject> medalNext;
    // The stage selection's story button.
    engine::Ref<engine::GameObject> storyButton;
    // The story dialog and the dim a press goes to.
    engine::Ref<UIDialogManager> dialogs;
    engine::Ref<engine::GameObject> dialogDim;
  };
  ScreenTargets _screens;
  // The tutorial's hand, watched before the kitchen is played.
  engine::Ref<UITutorial> _tutorial;
  // Every this many stages the player looks at the medal menu.
  int _medalMenuEvery = 10;
  float _medalLookSeconds = 1.5f;
  float _watchHandSeconds = 2.5f;

  // The shop (autoplay_shop.cpp): the button that opens it from the stage selection (none
  // in a scene without one), the shop and its back button. Between two stages (on the
  // stage confirm or the stage selection) it goes shopping with this chance, stepping back
  // from the confirm to the stage selection first; it buys the cheapest upgrade its coins
  // pay for and leaves.
  struct ShopTargets {
    engine::Ref<engine::GameObject> confirmBackButton;  // the stage confirm's way back
    engine::Ref<engine::GameObject> openButton;
    engine::Ref<UIShop> shop;
    engine::Ref<engine::GameObject> backButton;
  };
  ShopTargets _shop;
  float _shopChance = 0.3f;

  // The savings board (autoplay_savings.cpp): with at least a thousand coins and the goal
  // not yet full, once per stage number, it opens the board from the stage selection (back
  // from a stage's confirm to get there), sets the step to MAX,
  // deposits once, closes the confirmation and goes back (an ending plays out first).
  struct SavingsTargets {
    engine::Ref<engine::GameObject> openBoard;    // on the stage selection
    engine::Ref<engine::GameObject> confirmBack;  // the stage confirm's way to it
    engine::Ref<engine::GameObject> board;
    engine::Ref<engine::GameObject> openConfirm;
    engine::Ref<engine::GameObject> back;
    engine::Ref<engine::GameObject> confirm;
    engine::Ref<engine::GameObject> multiplier;
    engine::Ref<engine::Text> multiplierLabel;
    engine::Ref<engine::GameObject> deposit;
    engine::Ref<engine::GameObject> close;
    std::array<engine::Ref<engine::GameObject>, 2> endings;
  };
  SavingsTargets _savings;

  // The episodes (autoplay_episodes.cpp): the first episode until its savings goal is full,
  // then the second; every fifth stage started, an event stage not yet played, chosen from
  // the event episode's list, and its reward claimed once. It goes there by the stage
  // selection's Episodes button (back from a stage's confirm) and the episode's card, and
  // waits while a story panel plays.
  struct EpisodeTargets {
    engine::Ref<engine::GameObject> openList;     // on the stage selection
    engine::Ref<engine::GameObject> confirmBack;  // the stage confirm's way to it
    std::array<engine::Ref<engine::GameObject>, 3> cards;
    std::array<engine::Ref<engine::GameObject>, 2> stories;
    engine::Ref<engine::GameObject> eventList;                  // the event stages' panel
    std::vector<engine::Ref<engine::GameObject>> eventButtons;  // in stage order
    engine::Ref<engine::PagedScrollView> eventPages;
    engine::Ref<engine::GameObject> eventBack;  // to the episode list
    engine::Ref<engine::GameObject> eventPrevious;
    engine::Ref<engine::GameObject> eventNext;
    engine::Ref<engine::GameObject> claim;
  };
  EpisodeTargets _episodes;
  int _eventEvery = 5;  // stages started between event stages

  void Seed(std::uint64_t seed) { _rng.seed(seed); }

  long long gesturesDone() const { return _gesturesDone; }
  int medalMenuVisits() const { return _medalVisits; }
  int dialogTaps() const { return _dialogTaps; }
  long long wrongMovesDone() const { return _wrongMovesDone; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class Step { Idle, Pressing, Moving, Releasing };
  struct Gesture {
    engine::Vector2 from{};  // screen points
    engine::Vector2 to{};
    int moves = 0;  // 0: a tap
  };

  // Picks the next gesture on the screens around play (a popup, the quit dialog, the
  // language screen, the title); false when none asks for one, with `waiting` set when one
  // is still settling and nothing else should be done meanwhile.
  bool WalkScreens(Gesture& out, bool& waiting);
  // Picks the next gesture in the kitchen; false when there is nothing worth doing now.
  bool Decide(Gesture& out);
  // The services' panels and offers (autoplay_services.cpp): a tap on the house ad's close
  // button, a thinking time after it is first seen; once per timed stage the extra-time
  // popup opened and its rewarded ad taken (the diamonds are kept, not spent on time).
  // False when there is nothing to answer now; it sets _servicesWait when a panel was
  // just seen.
  bool PlanServices(Gesture& out);
  bool PlanExtraTime(Gesture& out);
  // In the shop: one purchase it can pay for, then the back button. On the stage selection,
  // now and then, the shop's button. False when there is nothing to do there now.
  bool PlanShop(Gesture& out);
  bool PlanSavings(Gesture& out, bool& waiting);
  bool PlanEpisodes(Gesture& out, bool& waiting);
  bool PlanEventStages(Gesture& out, int wanted);
  int WantedEpisode() const;
  // A story dialog (autoplay_dialogs.cpp): read each line, tap once "Next" shows; `waiting`
  // while a line types or the dialog fades.
  bool PlanDialog(Gesture& out, bool& waiting);
  // The monthly events (autoplay_monthly_events.cpp): from the stage path, the medal menu
  // every tenth stage (a look, a page on, back) and after the first look the story, once;
  // `waiting` while looking.
  bool PlanMonthlyEvents(Gesture& out, bool& waiting);
  // A new step of the tutorial's hand is watched for a moment before the kitchen is played.
  bool WatchTutorial();
  void OnGameStart();
  bool PlanOrder(int slot, Gesture& out);
  bool PlanDish(int slot, int desk, Gesture& out);
  // Whether a popup shows (what the screen shows; the recorded popup can outlive its panel).
  bool PopupShown() const;
  // A wrong move on purpose: false when none can be made now (then nothing is done).
  bool WrongMove(Gesture& out);
  // Leaving a stage through the pause panel when it is given up.
  bool PlanLeave(Gesture& out, bool& waiting);
  // Whether the bubble of a slot shows an order this player has read.
  bool OrderKnown(int slot);
  bool DishFits(const ServeItem& dish, const FoodItemRequest& order) const;
  bool DishComplete(const ServeItem& dish, const FoodItemRequest& order) const;

  void Tap(engine::GameObject* target, Gesture& out) const;
  void Drag(engine::Vector2 fromWorld, engine::Vector2 toWorld, Gesture& out) const;
  void Play(float dt);
  // Picks the next gesture, once the player is idle and done waiting: out of line, as most
  // frames only wait or play one.
  [[gnu::noinline]] void Think();

  std::mt19937_64 _rng{1};
  Gesture _gesture{};
  Step _step = Step::Idle;
  int _moveIndex = 0;
  float _moveTime = 0.0f;
  float _wait = 0.0f;
  long long _gesturesDone = 0;
  long long _wrongMovesDone = 0;
  bool _houseAdSeen = false;        // the house ad has been up since the last look
  bool _servicesWait = false;       // a services panel was just seen: think first
  bool _extraTimeAsked = false;     // opened in this stage
  bool _extraTimeAdTapped = false;  // its ad taken since it was opened
  float _stageStartedAt = 0.0f;     // game time
  bool _leaving = false;            // this stage is given up: out through the pause panel
  bool _shopWanted = false;         // this stay between stages goes to the shop
  bool _shopping = false;           // this visit to the shop is its own choice
  bool _shopBought = false;         // the purchase of this visit is made
  bool _shopLooked = false;         // this stay between stages has been thought over
  int _reviewVisits = 0;            // review prompts answered in this run
  bool _savingsDeposited = false;   // this visit of the savings board has deposited
  int _savingsVisitedAt = -1;       // the stage number of the last visit (one per stage)
  int _stagesStarted = 0;           // in this run
  int _eventStageAt = 0;            // stages started when the last event stage started
  bool _claimTapped = false;        // the event reward's claim, once
  int _medalVisits = 0;
  int _nextMedalVisit = 0;  // the stage count of the next visit (set at the first stage)
  bool _medalSeen = false;  // in the medal menu since the last look
  float _medalLook = 0.0f;  // time left looking at it
  bool _medalPaged = false;
  bool _storyTold = false;
  int _dialogTaps = 0;
  const char* _handStepSeen = nullptr;
  // The customer whose order each slot's bubble was last seen showing.
  std::array<std::string, 3> _orderSeenFor;
};

// Adds the player to a built scene, pointed at its objects.
engine::Ref<AutoplayPlayer> BuildAutoplayPlayer(engine::Engine& engine, StallScene& scene,
                                                std::uint64_t seed);

}  // namespace app
