/*
 * Checks that each gift adds one life and that setting a negative count leaves zero.
 */
#include "platform/lives_service.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LivesService, EachGiftAddsOneLife) {
  LivesService lives;
  lives.SetLives(2);
  lives.GiveOneLife();
  lives.GiveOneLife();
  EXPECT_EQ(lives.lives(), 4);
  lives.SetLives(-3);
  EXPECT_EQ(lives.lives(), 0);
}

}  // namespace
}  // namespace platform
