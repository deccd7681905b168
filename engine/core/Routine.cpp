/*
 * Runs coroutines across frames from one list of entries. Start takes over a routine's frame, runs
 * it to its first wait and keeps an entry; the await_suspend of each wait records there which
 * frame stopped and why. Tick and TickEndOfFrame resume entries whose wait is over, in start
 * order. Stopping only sets a flag, and Sweep destroys the frames of routines that ended, were
 * stopped or lost their owner. The frame count must advance between ticks, or frame and time waits
 * never become ready.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

// One started routine: its root frame, the innermost frame that is waiting,
// and what it waits for. Frames are only destroyed by the scheduler's sweep,
// never while they run.
struct RoutineEntry {
  Routine::Handle Root;
  // Differs from Root while an awaited child is waiting; resuming it continues the child directly,
  // not the parent.
  std::coroutine_handle<> Current;
  const Component* Owner = nullptr;
  // Tested for expiry in place of touching Owner, which may dangle by then. Without an owner this
  // test is skipped.
  std::weak_ptr<void> OwnerToken;
  WaitKind Kind = WaitKind::None;
  double Until = 0;
  uint64_t SuspendFrame = 0;
  std::function<bool()> Predicate;
  std::weak_ptr<RoutineEntry> Awaited;
  bool Done = false;
  bool Stopped = false;
  bool Running = false;
};

namespace {

// Scheduler state: every started routine in start order.
struct SchedulerState {
  std::vector<std::shared_ptr<RoutineEntry>> Entries;
  bool Ticking = false;
};

SchedulerState& Scheduler() {
  static SchedulerState s;
  return s;
}

void Resume(RoutineEntry& e) {
  // Cleared before resume(), because the routine records its next wait from inside that call.
  e.Kind = WaitKind::None;
  e.Running = true;
  e.Current.resume();
  e.Running = false;
}

bool Dead(const RoutineEntry& e) {
  return e.Done || e.Stopped || (e.Owner && e.OwnerToken.expired());
}

void Sweep() {
  auto& v = Scheduler().Entries;
  auto it = std::remove_if(v.begin(), v.end(), [](const std::shared_ptr<RoutineEntry>& e) {
    // A frame must not be destroyed while it executes, even if the routine stopped itself; a later
    // sweep takes it.
    if (e->Running || !Dead(*e)) return false;
    if (e->Root) e->Root.destroy();
    e->Root = {};
    e->Done = true;
    return true;
  });
  v.erase(it, v.end());
}

void Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind) {
  RoutineEntry* e = h.promise().Entry;
  e->Current = h;
  e->Kind = kind;
  e->SuspendFrame = Time::FrameCount();
}

}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // A child hands control straight back to its parent. Only a root, which has no continuation,
  // marks the entry done.
  if (p.Continuation) return p.Continuation;
  if (p.Entry) p.Entry->Done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("routine ended by an exception");
  if (Entry) Entry->Stopped = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (_h) _h.destroy();
    _h = o._h;
    o._h = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_h) _h.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  _h.promise().Continuation = parent;
  // The child shares its parent's entry, so a wait inside the child suspends the whole chain.
  // Returning its handle starts the child at once.
  _h.promise().Entry = parent.promise().Entry;
  return _h;
}

bool RoutineHandle::IsRunning() const {
  auto e = _entry.lock();
  return e && !Dead(*e);
}

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  Suspend(h, WaitKind::Other);
  h.promise().Entry->Awaited = _entry;
}

void RoutineWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  Suspend(h, Kind);
  RoutineEntry* e = h.promise().Entry;
  // WaitSeconds(0.5) at scaled time 2.0 sets Until to 2.5. Scaled time stands still while the time
  // scale is 0, and so does this wait.
  if (Kind == WaitKind::ScaledSeconds) e->Until = Time::TimeSinceStart() + Seconds;
  if (Kind == WaitKind::RealSeconds) e->Until = Time::RealtimeSinceStartup() + Seconds;
  if (Kind == WaitKind::Until) e->Predicate = Predicate;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto e = std::make_shared<RoutineEntry>();
  // Released so that the Routine parameter does not destroy the frame when Start returns.
  e->Root = routine.Release();
  e->Root.promise().Entry = e.get();
  e->Current = e->Root;
  e->Owner = owner;
  if (owner) e->OwnerToken = owner->LifeToken();
  // Listed before the first run, so a StopAll called from inside the routine reaches it too.
  Scheduler().Entries.push_back(e);
  Resume(*e);
  // Tick and TickEndOfFrame index into the list, so nothing may be removed until their pass ends.
  if (!Scheduler().Ticking) Sweep();
  return RoutineHandle(e);
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
  if (auto e = h.Entry().lock()) e->Stopped = true;
  if (!Scheduler().Ticking) Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : Scheduler().Entries)
    if (e->Owner == owner) e->Stopped = true;
  if (!Scheduler().Ticking) Sweep();
}

void RoutineScheduler::Tick() {
  auto& s = Scheduler();
  s.Ticking = true;
  const uint64_t frame = Time::FrameCount();
  const double now = Time::TimeSinceStart();
  const double real = Time::RealtimeSinceStartup();
  // Routines started during the pass wait for the next one.
  const size_t n = s.Entries.size();
  for (size_t i = 0; i < n; ++i) {
    // Entries are heap-allocated and only swept after the pass, so a raw
    // pointer stays valid even if a resumed routine starts another.
    RoutineEntry* e = s.Entries[i].get();
    if (e->Done || e->Stopped || e->Running || e->Kind == WaitKind::EndOfFrame) continue;
    if (e->Owner && e->OwnerToken.expired()) continue;
    bool ready = false;
    switch (e->Kind) {
      // A wait begun in frame 10 is ready in frame 11 at the earliest, even for zero seconds.
      case WaitKind::NextFrame: ready = e->SuspendFrame < frame; break;
      case WaitKind::ScaledSeconds: ready = e->SuspendFrame < frame && now >= e->Until; break;
      case WaitKind::RealSeconds: ready = e->SuspendFrame < frame && real >= e->Until; break;
      case WaitKind::Until: ready = e->SuspendFrame < frame && e->Predicate && e->Predicate(); break;
      case WaitKind::Other: {
        // A swept entry locks to null and counts as ended. There is no frame check, so a waiter
        // listed after the awaited routine can resume in the same pass.
        auto a = e->Awaited.lock();
        ready = !a || Dead(*a);
        break;
      }
      default: break;
    }
    if (ready) Resume(*e);
  }
  s.Ticking = false;
  Sweep();
}

void RoutineScheduler::TickEndOfFrame() {
  auto& s = Scheduler();
  s.Ticking = true;
  const size_t n = s.Entries.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = s.Entries[i].get();
    // Each entry is visited once per pass, so a routine that waits for EndOfFrame again resumes at
    // the next call.
    if (!Dead(*e) && !e->Running && e->Kind == WaitKind::EndOfFrame) Resume(*e);
  }
  s.Ticking = false;
  Sweep();
}

int RoutineScheduler::Count() {
  int n = 0;
  // Dead entries can still be listed during a pass, so they are left out of the count.
  for (auto& e : Scheduler().Entries)
    if (!Dead(*e)) ++n;
  return n;
}

void RoutineScheduler::Clear() {
  for (auto& e : Scheduler().Entries) e->Stopped = true;
  Sweep();
}

}  // namespace eng
