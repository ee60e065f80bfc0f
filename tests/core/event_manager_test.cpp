/*
 * Subscribes small recording objects to the static event lists of EventManager, raises the events
 * through its raiser functions and compares what the recorders wrote with the expected sequence.
 * An entry is an object paired with a handler, sometimes with a pointer to an id that keyed raises
 * filter on. Lists outlive the tests while the subscribed objects are locals or fixture members,
 * so an entry must be removed before its object dies. The tests cover call order, duplicates,
 * changes made during a raise, keyed delivery, the wiring of the raisers, components that
 * subscribe while enabled, and concurrent changes.
 */
#include "core/event_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace {

// Records every call it hears, in order, into a shared log.
struct Listener {
  std::string name;
  // Borrowed pointer: the vector has to outlive any raise that can still reach this listener.
  std::vector<std::string>* log;
  void OnGameStart() { log->push_back(name); }
  // The id follows the name without a separator, so a hearing 3 writes "a3". One string then shows
  // both who was called and with which argument.
  void OnStageButton(int id) { log->push_back(name + std::to_string(id)); }
};

// Hub lists are static and live for the whole run: each test subscribes and leaves nothing.
class HubTest : public ::testing::Test {
 protected:
  // All three listeners write into this one log, so its order is the order of calls across
  // listeners. A fresh fixture is built for each test, which empties this log but not the event
  // lists.
  std::vector<std::string> calls;
  Listener a{"a", &calls}, b{"b", &calls}, c{"c", &calls};
};

TEST_F(HubTest, RaiseWithNoSubscriberDoesNothing) {
  // Capturing starts before the raise because raising an empty list must also be silent: a logged
  // complaint about having no subscriber would fail the test.
  engine::LogCapture log;
  EXPECT_EQ(EventManager::onGameStartEvent.count(), 0u);
  EventManager::GameStartMethod();
  EXPECT_TRUE(log.lines().empty());
}

// A handler that changes the list while a raise runs.
struct Changer {
  enum class Mode { AddC, RemoveB };
  Mode mode;
  Listener* b;
  Listener* c;
  std::vector<std::string>* log;
  void OnGameStart() {
    log->push_back("changer");
    // Add puts c at the end of the list, behind b, which is why the expected second raise ends
    // with "b", "c".
    if (mode == Mode::AddC) EventManager::onGameStartEvent.Add<&Listener::OnGameStart>(c);
    if (mode == Mode::RemoveB) EventManager::onGameStartEvent.Remove<&Listener::OnGameStart>(b);
  }
};

