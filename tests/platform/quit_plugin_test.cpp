#include "platform/quit_plugin.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(QuitPlugin, ARequestRaisesTheFlagAndRunsTheHandlerOnce) {
  QuitPlugin plugin;
  int calls = 0;
  plugin.SetQuitHandler([&] { ++calls; });
  EXPECT_FALSE(plugin.quitRequested());
  plugin.AN_Exit();
  plugin.AN_Exit();  // a second press while the run winds down
  EXPECT_TRUE(plugin.quitRequested());
  EXPECT_EQ(calls, 1);
  plugin.Reset();
  EXPECT_FALSE(plugin.quitRequested());
  plugin.SetQuitHandler({});
  plugin.AN_Exit();  // with no handler the flag alone tells the loop
  EXPECT_TRUE(plugin.quitRequested());
}

}  // namespace
}  // namespace platform
