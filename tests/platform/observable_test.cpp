/*
 * Checks that a value holder hands its current value to a new subscriber, and after that tells
 * subscribers only of real changes. Handlers run inside the call that sets the value, so they may
 * change it or leave while being told.
 */
#include "platform/observable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Observable, NewSubscriberGetsTheCurrentValueAndOnlyRealChangesFollow) {
  Observable<std::string> language;
  std::vector<std::string> seen;
  auto id = language.Subscribe([&](const std::string& v) { seen.push_back(v); });
  EXPECT_TRUE(seen.empty());  // no value yet: nothing handed over
  language.SetValue("Indonesia");
  language.SetValue("Indonesia");
  language.SetValue("English");
  EXPECT_EQ(seen, (std::vector<std::string>{"Indonesia", "English"}));

  std::vector<std::string> late;
  language.Subscribe([&](const std::string& v) { late.push_back(v); });
  EXPECT_EQ(late, std::vector<std::string>{"English"});

  language.Unsubscribe(id);
  language.SetValue("Indonesia");
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(late, (std::vector<std::string>{"English", "Indonesia"}));
}

TEST(Observable, HandlerMaySetTheValueOrUnsubscribeItself) {
  Observable<int> value(0);
  std::vector<int> seen;
  // The handler runs with 0 during Subscribe, before the id is assigned here. That does no harm,
  // since the id is used only for 2.
  Observable<int>::SubscriptionId self = 0;
  self = value.Subscribe([&](const int& v) {
    seen.push_back(v);
    if (v == 1) value.SetValue(2);  // clamps, say
    if (v == 2) value.Unsubscribe(self);
  });
  value.SetValue(1);
  value.SetValue(3);
  // Setting 1 makes the handler set 2, and on 2 it unsubscribes, so 3 is stored but never heard.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(value.Value(), 3);
  EXPECT_EQ(value.subscriberCount(), 0u);
}

}  // namespace
}  // namespace platform
