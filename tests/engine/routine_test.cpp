/*
 * Runs coroutines and delayed calls on components in a test world and checks the frame in which
 * each step happens. Coroutine bodies leave marks in the component they are given, a step counter
 * or a list of strings, and the tests step the world a known number of frames and read the marks.
 * The first part covers waits, stopping, nesting and the end of the frame, the last part calls
 * made through Invoke. Frames last 1/64 of a second, so whole and half seconds fall exactly on a
 * frame.
 */
#include "engine/routine.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/time.h"
#include "tests/support/world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Routine;

struct Host : Component {
  int steps = 0;
};

class RoutineTest : public test::WorldTest {
 protected:
  // Points to a component that lives in the world, so it must not be used after its object is
  // destroyed.
  Host* host = nullptr;
  void SetUp() override { host = world.Create("host")->AddComponent<Host>(); }
};

enum class WaitKind { NextFrame, EndOfFrame, OneSecond, OneSecondRealtime };

// Steps is 1 while the wait goes on and 2 once it is over. The coroutine keeps a reference to the
// host, not a copy, so the host must live as long as it runs.
Routine OneWait(Host& h, WaitKind kind) {
  h.steps = 1;
  switch (kind) {
    case WaitKind::NextFrame:
      co_await engine::NextFrame{};
      break;
    case WaitKind::EndOfFrame:
      co_await engine::EndOfFrame{};
      break;
    case WaitKind::OneSecond:
      co_await engine::WaitForSeconds(1.0f);
      break;
    case WaitKind::OneSecondRealtime:
      co_await engine::WaitForSecondsRealtime{1.0f};
      break;
  }
  h.steps = 2;
}