// With a few listeners a raise copies the list at once; with many it reads it a batch at a
// time while the changer runs, so b (removed) and c (added) sit in a later batch.
TEST_F(HubTest, ChangesDuringARaiseAffectOnlyLaterRaises) {
  // first is the log of the raise in which the change happens, second that of the raise after it.
  // For AddC, c is already in the list when the first raise ends, yet first must not contain it;
  // for RemoveB, b has already left, yet first must still contain it.
  struct Case {
    Changer::Mode mode;
    int between;  // listeners between the changer and b
    std::vector<std::string> first, second;
  } cases[] = {
      {Changer::Mode::AddC, 0, {"a", "changer", "b"}, {"a", "changer", "b", "c"}},
      {Changer::Mode::RemoveB, 0, {"a", "changer", "b"}, {"a", "changer"}},
      {Changer::Mode::AddC, 40, {"a", "changer", "b"}, {"a", "changer", "b", "c"}},
      {Changer::Mode::RemoveB, 40, {"a", "changer", "b"}, {"a", "changer"}},
  };
  for (const Case& k : cases) {
    calls.clear();
    // The padding listeners write elsewhere, so the expected sequences are the same with 0 and
    // with 40 of them.
    std::vector<std::string> padCalls;
    // Sized once and never grown, because the event refers to the elements by address and a
    // reallocation would leave its entries pointing at freed memory.
    std::vector<Listener> pads(static_cast<std::size_t>(k.between), Listener{"p", &padCalls});
    Changer changer{k.mode, &b, &c, &calls};
    auto& ev = EventManager::onGameStartEvent;
    ev.Add<&Listener::OnGameStart>(&a);
    ev.Add<&Changer::OnGameStart>(&changer);
    // The order of adding sets the distance. With 40 pads, a is entry 0, the changer 1, the pads 2
    // to 41 and b 42, so b is well behind the changer when the list changes.
    for (Listener& p : pads) ev.Add<&Listener::OnGameStart>(&p);
    ev.Add<&Listener::OnGameStart>(&b);

    EventManager::GameStartMethod();
    EXPECT_EQ(calls, k.first) << k.between << " between";
    // 40 calls for 40 pads: changing the list in mid-raise must neither skip nor repeat the
    // entries around the change.
    EXPECT_EQ(padCalls.size(), pads.size());
    // The changer runs again in the second raise: stop it changing the list twice.
    changer.mode = static_cast<Changer::Mode>(-1);
    calls.clear();
    EventManager::GameStartMethod();
    EXPECT_EQ(calls, k.second) << k.between << " between";

    // The changer and the pads live only for this iteration, so their entries have to leave before
    // it ends or the next case would call dead objects.
    ev.Remove<&Listener::OnGameStart>(&a);
    ev.Remove<&Changer::OnGameStart>(&changer);
    for (Listener& p : pads) ev.Remove<&Listener::OnGameStart>(&p);
    // After AddC both b and c are in the list, after RemoveB neither is. Remove ignores an absent
    // entry, so the same clean-up serves both.
    ev.Remove<&Listener::OnGameStart>(&b);
    ev.Remove<&Listener::OnGameStart>(&c);
    EXPECT_EQ(ev.count(), 0u);
  }
}

// The list is not a set: every Add makes an entry of its own, so a subscriber that adds itself
// twice must also remove itself twice.
TEST_F(HubTest, SameHandlerTwiceRunsTwiceAndOneRemoveTakesOne) {
  auto& ev = EventManager::onGameStartEvent;
  ev.Add<&Listener::OnGameStart>(&a);
  ev.Add<&Listener::OnGameStart>(&a);
  EventManager::GameStartMethod();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));

  calls.clear();
  ev.Remove<&Listener::OnGameStart>(&a);
  EventManager::GameStartMethod();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

  ev.Remove<&Listener::OnGameStart>(&a);
  EXPECT_EQ(ev.count(), 0u);
}

TEST_F(HubTest, RemoveTakesTheLastEqualEntryAndIgnoresStrangers) {
  auto& ev = EventManager::onGameStartEvent;
  ev.Add<&Listener::OnGameStart>(&a);
  ev.Add<&Listener::OnGameStart>(&b);
  ev.Add<&Listener::OnGameStart>(&a);
  ev.Add<&Listener::OnGameStart>(&c);

  // The list is a, b, a, c here. Taking the last a leaves a, b, c; taking the first would leave b,
  // a, c and change the order in which the others are called.
  ev.Remove<&Listener::OnGameStart>(&a);
  // Another object with the same handler, and an object never added: no change.
  Listener stranger{"x", &calls};
  // The stranger has the same type and handler as the entries but another address, so nothing
  // matches. It needs no clean-up, since it never entered the list.
  ev.Remove<&Listener::OnGameStart>(&stranger);
  EventManager::GameStartMethod();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));

  ev.Remove<&Listener::OnGameStart>(&a);
  ev.Remove<&Listener::OnGameStart>(&b);
  ev.Remove<&Listener::OnGameStart>(&c);
  EXPECT_EQ(ev.count(), 0u);
}

TEST_F(HubTest, SameObjectDifferentHandlersAreDifferentEntries) {
  struct Two {
    std::vector<std::string>* log;
    void First() { log->push_back("first"); }
    void Second() { log->push_back("second"); }
  } two{&calls};
  auto& ev = EventManager::onGameStartEvent;
  ev.Add<&Two::First>(&two);
  ev.Add<&Two::Second>(&two);
  // Both entries share one object, so the handler has to be part of the comparison. If only the
  // address counted, removing the last match would take Second and the log would read "first".
  ev.Remove<&Two::First>(&two);
  EventManager::GameStartMethod();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  ev.Remove<&Two::Second>(&two);
}

