#include "services/play_cloud_data_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene.h"
#include "tests/support/world.h"

namespace {

class PlayCloudDataManagerTest : public test::WorldTest {};

TEST_F(PlayCloudDataManagerTest, InstanceIsTheScenesOneEvenInactive) {
  engine::GameObject* holder = world.Create("Cloud");
  auto* inScene = world.Create("Deep", holder)->AddComponent<PlayCloudDataManager>();
  holder->SetActive(false);
  EXPECT_EQ(PlayCloudDataManager::Instance.Get(), inScene);
  EXPECT_EQ(world.scene().Find("PlayGameCloudData"), nullptr);
}

TEST_F(PlayCloudDataManagerTest, WithoutOneInTheSceneInstanceMakesItOnce) {
  PlayCloudDataManager* made = PlayCloudDataManager::Instance;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "PlayGameCloudData");
  EXPECT_EQ(PlayCloudDataManager::Instance.Get(), made);
  EXPECT_EQ(world.scene().rootCount(), 1);
}

}  // namespace