struct WaitCase {
  const char* name;
  friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
  WaitKind kind;
  float timeScale;
  int framesNotYet;  // frames after which it must still wait
  int framesDone;    // frames after which it must have resumed (-1: never within 200)
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// The first step runs inside StartCoroutine; later steps follow the wait, on game or real time.
TEST_P(RoutineWaitTest, ResumesWhenItsWaitIsOver) {
  const WaitCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  world.StepFrames(1);
  host->StartCoroutine(OneWait(*host, c.kind));
  EXPECT_EQ(host->steps, 1) << "first step inside the start call";
  world.StepFrames(c.framesNotYet);
  EXPECT_EQ(host->steps, 1);
  // A negative count means that the wait must not end: the routine is still held after 200 frames
  // on top of those already stepped.
  if (c.framesDone < 0) {
    world.StepFrames(200);
    EXPECT_EQ(host->steps, 1);
  } else {
    // Both counts run from the start of the routine, so only the difference is stepped: for half
    // speed 127 frames, then 128 - 127 = 1 more.
    world.StepFrames(c.framesDone - c.framesNotYet);
    EXPECT_EQ(host->steps, 2);
  }
}

// One second takes 64 frames at full speed and 128 at half speed. The first number in a row is the
// last frame that must still wait, so a wait that ends one frame early fails too.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(WaitCase{"NextFrame", WaitKind::NextFrame, 1.0f, 0, 1},
                      WaitCase{"EndOfFrameInsideTheNextFrame", WaitKind::EndOfFrame, 1.0f, 0, 1},
                      WaitCase{"OneSecondIs64Frames", WaitKind::OneSecond, 1.0f, 63, 64},
                      WaitCase{"HalfSpeedDoublesIt", WaitKind::OneSecond, 0.5f, 127, 128},
                      WaitCase{"TimeScaleZeroHolds", WaitKind::OneSecond, 0.0f, 64, -1},
                      WaitCase{"RealtimeIgnoresTimeScale", WaitKind::OneSecondRealtime, 0.0f, 63,
                               64},
                      WaitCase{"NextFrameEvenAtTimeScaleZero", WaitKind::NextFrame, 0.0f, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts once in the start call and once in each later frame. It has no end of its own, so a count
// that stands still means it was stopped.
Routine Counter(Host& h) {
  for (;;) {
    ++h.steps;
    co_await engine::NextFrame{};
  }
}

struct StopCase {
  const char* name;
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
  // Gets both the host and the handle, and a row uses the one its way of stopping needs.
  std::function<void(Host&, engine::RoutineHandle)> stop;
};

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, StopsForGood) {
  engine::RoutineHandle h = host->StartCoroutine(Counter(*host));
  world.StepFrames(2);
  // One step from the start call and two from the frames.
  EXPECT_EQ(host->steps, 3);
  EXPECT_TRUE(h.IsRunning());
  GetParam().stop(*host, h);
  // Read after the stop, so that the checks below compare with the count at that moment.
  const int at = host->steps;
  world.StepFrames(3);
  // Switching the object on again must not bring the routine back. In the row with the parent this
  // changes nothing, as the parent stays inactive.
  host->gameObject().SetActive(true);
  world.StepFrames(3);
  EXPECT_EQ(host->steps, at);
  EXPECT_FALSE(h.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RoutineStopTest,
    ::testing::Values(
        StopCase{"ByHandle", [](Host& c, engine::RoutineHandle h) { c.StopCoroutine(h); }},
        StopCase{"All", [](Host& c, engine::RoutineHandle) { c.StopAllCoroutines(); }},
        StopCase{"ObjectDeactivated",
                 [](Host& c, engine::RoutineHandle) { c.gameObject().SetActive(false); }},
        StopCase{"ParentDeactivated",
                 [](Host& c, engine::RoutineHandle) {
                   // A row has no access to the fixture's world, so the parent is made through the
                   // host's own scene.
                   GameObject* parent = c.gameObject().scene().CreateObject("parent");
                   c.transform().SetParent(&parent->transform());
                   parent->SetActive(false);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItRunning) {
  host->StartCoroutine(Counter(*host));
  host->SetEnabled(false);
  world.StepFrames(2);
  // The same three steps as with an enabled component: a routine depends on the object being
  // active, not on the component being enabled.
  EXPECT_EQ(host->steps, 3);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectDoesNothing) {
  host->gameObject().SetActive(false);
  // Calling Counter only creates the routine. Its body has not begun when StartCoroutine turns it
  // down, which is why steps stays 0.
  engine::RoutineHandle h = host->StartCoroutine(Counter(*host));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(host->steps, 0);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "inactive"));
}

Routine StopsItself(Host& h) {
  std::vector<int> local(8, 1);  // a frame with state, freed safely after the step
  h.steps = local[0];
  // Stops the very routine that is running. The call returns and the body goes on to its next
  // wait, so its frame has to last until then. The 99 below must not be reached.
  h.StopAllCoroutines();
  co_await engine::NextFrame{};
  h.steps = 99;
}

Routine DestroysItsObject(Host& h) {
  co_await engine::NextFrame{};
  engine::Destroy(&h.gameObject());
  h.steps = 5;  // still alive until the end of the frame
  co_await engine::NextFrame{};
  h.steps = 99;
}

TEST_F(RoutineTest, RoutinesThatEndTheirOwnLifeFinishTheStepSafely) {
  host->StartCoroutine(StopsItself(*host));
  EXPECT_EQ(host->steps, 1);
  world.StepFrames(2);
  EXPECT_EQ(host->steps, 1);

  Host* other = world.Create("other")->AddComponent<Host>();
  other->StartCoroutine(DestroysItsObject(*other));
  // The pointer is no good once the object is destroyed, so a Ref is used to ask whether the host
  // is still there.
  engine::Ref<Host> ref(other);
  world.StepFrames(1);
  // In this one frame the routine resumes, asks for the destroy and finishes its step, and the
  // object is gone when the frame is over.
  EXPECT_FALSE(ref);
  // These frames have no check of their own. They give a routine left behind by the destroyed host
  // the chance to be resumed by mistake.
  world.StepFrames(2);
}

Routine Child(Host& h) {
  co_await engine::WaitForSeconds(0.5f);
  h.steps += 10;
}

// Child adds 10 and this adds 1, so the sum tells which of the two has run.
Routine Parent(Host& h) {
  co_await Child(h);
  h.steps += 1;
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItsEnd) {
  host->StartCoroutine(Parent(*host));
  world.Step(0.5);
  // Child ends in the frame that reaches half a second, and the parent is still waiting then. It
  // goes on in the next frame.
  EXPECT_EQ(host->steps, 10);
  world.StepFrames(1);
  EXPECT_EQ(host->steps, 11);
}

// A routine started from another's resume takes its first step at once, inside that resume,
// and its next one in the following frame, not later in the same walk.
struct Logger : Component {
  std::vector<std::string> log;
  Routine Inner() {
    log.emplace_back("inner first");
    co_await engine::NextFrame{};
    log.emplace_back("inner second");
  }
  Routine Outer() {
    co_await engine::NextFrame{};
    log.emplace_back("outer resumed");
    StartCoroutine(Inner());
    log.emplace_back("outer after start");
  }
};

TEST_F(RoutineTest, ARoutineStartedInsideAResumeWaitsForTheNextFrame) {
  auto* logger = world.Create("logger")->AddComponent<Logger>();
  logger->StartCoroutine(logger->Outer());
  world.StepFrames(1);
  EXPECT_EQ(logger->log,
            (std::vector<std::string>{"outer resumed", "inner first", "outer after start"}));
  world.StepFrames(1);
  EXPECT_EQ(logger->log.back(), "inner second");
  EXPECT_EQ(logger->log.size(), 4u);
  // Both routines have ended by now, so a further frame adds no entry.
  world.StepFrames(1);
  EXPECT_EQ(logger->log.size(), 4u);
}

// A wait for the end of the frame that begins in the middle of a frame (no routine waited for
// it when the frame began) still ends in that frame, after LateUpdate.
struct EndWaiter : Component {
  // Must be set before the first frame runs, as Update and LateUpdate write through it without a
  // check.
  std::vector<std::string>* out = nullptr;
  bool startInUpdate = false;
  bool started = false;
  void Update() override {
    out->push_back("update");
    // Update runs in every frame, so the flag keeps it from starting another routine in the second
    // one.
    if (startInUpdate && !started) {
      started = true;
      StartCoroutine(AtEnd());
    }
  }
  void LateUpdate() override { out->push_back("late"); }
  Routine AtEnd() {
    co_await engine::EndOfFrame{};
    out->push_back("end");
  }
  // Begins its wait for the end of the frame out of a resume, not out of Update: the other way to
  // get there in the middle of a frame.
  Routine NextThenEnd() {
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    out->push_back("end");
  }
};

TEST_F(RoutineTest, AnEndOfFrameWaitBegunMidFrameEndsInThatFrame) {
  for (const bool fromUpdate : {true, false}) {
    SCOPED_TRACE(fromUpdate ? "started in Update" : "reached from a next-frame wait");
    std::vector<std::string> log;
    auto* w = world.Create("waiter")->AddComponent<EndWaiter>();
    w->out = &log;
    w->startInUpdate = fromUpdate;
    if (!fromUpdate) {
      world.StepFrames(1);
      w->StartCoroutine(w->NextThenEnd());
      // Drops what the frame before the start has logged, so that both ways are compared with the
      // same list.
      log.clear();
    }
    world.StepFrames(2);
    // Two frames, with "end" in the first alone. Had the wait missed its own frame, "end" would
    // come last.
    const std::vector<std::string> want = {"update", "late", "end", "update", "late"};
    EXPECT_EQ(log, want);
    engine::Destroy(&w->gameObject());
    // The log is local to the loop body, and the waiter may still write to it in this frame. The
    // object has to be gone before the log is.
    world.StepFrames(1);
  }
}

// --- invokes ---

class InvokeTest : public RoutineTest {};

TEST_F(InvokeTest, KeyedByNameAndCancelledByName) {
  std::vector<std::string> calls;
  host->Invoke("a", 1.0f, [&] { calls.push_back("a"); });
  host->Invoke("b", 1.0f, [&] { calls.push_back("b"); });
  EXPECT_TRUE(host->IsInvoking("a"));
  host->CancelInvoke("a");
  EXPECT_FALSE(host->IsInvoking("a"));
  EXPECT_TRUE(host->IsInvoking("b"));
  world.Step(1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
  // Without a name this asks about any call still waiting. A call that ran once no longer counts.
  EXPECT_FALSE(host->IsInvoking());
}

TEST_F(InvokeTest, RepeatingRunsOnGameTimeUntilCancelled) {
  int n = 0;
  host->InvokeRepeating("tick", 1.0f, 2.0f, [&] { ++n; });
  world.Step(5.0);  // at 1, 3, 5
  EXPECT_EQ(n, 3);
  engine::Time::SetTimeScale(0.0f);
  // Ten seconds pass with the game clock standing still, so the call due at 7 does not come.
  world.Step(10.0);
  EXPECT_EQ(n, 3);
  engine::Time::SetTimeScale(1.0f);
  // Cancelled before the clock moves again, so the call due at 7 is dropped while it waits.
  host->CancelInvoke();
  world.Step(10.0);
  EXPECT_EQ(n, 3);
}

TEST_F(InvokeTest, ACallThatCancelsItselfStaysAliveToTheEndOfItsStep) {
  std::vector<int> seen;
  std::vector<int> captured{4, 5, 6};
  // The list is captured by value and so lives inside the callable. Cancelling comes first on
  // purpose: if it freed the callable at once, the read of captured[2] after it would touch freed
  // memory.
  host->InvokeRepeating("self", 0.0f, 0.25f, [&seen, captured, this] {
    host->CancelInvoke("self");
    seen.push_back(captured[2]);  // the callable's captures are still intact
    host->Invoke("next", 0.0f, [&seen] { seen.push_back(7); });
  });
  world.Step(1.0);
  // A single 6 shows that the cancel held, as a repeat each quarter second would have added more.
  // The 7 comes from the call asked for inside the cancelled one.
  EXPECT_EQ(seen, (std::vector<int>{6, 7}));
}

// Calls far apart, a repeating one, and one asked for from inside a call for sooner than the
// rest: each runs in the first frame it is due, the ones due together in the order asked.
TEST_F(InvokeTest, EachCallRunsInTheFirstFrameItIsDue) {
  std::vector<std::string> calls;
  const auto note = [&calls](const char* what) {
    calls.push_back(std::string(what) + "@" + std::to_string(engine::Time::timeAsDouble()));
  };
  host->Invoke("far", 3.0f, [&] { note("far"); });
  host->Invoke("near", 1.0f, [&] {
    note("near");
    // Asked for at 1.0 and due at 1.25, ahead of the tick at 1.5 and of far at 3.0, both of which
    // were already waiting.
    host->Invoke("inner", 0.25f, [&] { note("inner"); });
  });
  host->InvokeRepeating("tick", 0.5f, 1.0f, [&] { note("tick"); });
  world.Step(4.0);
  // Far was asked for first and runs sixth, so the due time decides and not the order of asking.
  EXPECT_EQ(calls, (std::vector<std::string>{"tick@0.500000", "near@1.000000", "inner@1.250000",
                                             "tick@1.500000", "tick@2.500000", "far@3.000000",
                                             "tick@3.500000"}));
}

TEST_F(InvokeTest, DestroyCancelsInvokes) {
  int n = 0;
  host->Invoke("late", 1.0f, [&] { ++n; });
  // Destroyed before any frame has run. Two seconds then pass, well beyond the time at which the
  // call was due.
  engine::Destroy(&host->gameObject());
  world.Step(2.0);
  EXPECT_EQ(n, 0);
}

}  // namespace