TEST_F(HubTest, TheTwoStageButtonEventsKeepSeparateLists) {
  // Both events accept the same handler type, so a mix-up between them would compile. With a on
  // one and b on the other, it shows as a wrong name in the log.
  EventManager::onUpdateStageButtonEvent.Add<&Listener::OnStageButton>(&a);
  EventManager::onUpdateStageEventButtonEvent.Add<&Listener::OnStageButton>(&b);

  EventManager::UpdateStageButtonMethod(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a3"}));
  calls.clear();
  EventManager::UpdateStageEventButtonMethod(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"b7"}));

  EventManager::onUpdateStageButtonEvent.Remove<&Listener::OnStageButton>(&a);
  EventManager::onUpdateStageEventButtonEvent.Remove<&Listener::OnStageButton>(&b);
}

// A listener added for its own id hears a keyed raise only when the id it holds at the raise
// matches; one added for every id hears them all; a plain raise reaches both. Short lists are
// copied at once, long ones (more than a batch) read a batch at a time: both filter alike.
struct Waiter {
  std::string name;
  // AddFor is given the address of this field, so the waiter must stay where it is for as long as
  // its entry is in the list.
  int slot;
  std::vector<std::string>* log;
  // The value is cut to a whole number and the last argument is left out, so id 1 with 5.0f
  // reaches one as "one1:5".
  void OnWaiting(int id, float value, float) {
    log->push_back(name + std::to_string(id) + ":" + std::to_string(static_cast<int>(value)));
  }
};

TEST_F(HubTest, AKeyedRaiseReachesTheListenersOfItsKeyAndTheUnkeyed) {
  auto& ev = EventManager::onUpdateCustomerWaitingUIEvent;
  for (int padding : {0, 40}) {
    calls.clear();
    std::vector<std::string> padCalls;
    // The pads wait for 9, an id that no raise here uses, so the keyed raises must pass over all
    // of them.
    std::vector<Waiter> pads(static_cast<std::size_t>(padding), Waiter{"p", 9, &padCalls});
    // The -1 in any is never shown to the event. What makes it hear every id is being added with
    // Add instead of AddFor.
    Waiter zero{"zero", 0, &calls}, one{"one", 1, &calls}, any{"any", -1, &calls};
    for (Waiter& p : pads) ev.AddFor<&Waiter::OnWaiting>(&p, &p.slot);
    ev.AddFor<&Waiter::OnWaiting>(&zero, &zero.slot);
    ev.Add<&Waiter::OnWaiting>(&any);
    ev.AddFor<&Waiter::OnWaiting>(&one, &one.slot);

    EventManager::UpdateCustomerWaitingUIMethod(1, 5.0f, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"any1:5", "one1:5"})) << padding;
    // The id is read at each raise: a listener given its slot after it was added hears it.
    calls.clear();
    zero.slot = 2;
    EventManager::UpdateCustomerWaitingUIMethod(2, 3.0f, 10.0f);
    // zero now holds 2, so nobody waits for 0 and only any answers. A key copied when the listener
    // was added would still let zero hear this raise.
    EventManager::UpdateCustomerWaitingUIMethod(0, 4.0f, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"zero2:3", "any2:3", "any0:4"})) << padding;
    calls.clear();
    // Raise on the event itself does no filtering by id: 7 matches no slot, yet all three
    // listeners and the pads are called, in the order they were added.
    ev.Raise(7, 1.0f, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"zero7:1", "any7:1", "one7:1"})) << padding;
    // One call per pad, all from the plain raise; a larger number would mean that a keyed raise
    // had leaked through to them.
    EXPECT_EQ(padCalls.size(), pads.size()) << padding;

    // Remove takes no key, so entries made with AddFor and with Add leave in the same way.
    ev.Remove<&Waiter::OnWaiting>(&one);
    calls.clear();
    EventManager::UpdateCustomerWaitingUIMethod(1, 6.0f, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"any1:6"})) << padding;
    ev.Remove<&Waiter::OnWaiting>(&zero);
    ev.Remove<&Waiter::OnWaiting>(&any);
    for (Waiter& p : pads) ev.Remove<&Waiter::OnWaiting>(&p);
    EXPECT_EQ(ev.count(), 0u);
  }
}

