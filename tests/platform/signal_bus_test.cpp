/*
 * Subscribes member functions to a SignalBus, broadcasts small structs and checks who received
 * what, and in which order. The signal's type picks the handlers, and the listeners record each
 * delivery in a vector that the tests compare. The cases cover duplicate subscriptions, removal by
 * handler or by object, and changes made while a broadcast is running.
 */
#include "platform/signal_bus.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

struct PointSignal {
  int point;
};
struct OtherSignal {
  int value;
};

// Each handler leaves its own mark: point 5 is recorded as 5 by OnPoint and as 105 by
// OnPointHandled, and value 7 as -7 by OnOther.
struct Listener {
  std::vector<int> got;
  void OnPoint(PointSignal s) { got.push_back(s.point); }
  bool OnPointHandled(const PointSignal& s) {
    got.push_back(100 + s.point);
    return true;
  }
  void OnOther(const OtherSignal& s) { got.push_back(-s.value); }
};

TEST(SignalBus, AddTwiceRemoveOnce) {
  SignalBus bus;
  Listener l;
  bus.Subscribe<&Listener::OnPoint>(&l);
  bus.Subscribe<&Listener::OnPoint>(&l);  // a second OnEnable must not double the delivery
  EXPECT_EQ(bus.SubscriberCount<PointSignal>(), 1u);
  bus.Broadcast(PointSignal{1});
  EXPECT_EQ(l.got, std::vector<int>{1});
  bus.Unsubscribe<&Listener::OnPoint>(&l);
  bus.Broadcast(PointSignal{2});
  EXPECT_EQ(l.got, std::vector<int>{1});
  EXPECT_EQ(bus.SubscriberCount<PointSignal>(), 0u);
}

TEST(SignalBus, HandlersAreKeyedByObjectAndMember) {
  SignalBus bus;
  Listener a, b;
  bus.Subscribe<&Listener::OnPoint>(&a);
  bus.Subscribe<&Listener::OnPointHandled>(&a);
  bus.Subscribe<&Listener::OnPoint>(&b);
  bus.Subscribe<&Listener::OnOther>(&b);
  // True because OnPointHandled returned true. That does not stop the delivery: b, subscribed
  // later, still gets its 5.
  EXPECT_TRUE(bus.Broadcast(PointSignal{5}));
  EXPECT_EQ(a.got, (std::vector<int>{5, 105}));
  EXPECT_EQ(b.got, std::vector<int>{5});

  bus.Unsubscribe<&Listener::OnPointHandled>(&a);  // a's other handler stays
  bus.Unsubscribe<&Listener::OnPoint>(&b);         // b's other signal stays
  // Only handlers returning void are left for this signal, so nothing reports it as handled.
  EXPECT_FALSE(bus.Broadcast(PointSignal{6}));
  bus.Broadcast(OtherSignal{7});
  EXPECT_EQ(a.got, (std::vector<int>{5, 105, 6}));
  EXPECT_EQ(b.got, (std::vector<int>{5, -7}));
}

TEST(SignalBus, ChangesDuringABroadcast) {
  SignalBus bus;
  struct Remover {
    SignalBus* bus;
    Listener* victim;
    Listener* late;
    int calls = 0;
    void OnPoint(PointSignal) {
      ++calls;
      bus->Unsubscribe<&Listener::OnPoint>(victim);
      bus->Subscribe<&Listener::OnPoint>(late);
    }
  };
  Listener victim, late;
  Remover remover{&bus, &victim, &late};
  // The order matters: the remover must come before the victim to take it out ahead of its turn.
  bus.Subscribe<&Remover::OnPoint>(&remover);
  bus.Subscribe<&Listener::OnPoint>(&victim);
  bus.Broadcast(PointSignal{1});
  EXPECT_TRUE(victim.got.empty());  // removed before its turn: not called (it may be gone)
  EXPECT_TRUE(late.got.empty());    // added during the broadcast: waits for the next one
  // The remover subscribes late again here, but the duplicate is ignored, so late gets 2 once.
  bus.Broadcast(PointSignal{2});
  EXPECT_EQ(late.got, std::vector<int>{2});
  EXPECT_EQ(remover.calls, 2);
}

TEST(SignalBus, UnsubscribeAllForgetsAnObject) {
  SignalBus bus;
  Listener l;
  bus.Subscribe<&Listener::OnPoint>(&l);
  bus.Subscribe<&Listener::OnOther>(&l);
  // One call drops the object's handlers for both signal types.
  bus.UnsubscribeAll(&l);
  bus.Broadcast(PointSignal{1});
  bus.Broadcast(OtherSignal{1});
  EXPECT_TRUE(l.got.empty());
}

}  // namespace
}  // namespace platform
