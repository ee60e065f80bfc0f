#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "tests/support/world.h"

namespace {

using engine::Component;
using engine::GameObject;

struct Recorder : Component {
  std::vector<std::string>* out = nullptr;
  std::string tag;
  void Rec(const char* what) {
    if (out) out->push_back(tag + ":" + what);
  }
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void Update() override { Rec("Update"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
};

class LifecycleTest : public test::WorldTest {};

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateAndDestroyIsDeferred) {
  std::vector<std::string> log;
  GameObject* go = world.Create("a");
  {
    engine::BuildScope build(world.scene());
    auto* r = go->AddComponent<Recorder>();
    r->out = &log;
    r->tag = "a";
  }
  world.StepFrames(1);
  engine::Ref<GameObject> ref(go);
  engine::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  world.StepFrames(1);
  EXPECT_FALSE(ref);
  const std::vector<std::string> want = {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update", "a:OnDisable",
                                         "a:OnDestroy"};
  EXPECT_EQ(log, want);
}

}  // namespace