// Every raiser reaches its own event's handlers with its arguments, including the events the
// game never raises.
struct Recorder {
  // Stays empty until a handler runs, so a raiser that reaches the wrong event, or none, cannot
  // match any expected text.
  std::string got;
  void None() { got = "()"; }
  // Enum arguments are written as numbers, so the expected texts also pin the enumerator values:
  // STORY_MENU has to be 15 to give "scene15". Renumbering an enum breaks its row.
  void Scene(GAME_SCENE s) { got = "scene" + std::to_string(static_cast<int>(s)); }
  void Popup(POPUP_DIALOG p) { got = "popup" + std::to_string(static_cast<int>(p)); }
  void Int(int v) { got = std::to_string(v); }
  void IntInt(int a, int b) { got = std::to_string(a) + "," + std::to_string(b); }
  void IntBool(int a, bool b) { got = std::to_string(a) + (b ? ",true" : ",false"); }
  void IntState(int a, CUSTOMER_STATE s) {
    got = std::to_string(a) + ",state" + std::to_string(static_cast<int>(s));
  }
  void IntAnim(int a, CUSTOMER_ANIMATION s) {
    got = std::to_string(a) + ",anim" + std::to_string(static_cast<int>(s));
  }
  void Reward(REWARDEDADS_TYPE r) { got = "reward" + std::to_string(static_cast<int>(r)); }
  void Action(ACTION_TYPE t) { got = "action" + std::to_string(static_cast<int>(t)); }
  // std::to_string writes six decimals, 12.5 as "12.500000", so the expected texts for
  // floating-point arguments are built with the same function.
  void Double(double v) { got = std::to_string(v); }
  void DoubleDouble(double a, double b) { got = std::to_string(a) + "," + std::to_string(b); }
  void Float(float v) { got = std::to_string(v); }
  void IntFloatFloat(int a, float b, float c) {
    got = std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
  }
};

// Subscribes one handler, fires the raiser and unsubscribes before the local recorder dies. The
// handler is a template argument, so its signature is checked against the event at compile time.
// The count check also requires that the list was empty beforehand.
template <auto Method, class Ev, class Raise>
std::string Roundtrip(Ev& ev, Raise raise) {
  Recorder r;
  ev.template Add<Method>(&r);
  raise();
  ev.template Remove<Method>(&r);
  EXPECT_EQ(ev.count(), 0u);
  return r.got;
}

