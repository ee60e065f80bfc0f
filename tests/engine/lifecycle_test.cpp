/*
 * Steps a test world frame by frame and compares the exact sequence of engine callbacks with an
 * expected list. Recorders in a test write "tag:callback" lines to one shared log, so a list pins
 * the order across objects as well as within one. Many tests clear the log after setup, so that
 * only the lines of the frames under test remain. Three timing rules shape the expectations:
 * AddComponent on an active object wakes it at once, a BuildScope holds that back until its block
 * closes, and Destroy takes effect at the end of the next frame run.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "tests/support/world.h"

namespace {

using engine::Component;
using engine::GameObject;
using Log = std::vector<std::string>;

// Appends one line per callback to a log it does not own, so the log has to be there whenever a
// callback can still run. The tag tells apart recorders that share a log.
struct Recorder : Component {
  Log* out = nullptr;
  std::string tag;
  Recorder(Log* o, std::string t) : out(o), tag(std::move(t)) {}
  void Rec(const char* what) { out->push_back(tag + ":" + what); }
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void Update() override { Rec("Update"); }
  void LateUpdate() override { Rec("LateUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
};

class LifecycleTest : public test::WorldTest {
 public:
  Log log;
  Recorder* Add(GameObject* go, const std::string& tag) {
    return go->AddComponent<Recorder>(&log, tag);
  }
};

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActive) {
  GameObject* go = world.Create("a");
  // Must come before Add: on an active object AddComponent would run Awake and OnEnable
  // immediately, and the log would not be empty.
  go->SetActive(false);
  Add(go, "a");
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
}

TEST_F(LifecycleTest, BuildScopeRunsAwakeAfterWiring) {
  struct Wired : Component {
    int* field = nullptr;
    int seen = -1;
    // The results tell three cases apart: -1 means Awake has not run, -2 that it ran before the
    // field was wired, and 7 that it ran afterwards.
    void Awake() override { seen = field ? *field : -2; }
  };
  int value = 7;
  Wired* w = nullptr;
  {
    engine::BuildScope build(world.scene());
    w = world.Create("w")->AddComponent<Wired>();
    w->field = &value;
    EXPECT_EQ(w->seen, -1);
  }
  EXPECT_EQ(w->seen, 7);
}

// SetActive walks the subtree at once, parent before children, in sibling order; handlers
// subscribed in OnEnable hear events in that same order.
TEST_F(LifecycleTest, EnableAndDisableRunOverTheSubtreeInTreeOrder) {
  struct Listener;
  using Hub = std::vector<Listener*>;  // subscribers, in the order they subscribed
  struct Listener : Component {
    Hub* hub;
    Log* out;
    std::string tag;
    Listener(Hub* h, Log* o, std::string t) : hub(h), out(o), tag(std::move(t)) {}
    void OnEnable() override { hub->push_back(this); }
    void OnDisable() override { std::erase(*hub, this); }
    void Heard() { out->push_back(tag); }
  };
  Hub hub;
  Log heard;
  GameObject* root = world.Create("root");
  root->SetActive(false);
  GameObject* b = world.Create("b", root);
  GameObject* a = world.Create("a", root);
  GameObject* a1 = world.Create("a1", a);
  Add(root, "root");
  Add(b, "b");
  Add(a, "a");
  Add(a1, "a1");
  // b was created before a, so this makes sibling order differ from creation order. The expected
  // root, a, a1, b can then come only from a walk in sibling order.
  a->transform().SetAsFirstSibling();
  // The listeners are added in an order unlike the tree's, and while root is inactive, so none
  // subscribes yet. The hub's order is therefore decided by the activation walk and not by the
  // order of adding.
  for (GameObject* go : {a1, b, a, root}) go->AddComponent<Listener>(&hub, &heard, go->name());

  root->SetActive(true);
  EXPECT_EQ(log, (Log{"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable", "a1:Awake",
                      "a1:OnEnable", "b:Awake", "b:OnEnable"}));
  for (Listener* listener : hub) listener->Heard();
  EXPECT_EQ(heard, (Log{"root", "a", "a1", "b"}));

  log.clear();
  root->SetActive(false);
  EXPECT_EQ(log, (Log{"root:OnDisable", "a:OnDisable", "a1:OnDisable", "b:OnDisable"}));
  EXPECT_EQ(hub.size(), 0u);
  log.clear();
  // Changes only a's own flag, as root is already off. When root comes back, that flag keeps both
  // a and a1 silent. No Awake shows up again either, since each component had its one Awake at the
  // first activation.
  a->SetActive(false);
  root->SetActive(true);  // a stays off, and so does its child
  EXPECT_EQ(log, (Log{"root:OnEnable", "b:OnEnable"}));
  log.clear();
  root->SetActive(false);  // what is off already hears nothing
  a->SetActive(true);      // under an inactive parent: still nothing
  EXPECT_EQ(log, (Log{"root:OnDisable", "b:OnDisable"}));
  root->SetActive(true);
  // The log was not cleared after root went off, so its two OnDisable lines still lead this list.
  EXPECT_EQ(log, (Log{"root:OnDisable", "b:OnDisable", "root:OnEnable", "a:OnEnable", "a1:OnEnable",
                      "b:OnEnable"}));
  EXPECT_TRUE(a1->activeInHierarchy());
  world.Shutdown();  // while the hub still lives
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
  GameObject* go = world.Create("a");
  Recorder* r = Add(go, "a");
  world.StepFrames(1);
  // Switching off and on again must not bring a second Start: the frame in between adds nothing
  // but OnDisable, and the last one goes straight from OnEnable to Update.
  r->SetEnabled(false);
  world.StepFrames(1);
  r->SetEnabled(true);
  world.StepFrames(1);
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnDisable",
                      "a:OnEnable", "a:Update", "a:LateUpdate"}));
}

// A walk asks each component as it comes to it: whatever an earlier callback of the same
// frame switched off is passed over, and what was switched on again is called.
TEST_F(LifecycleTest, WalksCallOnlyWhatIsStartedAndEnabledWhenTheyComeToIt) {
  struct Switcher : Component {
    std::function<void()> onUpdate;
    void Update() override {
      if (onUpdate) onUpdate();
      // Dropped after one call, so the action happens in a single frame. It is cleared only once
      // the call has returned, because the closure must not be destroyed while it runs.
      onUpdate = nullptr;
    }
  };
  struct SelfOff : Recorder {
    using Recorder::Recorder;
    // Logs its Start and then disables itself, so the Update and LateUpdate walks of that same
    // frame have to pass it over.
    void Start() override {
      Recorder::Start();
      SetEnabled(false);
    }
  };
  // act prepares the frame under test, either by giving the switcher something to do in its Update
  // or by changing b directly. want is everything logged from there to the end of that frame.
  struct Case {
    const char* name;
    std::function<void(LifecycleTest&, Switcher&, GameObject&, Recorder&)> act;
    Log want;
  };
  const Case cases[] = {
      {"disabled by an earlier update",
       [](LifecycleTest&, Switcher& s, GameObject&, Recorder& r) {
         s.onUpdate = [&r] { r.SetEnabled(false); };
       },
       {"b:OnDisable"}},
      {"its object hidden by an earlier update",
       [](LifecycleTest&, Switcher& s, GameObject& b, Recorder&) {
         s.onUpdate = [&b] { b.SetActive(false); };
       },
       {"b:OnDisable"}},
      {"switched off and on again before the walk",
       [](LifecycleTest&, Switcher& s, GameObject& b, Recorder& r) {
         // Only r.SetEnabled changes whether the recorder is effectively on. The two SetActive
         // calls happen while it is disabled and so log nothing, which leaves one OnDisable and
         // one OnEnable instead of two pairs.
         s.onUpdate = [&b, &r] {
           r.SetEnabled(false);
           b.SetActive(false);
           b.SetActive(true);
           r.SetEnabled(true);
         };
       },
       {"b:OnDisable", "b:OnEnable", "b:Update", "b:LateUpdate"}},
      {"a new one that switches itself off in its start",
       [](LifecycleTest& t, Switcher&, GameObject& b, Recorder&) {
         b.AddComponent<SelfOff>(&t.log, "self");
         // Drops the Awake and OnEnable lines that AddComponent has just logged; Start is still
         // due in the next frame.
         t.log.clear();
       },
       {"self:Start", "self:OnDisable", "b:Update", "b:LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::World w;  // one of its own for each case
    GameObject* a = w.Create("a");
    GameObject* b = w.Create("b");
    // The switcher sits on a, which comes before b, so its Update acts before the walk reaches b's
    // recorder. In the other order b:Update would already be logged.
    auto* s = a->AddComponent<Switcher>();
    Recorder* r = Add(b, "b");
    // Uses up b's Start, so the expected lists begin with the effects of the case itself.
    w.StepFrames(1);
    log.clear();
    c.act(*this, *s, *b, *r);
    w.StepFrames(1);
    EXPECT_EQ(log, c.want);
    // Whatever the recorder logs while shutting down is wiped by the clear in the next case.
    w.Shutdown();
  }
}

// Objects made during Update start in the next frame; one destroyed during Update still gets
// what is due in this frame and is gone at its end.
TEST_F(LifecycleTest, ChangesDuringAFrameApplyAfterTheWalk) {
  struct Spawner : Component {
    LifecycleTest* t;
    engine::Ref<GameObject> victim;
    bool done = false;
    explicit Spawner(LifecycleTest* tt) : t(tt) {}
    void Update() override {
      if (done) return;
      done = true;
      // Awake and OnEnable of the new object run inside this call, in the middle of the Update
      // walk. That is why both lines stand before victim:Update in the expected log.
      t->Add(gameObject().scene().CreateObject("late"), "late");
      engine::Destroy(victim.Get());
    }
  };
  GameObject* spawner = world.Create("spawner");
  GameObject* victim = world.Create("victim");
  GameObject* child = world.Create("child", victim);
  Add(victim, "victim");
  // This component is added after the victim's recorder but updates before it, following the order
  // of their objects. The test needs that: the destroy has to be requested before victim:Update to
  // show that the update still happens.
  spawner->AddComponent<Spawner>(this)->victim = victim;
  // Taken while the objects are alive. After the destroy the raw pointers must not be followed,
  // and only the refs can still be asked. The child has no recorder, so its ref is the sole
  // witness that it went with its parent.
  engine::Ref<GameObject> victimRef(victim);
  engine::Ref<GameObject> childRef(child);
  engine::Ref<Recorder> recorderRef(victim->GetComponent<Recorder>());
  log.clear();

  world.StepFrames(1);
  EXPECT_EQ(log, (Log{"victim:Start", "late:Awake", "late:OnEnable", "victim:Update",
                      "victim:LateUpdate", "victim:OnDisable", "victim:OnDestroy"}));
  // The deferred destroy ran at the frame's end.
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  log.clear();
  world.StepFrames(1);
  // Awake and OnEnable belong to the frame that made the object; only Start and the updates were
  // left for this one.
  EXPECT_EQ(log, (Log{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyOnTheWholeSubtree) {
  GameObject* root = world.Create("root");
  GameObject* child = world.Create("child", root);
  Add(root, "root");
  Add(child, "child");
  world.StepFrames(1);
  log.clear();
  engine::Destroy(root);
  engine::Destroy(child);  // destroying twice is harmless
  EXPECT_TRUE(log.empty());
  world.StepFrames(1);
  // Both objects get their full last frame. Then the whole subtree is disabled before the first
  // OnDestroy, so a handler in root can still count on child not having been destroyed. The second
  // Destroy adds no lines.
  EXPECT_EQ(log, (Log{"root:Update", "child:Update", "root:LateUpdate", "child:LateUpdate",
                      "root:OnDisable", "child:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
  EXPECT_EQ(world.scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, RefReadsEmptyOnceItsSlotIsReused) {
  GameObject* a = world.Create("a");
  engine::Ref<GameObject> ref(a);
  engine::Destroy(a);
  world.StepFrames(1);
  GameObject* b = world.Create("b");  // may take a's slot
  // A ref that held no more than a slot or an address could now read b. It has to notice that the
  // slot has a new occupant and stay empty.
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_NE(engine::Ref<GameObject>(b).Get(), nullptr);
}

TEST_F(LifecycleTest, FindAndReparentKeepWorldPosition) {
  GameObject* root = world.Create("root");
  GameObject* child = world.Create("child", root);
  root->transform().SetLocalPosition({1, 2, 0});
  root->transform().SetLocalScale({2, 2, 1});
  child->transform().SetLocalPosition({1, 0, 0});
  // The child's local position is scaled by the parent and then shifted: x is 1 + 1 * 2 = 3, and y
  // is 2 + 0 * 2 = 2.
  EXPECT_EQ(child->transform().position(), (engine::Vector3{3, 2, 0}));
  EXPECT_EQ(world.scene().Find("root/child"), child);
  EXPECT_EQ(world.scene().Find("child"), child);
  // Detaching folds the parent's transform into the child's local values, so the local scale goes
  // from 1 to 2 in x and y while the place in the world stays.
  child->transform().SetParent(nullptr);
  EXPECT_EQ(child->transform().position(), (engine::Vector3{3, 2, 0}));
  EXPECT_EQ(child->transform().localScale(), (engine::Vector3{2, 2, 1}));
  root->SetActive(false);
  EXPECT_EQ(world.scene().Find("root"), nullptr);  // inactive objects are not found
}

// The world scale is kept between asks; after any change above or at an object, each one
// must read what a walk up its parents reads.
TEST_F(LifecycleTest, WorldScaleFollowsEveryChangeAboveIt) {
  GameObject* a = world.Create("a");
  GameObject* b = world.Create("b", a);
  GameObject* c = world.Create("c", b);
  GameObject* d = world.Create("d", c);
  GameObject* other = world.Create("other");
  const std::vector<GameObject*> all = {a, b, c, d, other};
  // Works out each scale anew by multiplying local scales up the parents, and compares it with the
  // kept one. Calling it also makes every object ask for its scale, so a change that fails to mark
  // a kept value as stale shows at the next call.
  const auto expectFresh = [&](const char* when) {
    for (GameObject* go : all) {
      engine::Vector3 s = go->transform().localScale();
      for (engine::Transform* p = go->transform().parent(); p; p = p->parent()) {
        s = engine::Vector3::Scale(s, p->localScale());
      }
      EXPECT_EQ(go->transform().lossyScale(), s) << when << ": " << go->name();
    }
  };
  const struct {
    const char* when;
    void (*change)(GameObject*, GameObject*, GameObject*, GameObject*, GameObject*);
  } kChanges[] = {
      {"root scaled",
       [](GameObject* a, GameObject*, GameObject*, GameObject*, GameObject*) {
         a->transform().SetLocalScale({2, 3, 1});
       }},
      // b's map goes stale first: the mark of the scale above stops there.
      {"moved in the middle, then scaled above",
       [](GameObject* a, GameObject* b, GameObject*, GameObject*, GameObject*) {
         b->transform().SetLocalPosition({1, 1, 0});
         a->transform().SetLocalScale({0.5f, 4, 1});
       }},
      {"leaf scaled",
       [](GameObject*, GameObject*, GameObject*, GameObject* d, GameObject*) {
         d->transform().SetLocalScale({3, 3, 3});
       }},
      {"middle moved under a scaled root",
       [](GameObject*, GameObject*, GameObject* c, GameObject*, GameObject* other) {
         // With false the local scale is kept, so the world scale of c and d jumps to the new
         // parent's. For d, scaled by 3 in the step before, it becomes {15, 0.75, 3}.
         other->transform().SetLocalScale({5, 0.25f, 1});
         c->transform().SetParent(&other->transform(), false);
       }},
      {"moved back keeping its world scale",
       [](GameObject*, GameObject* b, GameObject* c, GameObject*, GameObject*) {
         // Here the local scale has to change along with the parent: keeping {5, 0.25, 1} under b,
         // whose world scale is {0.5, 4, 1}, takes a local scale of {10, 0.0625, 1}.
         c->transform().SetParent(&b->transform(), true);
       }},
  };
  expectFresh("at first");
  for (const auto& k : kChanges) {
    expectFresh("before the change");  // every scale is kept now
    k.change(a, b, c, d, other);
    expectFresh(k.when);
  }
}

// One frame runs its phases in the documented order.
TEST_F(LifecycleTest, FrameRunsItsPhasesInOrder) {
  struct Probe : Component {
    Log* out = nullptr;
    void FixedUpdate() override { out->push_back("fixed"); }
    void Update() override { out->push_back("update"); }
    void LateUpdate() override { out->push_back("late"); }
    void OnDestroy() override { out->push_back("destroy"); }
    void OnAnimationEvent(std::string_view) override { out->push_back("animator"); }
    // Both routines loop forever, so only the end of their object stops them. Each waits before
    // its first line, which puts that line in the phase the wait resumes in.
    engine::Routine Loop() {
      for (;;) {
        co_await engine::NextFrame{};
        out->push_back("routine");
      }
    }
    engine::Routine AtEnd() {
      for (;;) {
        co_await engine::EndOfFrame{};
        out->push_back("end of frame");
      }
    }
  };
  Log frame;
  GameObject* go = world.Create("probe");
  Probe* p = nullptr;
  {
    engine::BuildScope build(world.scene());
    p = go->AddComponent<Probe>();
    p->out = &frame;
    auto* anim = go->AddComponent<engine::Animator>();
    // The state lasts exactly one frame of 1/64 s and its event lies halfway through, so every
    // later frame passes it once and logs a single "animator".
    anim->AddState("Tick", 1.0f / 64.0f, true);
    anim->AddEvent("Tick", 1.0f / 128.0f, "OnTick");
  }
  world.engine().AddFrameHook([&] { frame.push_back("input"); });
  world.engine().SetRenderCallback([&] { frame.push_back("render"); });
  p->InvokeRepeating("tick", 0.0f, 1.0f / 64.0f, [&] { frame.push_back("invoke"); });
  p->StartCoroutine(p->Loop());
  p->StartCoroutine(p->AtEnd());
  // Repeats without end and is tied to no object, so it goes on after the probe is destroyed.
  engine::DOValue(0, 1, 1, [&](float) { frame.push_back("tween"); }).SetLoops(-1);
  // Lets the start-up frames pass, among them the one in which the animator enters its state, so
  // that each phase runs regularly from here on.
  world.StepFrames(2);
  frame.clear();
  world.StepFrames(1);  // 3/64 s: the fixed step due at 0.04 s runs
  // Called between frames, so the probe still takes part in the whole next frame, and "destroy"
  // comes after that frame's "end of frame".
  engine::Destroy(go);
  world.StepFrames(1);  // 4/64 s: the one at 0.06 s
  world.StepFrames(1);  // 5/64 s: none due
  const Log one = {"input",    "update", "invoke", "routine",     "tween",
                   "animator", "late",   "render", "end of frame"};
  Log withFixed = one;
  // Fixed steps run between the input hooks and Update, hence position 1. At 0.02 s a step, 3/64 =
  // 0.046875 s passes the one at 0.04, 4/64 = 0.0625 s the one at 0.06, and 5/64 = 0.078125 s
  // falls short of 0.08.
  withFixed.insert(withFixed.begin() + 1, "fixed");
  Log want = withFixed;
  want.insert(want.end(), withFixed.begin(), withFixed.end());
  // Then the object is gone: only the hook, the untargeted tween and the render remain.
  want.insert(want.end(), {"destroy", "input", "tween", "render"});
  EXPECT_EQ(frame, want);
}

// Hooks taken out while the hooks run (the running one, one still to come) and between
// frames stop at once; one added while they run first runs in the next frame.
TEST_F(LifecycleTest, FrameHooksAddedOrRemovedWhileTheyRun) {
  engine::Engine& e = world.engine();
  Log heard;
  // The hooks capture these ids by reference, because a hook's own id is known only after
  // AddFrameHook has returned. They must outlive the frames stepped below.
  int a = 0, b = 0, c = 0, d = 0;
  a = e.AddFrameHook([&] {
    heard.push_back("a");
    // The hook removes itself and then goes on using its captures, so its closure has to stay
    // alive until the call returns.
    e.RemoveFrameHook(a);
    e.RemoveFrameHook(c);
    d = e.AddFrameHook([&] { heard.push_back("d"); });
  });
  b = e.AddFrameHook([&] { heard.push_back("b"); });
  c = e.AddFrameHook([&] { heard.push_back("c"); });
  world.StepFrames(1);
  EXPECT_EQ(heard, (Log{"a", "b"}));
  world.StepFrames(1);
  // The log accumulates: the second frame adds only b and d, as a and c are gone and d has had its
  // first turn.
  EXPECT_EQ(heard, (Log{"a", "b", "b", "d"}));
  e.RemoveFrameHook(b);
  world.StepFrames(1);
  EXPECT_EQ(heard, (Log{"a", "b", "b", "d", "d"}));
  e.RemoveFrameHook(d);
  world.StepFrames(2);
  EXPECT_EQ(heard.size(), 5u);
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
  struct Fixed : Component {
    int n = 0;
    void FixedUpdate() override { ++n; }
  };
  auto* f = world.Create("f")->AddComponent<Fixed>();
  world.Step(1.0);
  // One second of game time at 0.02 s a step makes 50 calls. With a time scale of 0 the unscaled
  // clock still runs on to 2 s, but game time stays at 1 s and no step falls due.
  EXPECT_EQ(f->n, 50);
  engine::Time::SetTimeScale(0.0f);
  world.Step(1.0);
  EXPECT_EQ(f->n, 50);
  EXPECT_DOUBLE_EQ(engine::Time::unscaledTimeAsDouble(), 2.0);
  EXPECT_DOUBLE_EQ(engine::Time::timeAsDouble(), 1.0);
}

// A template builds a fresh, wired copy; Awake sees the wiring and the copy's placement.
TEST_F(LifecycleTest, InstantiateBuildsAWiredPlacedCopy) {
  struct Coin : Component {
    engine::Ref<GameObject> shine;
    bool wiredAtAwake = false;
    engine::Vector3 positionAtAwake{};
    // Keeps what Awake could see, since looking at the finished copy later would not show whether
    // wiring and placement came first.
    void Awake() override {
      wiredAtAwake = shine.Get() != nullptr;
      positionAtAwake = transform().position();
    }
  };
  // Runs once for every Instantiate, so each copy has its own shine object. Awake is held back
  // until the builder is done; otherwise it would run inside AddComponent, before shine is
  // assigned.
  engine::Template<Coin> tmpl([](engine::Scene& scene) {
    GameObject* root = scene.CreateObject("coin");
    GameObject* shine = scene.CreateObject("shine", root);
    auto* coin = root->AddComponent<Coin>();
    coin->shine = shine;
    return coin;
  });
  GameObject* holder = world.Create("holder");
  holder->transform().SetPosition({1, 1, 0});
  Coin* a =
      engine::Instantiate(tmpl, {2, 3, 0}, engine::Quaternion::identity(), &holder->transform());
  Coin* b = engine::Instantiate(tmpl);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->shine.Get(), b->shine.Get());
  EXPECT_TRUE(a->wiredAtAwake);
  EXPECT_EQ(a->positionAtAwake, (engine::Vector3{2, 3, 0}));
  EXPECT_EQ(a->transform().parent(), &holder->transform());
  // The position passed in is a world position, so under a holder at {1, 1, 0} the local one is {2
  // - 1, 3 - 1, 0}.
  EXPECT_EQ(a->transform().localPosition(), (engine::Vector3{1, 2, 0}));
  EXPECT_TRUE(a->gameObject().activeInHierarchy());
}

// The per-frame walks skip components without the callback; one inherited from a base
// class in between must still be called.
TEST_F(LifecycleTest, UpdateInheritedFromABaseStillRuns) {
  struct Ticking : Component {
    int updates = 0;
    int lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
  };
  // Overrides nothing itself, so a check for callbacks that looked only at the most derived class
  // would skip it.
  struct Derived : Ticking {};
  auto* d = world.Create("d")->AddComponent<Derived>();
  world.StepFrames(3);
  // Three and not two: Start and the first Update share the first frame.
  EXPECT_EQ(d->updates, 3);
  EXPECT_EQ(d->lates, 3);
}

// A build scope holds back syncs of objects already in the scene too, and releases them
// with the new ones in tree order.
TEST_F(LifecycleTest, BuildScopeWakesTouchedOldObjectsInTreeOrder) {
  GameObject* first = world.Create("first");
  Recorder* old = Add(first, "old");
  // Its Awake has already run by now, so enabling it inside the scope can only add an OnEnable
  // line.
  old->SetEnabled(false);
  log.clear();
  {
    engine::BuildScope build(world.scene());
    // Made before the old object is touched, yet woken last, because its object comes after first
    // in the tree. The order of calls within the scope does not count.
    Add(world.Create("late"), "new");
    old->SetEnabled(true);
    Add(first, "added");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log,
            (Log{"old:OnEnable", "added:Awake", "added:OnEnable", "new:Awake", "new:OnEnable"}));
}

}  // namespace
