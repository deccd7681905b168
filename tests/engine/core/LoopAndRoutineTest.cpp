/*
 * Pins the order of work inside a frame and the timing of routines, tweens and work posted from
 * other threads. Components, routines, hooks and tweens append names to a shared log or a local
 * one, and the tests compare it after stepping a known number of frames. A stepped frame lasts
 * 1/40 s, so expected values follow from frame counts: 10 frames are 0.25 s. Setting the time
 * scale to 0 separates what runs on scaled time from what runs on real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// The fixture does not empty this, so a test that reads it has to clear it first.
std::vector<std::string> g_order;

class OrderProbe : public Component {
 public:
  void FixedUpdate() override { g_order.push_back("fixed"); }
  void Update() override { g_order.push_back("update"); }
  void LateUpdate() override { g_order.push_back("late"); }
  void OnGUI() override { g_order.push_back("gui"); }
};
DB_REGISTER_COMPONENT(OrderProbe);

class LoopTest : public dbtest::EngineTest {};

// Waits before it logs, so starting it adds nothing to the log and each later frame adds one
// entry.
Routine Marker(const char* name) {
  while (true) {
    co_await NextFrame();
    g_order.push_back(name);
  }
}
Routine EndMarker() {
  while (true) {
    co_await EndOfFrame();
    g_order.push_back("endofframe");
  }
}

TEST_F(LoopTest, UpdateOrderWithinAFrame) {
  auto* go = GameObject::Create("o");
  auto* p = go->AddComponent<OrderProbe>();
  p->StartRoutine(Marker("routine"));
  p->StartRoutine(EndMarker());
  auto fixedHook = Engine::FixedStepHook().Subscribe([](float) { g_order.push_back("physics"); });
  auto renderHook = Engine::RenderHook().Subscribe([] { g_order.push_back("render"); });
  auto endHook = Engine::EndOfFrameHook().Subscribe([] { g_order.push_back("endhook"); });
  Tweens::DelayedCall(0, [] { g_order.push_back("tween"); }, false);
  // A first frame to settle in. Its entries are thrown away, and a new zero-delay call is queued
  // because the earlier one has already fired.
  dbtest::StepFrames(1);
  g_order.clear();
  Tweens::DelayedCall(0, [] { g_order.push_back("tween"); }, false);
  dbtest::StepFrames(1);
  fixedHook.Reset();
  renderHook.Reset();
  endHook.Reset();
  // 1/40 s frames: the accumulator gives one or two 0.02 s steps a frame.
  std::vector<std::string> tail(g_order.end() - 8, g_order.end());
  // The fixed steps are read from the front and the other phases as the last eight entries, so the
  // check holds whether the frame ran one fixed step or two.
  EXPECT_EQ(g_order[0], "fixed");
  EXPECT_EQ(g_order[1], "physics");
  EXPECT_EQ(tail, (std::vector<std::string>{"update", "routine", "tween", "late", "render", "gui", "endofframe", "endhook"}));
}

TEST_F(LoopTest, FixedStepsFollowScaledTime) {
  auto* go = GameObject::Create("o");
  go->AddComponent<OrderProbe>();
  g_order.clear();
  dbtest::StepFrames(40);  // one second
  // 40 frames of 0.025 s make 1 s, and 1 / 0.02 gives 50 steps.
  EXPECT_EQ(std::count(g_order.begin(), g_order.end(), "fixed"), 50);
  g_order.clear();
  Time::SetTimeScale(0);
  dbtest::StepFrames(40);
  // At time scale 0 no scaled time builds up, so no fixed step comes due, yet Update still runs
  // once a frame.
  EXPECT_EQ(std::count(g_order.begin(), g_order.end(), "fixed"), 0);
  EXPECT_EQ(std::count(g_order.begin(), g_order.end(), "update"), 40);
}

Routine Child(std::vector<std::string>* log) {
  log->push_back("child start");
  co_await WaitSeconds(0.05f);
  log->push_back("child end");
}
// Awaiting Child runs it at once up to its own wait, and Parent goes on only when Child has
// finished. Both write through the same pointer, so the log has to outlive them.
Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent start");
  co_await Child(log);
  log->push_back("parent after child");
  co_await WaitRealSeconds(0.1f);
  log->push_back("parent after real wait");
}

TEST_F(LoopTest, RoutinesAwaitChildrenAndRealTime) {
  auto* c = GameObject::Create("o")->AddComponent<OrderProbe>();
  std::vector<std::string> log;
  auto h = c->StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  Time::SetTimeScale(0);
  dbtest::StepFrames(5);
  EXPECT_EQ(log.size(), 2u);  // scaled wait stands still
  Time::SetTimeScale(1);
  // Two frames of 0.025 s cover the child's 0.05 s wait. The five frames at scale 0 counted for
  // nothing.
  dbtest::StepFrames(2);
  EXPECT_EQ(log.back(), "parent after child");
  Time::SetTimeScale(0);
  // Four frames of 0.025 s make up the 0.1 s wait.
  dbtest::StepFrames(4);  // real time runs on at time scale 0
  EXPECT_EQ(log.back(), "parent after real wait");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(LoopTest, RoutineStopsWhenItsObjectIsDeactivated) {
  auto* go = GameObject::Create("o");
  auto* c = go->AddComponent<OrderProbe>();
  std::vector<std::string> log;
  auto h = c->StartRoutine(Parent(&log));
  // Deactivation ends the routine for good. Ten frames after reactivation are 0.25 s, well past
  // the child's 0.05 s wait, and still nothing is added to the two entries.
  go->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  go->SetActive(true);
  dbtest::StepFrames(10);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(LoopTest, TweensEaseLoopAndSequence) {
  float v = 0;
  // With a getter the tween starts from the current value, here 0, and heads for 1 over 0.5 s, so
  // 0.25 s lands on 0.5.
  Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.5f)->SetEase(Ease::Linear);
  dbtest::StepFrames(10);  // 0.25 s
  EXPECT_NEAR(v, 0.5f, 1e-4);
  // Runs to 0.75 s in total, past the end, to show that the value stops exactly on its target.
  dbtest::StepFrames(20);
  EXPECT_FLOAT_EQ(v, 1.f);

  float y = 0;
  int steps = 0;
  // The first 0.25 s go up and the next 0.125 s come half of the way back, which gives 0.5 with
  // one step completed.
  auto yoyo = Tweens::Float([&](float x) { y = x; }, 0, 1, 0.25f)
                  ->SetEase(Ease::Linear)
                  ->SetLoops(-1, LoopType::Yoyo)
                  ->OnStepComplete([&] { ++steps; });
  dbtest::StepFrames(15);  // 0.375 s: halfway back
  EXPECT_NEAR(y, 0.5f, 1e-4);
  EXPECT_EQ(steps, 1);
  // Takes effect at once, without a frame. The callbacks hold references to y and steps, so the
  // tween must not outlive them.
  yoyo->Kill();
  EXPECT_FALSE(yoyo->IsActive());

  std::vector<std::string> log;
  float a = 0;
  auto seq = Tweens::NewSequence();
  // Timeline: the tween fills 0 to 0.1 s, the callback fires at 0.1 s, and the interval delays
  // completion to 0.2 s. Four frames reach the first mark and eight the second.
  seq->Append(Tweens::Float([&](float x) { a = x; }, 0, 1, 0.1f)->SetEase(Ease::Linear))
      ->AppendCallback([&] { log.push_back("cb"); })
      ->AppendInterval(0.1f)
      ->OnComplete([&] { log.push_back("done"); });
  seq->SetUpdate(true);
  Time::SetTimeScale(0);  // unscaled sequence runs while paused
  dbtest::StepFrames(4);
  EXPECT_FLOAT_EQ(a, 1.f);
  EXPECT_EQ(log, (std::vector<std::string>{"cb"}));
  dbtest::StepFrames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
}

TEST_F(LoopTest, TweenOnDestroyedTargetIsKilledSilently) {
  auto* go = GameObject::Create("o");
  bool completed = false;
  auto t = Tweens::Scale(go->GetTransform(), 2.f, 1.f)->OnComplete([&] { completed = true; });
  dbtest::StepFrames(2);
  World::Destroy(go);
  // 50 frames are 1.25 s, longer than the 1 s tween, so a tween that had survived would have
  // completed by now.
  dbtest::StepFrames(50);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(completed);

  // The same inside a sequence: the part whose target went touches nothing
  // more, the other parts play out.
  auto* gone = GameObject::Create("gone");
  int setsAfterDestroy = 0;
  bool destroyed = false;
  float kept = 0;
  auto seq = Tweens::NewSequence();
  // Adds the flag as 0 or 1, so only setter calls made after the flag is raised are counted.
  seq->Append(Tweens::Float([&](float) { setsAfterDestroy += destroyed; }, 0.f, 1.f, 1.f)->SetTarget(gone));
  seq->Join(Tweens::Float([&](float v) { kept = v; }, 0.f, 3.f, 1.f));
  dbtest::StepFrames(2);
  World::Destroy(gone);
  // Destruction happens at the end of a frame, so the flag is raised only after this one. A setter
  // call during it would be legitimate.
  dbtest::StepFrames(1);
  destroyed = true;
  dbtest::StepFrames(50);
  EXPECT_EQ(setsAfterDestroy, 0);
  EXPECT_FLOAT_EQ(kept, 3);
}

}  // namespace

namespace {

TEST_F(LoopTest, WorkPostedFromOtherThreadsRunsOnTheNextFrameInOrder) {
  std::vector<int> seen;
  std::vector<std::thread> threads;
  // Each closure copies t and i but refers to seen. The vector needs no lock because the worker
  // threads only post, and the pushes happen later on the main loop.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < 100; ++i) eng::MainThreadQueue::Post([t, i, &seen] { seen.push_back(t * 1000 + i); });
    });
  for (auto& th : threads) th.join();
  EXPECT_TRUE(seen.empty());  // nothing runs off the main loop
  dbtest::StepFrames(1);
  ASSERT_EQ(seen.size(), 400u);
  // Each thread's work keeps its posting order.
  std::vector<int> last(4, -1);
  // A value such as 2037 is item 37 of thread 2. Threads may interleave, so order is compared per
  // thread only, and starting from -1 lets item 0 pass.
  for (int v : seen) {
    EXPECT_GT(v % 1000, last[v / 1000]);
    last[v / 1000] = v % 1000;
  }
}

}  // namespace