TEST(HubRaisers, EachRaiserCallsItsOwnEventWithItsArguments) {
  using E = EventManager;
  using R = Recorder;
  // Every got is computed while the array is being initialised, one event after another, and the
  // comparison comes afterwards. One wrong row therefore does not hide the results of the rest.
  struct Row {
    const char* event;
    std::string got;
    std::string want;
  } rows[] = {
      {"GameStart", Roundtrip<&R::None>(E::onGameStartEvent, [] { E::GameStartMethod(); }), "()"},
      {"GameEnd", Roundtrip<&R::None>(E::onGameEndEvent, [] { E::GameEndMethod(); }), "()"},
      {"ChangeGameScene",
       Roundtrip<&R::Scene>(E::onChangeGameSceneEvent,
                            [] { E::ChangeGameSceneMethod(GAME_SCENE::STORY_MENU); }),
       "scene15"},
      {"ChangePopUpDialog",
       Roundtrip<&R::Popup>(E::onChangePopUpDialogEvent,
                            [] { E::ChangePopUpDialogMethod(POPUP_DIALOG::ADDTIME); }),
       "popup5"},
      {"ItemShopUpgrade",
       Roundtrip<&R::IntInt>(E::onItemShopUpgradeEvent, [] { E::ItemShopUpgradeMethod(4, 9); }),
       "4,9"},
      {"YouAppiRewardedAdsFinish",
       Roundtrip<&R::Reward>(
           E::onYouAppiRewardedAdsFinishEvent,
           [] { E::YouAppiRewardedAdsFinishMethod(REWARDEDADS_TYPE::DOUBLE_COIN); }),
       "reward1"},
      {"YouAppiRewardedAdsReady",
       Roundtrip<&R::None>(E::onYouAppiRewardedAdsReadyEvent,
                           [] { E::YouAppiRewardedAdsReadyMethod(); }),
       "()"},
      {"CustomerRequest",
       Roundtrip<&R::Int>(E::onCustomerRequestEvent, [] { E::CustomerRequestMethod(2); }), "2"},
      {"CustomerForget",
       Roundtrip<&R::IntBool>(E::onCustomerForgetEvent, [] { E::CustomerForgetMethod(1, true); }),
       "1,true"},
      {"CustomerPay", Roundtrip<&R::Int>(E::onCustomerPayEvent, [] { E::CustomerPayMethod(1); }),
       "1"},
      {"CustomerEndRequest",
       Roundtrip<&R::IntState>(E::onCustomerEndRequestEvent,
                               [] { E::CustomerEndRequestMethod(0, CUSTOMER_STATE::ANGRY); }),
       "0,state4"},
      {"CustomerServedCorrect",
       Roundtrip<&R::Int>(E::onCustomerServedCorrectEvent,
                          [] { E::CustomerServedCorrectMethod(2); }),
       "2"},
      {"CustomerCoinCollect",
       Roundtrip<&R::Int>(E::onCustomerCoinCollectEvent, [] { E::CustomerCoinCollectMethod(1); }),
       "1"},
      {"PlayCustomerAnimation",
       Roundtrip<&R::IntAnim>(
           E::onPlayCustomerAnimationEvent,
           [] { E::PlayCustomerAnimationMethod(2, CUSTOMER_ANIMATION::ANGRY_ONCE); }),
       "2,anim3"},
      {"CustomerServedFalse",
       Roundtrip<&R::Int>(E::onCustomerServedFalseEvent, [] { E::CustomerServedFalseMethod(0); }),
       "0"},
      {"ServeItemDesk",
       Roundtrip<&R::Int>(E::onServeItemDeskEvent, [] { E::ServeItemDeskMethod(3); }), "3"},
      {"UpdateUICoin",
       Roundtrip<&R::Double>(E::onUpdateUICoinEvent, [] { E::UpdateUICoinMethod(12.5); }),
       std::to_string(12.5)},
      {"UpdateTotalUICoin",
       Roundtrip<&R::None>(E::onUpdateTotalUICoinEvent, [] { E::UpdateTotalUICoinMethod(); }),
       "()"},
      {"UpdateTotalUIDiamond",
       Roundtrip<&R::None>(E::onUpdateTotalUIDiamondEvent, [] { E::UpdateTotalUIDiamondMethod(); }),
       "()"},
      {"UpdateUITime",
       Roundtrip<&R::Float>(E::onUpdateUITimeEvent, [] { E::UpdateUITimeMethod(61.5f); }),
       std::to_string(61.5f)},
      {"UpdateUIGoal",
       Roundtrip<&R::DoubleDouble>(E::onUpdateUIGoalEvent, [] { E::UpdateUIGoalMethod(3, 10); }),
       std::to_string(3.0) + "," + std::to_string(10.0)},
      {"UpdateCustomerWaitingUI",
       Roundtrip<&R::IntFloatFloat>(E::onUpdateCustomerWaitingUIEvent,
                                    [] { E::UpdateCustomerWaitingUIMethod(1, 2.5f, 8.0f); }),
       "1," + std::to_string(2.5f) + "," + std::to_string(8.0f)},
      {"AddCoin", Roundtrip<&R::Float>(E::onAddCoinEvent, [] { E::AddCoinMethod(7.0f); }),
       std::to_string(7.0f)},
      {"PlayStage", Roundtrip<&R::Int>(E::onPlayStageEvent, [] { E::PlayStageMethod(12); }), "12"},
      {"ActivateStarGoal",
       Roundtrip<&R::Int>(E::onActivateStarGoalEvent, [] { E::ActivateStarGoalMethod(2); }), "2"},
      {"UpdateStageButton",
       Roundtrip<&R::Int>(E::onUpdateStageButtonEvent, [] { E::UpdateStageButtonMethod(5); }), "5"},
      {"UpdateStageEventButton",
       Roundtrip<&R::Int>(E::onUpdateStageEventButtonEvent,
                          [] { E::UpdateStageEventButtonMethod(6); }),
       "6"},
      {"UpdateAction",
       Roundtrip<&R::Action>(E::onUpdateActionEvent,
                             [] { E::UpdateActionMethod(ACTION_TYPE::COIN_COLLECT); }),
       "action6"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.got, row.want) << row.event;
}

// Components subscribe while enabled; one disabled by an earlier handler of the same raise is
// still called in that raise, and not in the next.
class Subscriber : public engine::Component {
 public:
  // Set only after AddComponent, and OnGameStart uses it unchecked, so it has to be filled in
  // before the first raise.
  std::vector<std::string>* log = nullptr;
  Subscriber* disableOnStart = nullptr;
  void OnGameStart() {
    log->push_back(gameObject().name());
    // Deactivating the object runs its OnDisable at once, so the other subscriber leaves the list
    // while this raise is still going through it.
    if (disableOnStart) disableOnStart->gameObject().SetActive(false);
  }

 protected:
  void OnEnable() override { EventManager::onGameStartEvent.Add<&Subscriber::OnGameStart>(this); }
  void OnDisable() override {
    EventManager::onGameStartEvent.Remove<&Subscriber::OnGameStart>(this);
  }
};

TEST(HubComponents, DisabledDuringARaiseIsStillCalledInIt) {
  // Declared before the engine and so destroyed after it: the components never hold a pointer to a
  // dead log.
  std::vector<std::string> calls;
  engine::Engine engine;
  // Creation order is subscription order. first has to come before second, otherwise second would
  // already have been called when it is disabled and the test would show nothing.
  auto* first = engine.scene().CreateObject("first")->AddComponent<Subscriber>();
  auto* second = engine.scene().CreateObject("second")->AddComponent<Subscriber>();
  first->log = second->log = &calls;
  first->disableOnStart = second;

  EventManager::GameStartMethod();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  EventManager::GameStartMethod();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

  first->gameObject().SetActive(false);
  EXPECT_EQ(EventManager::onGameStartEvent.count(), 0u);
}

TEST(HubThreads, ConcurrentAddsAndRemovesLoseNothing) {
  struct Counter {
    // Shared by all counters, so the total says how many entries a raise really called.
    std::atomic<int>* hits;
    void Hit() { ++*hits; }
  };
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::atomic<int> hits{0};
  // All 800 counters exist before any thread starts, so their addresses stay fixed. Thread t uses
  // only elements t * 200 to t * 200 + 199, which leaves the event's list as the one thing the
  // threads compete for.
  std::vector<Counter> counters(kThreads * kPerThread, Counter{&hits});
  auto& ev = EventManager::onGameEndEvent;

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it while the thread may still be starting. The rest can
    // be captured by reference, as the threads are joined before those locals go away.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) ev.Add<&Counter::Hit>(&counters[t * kPerThread + i]);
      // Half of them leave again while the others still add.
      for (int i = 0; i < kPerThread; i += 2) {
        ev.Remove<&Counter::Hit>(&counters[t * kPerThread + i]);
      }
    });
  }
  for (auto& th : threads) th.join();

  // Each thread removes its even positions, 100 of 200, so 400 of 800 entries remain. A lost Add
  // would lower the count and a lost Remove would raise it.
  EXPECT_EQ(ev.count(), static_cast<std::size_t>(kThreads * kPerThread / 2));
  EventManager::GameEndMethod();
  EXPECT_EQ(hits.load(), kThreads * kPerThread / 2);
  // Goes over all 800 counters, including the 400 that have already left, for which Remove does
  // nothing.
  for (auto& counter : counters) ev.Remove<&Counter::Hit>(&counter);
  EXPECT_EQ(ev.count(), 0u);
}

}  // namespace
