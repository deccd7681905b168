#pragma once
// Routines: C++20 coroutines that resume across frames.
//
//   Routine Blink(Light* l) {
//     while (true) { l->Toggle(); co_await WaitSeconds(0.5f); }
//   }
//   component->StartRoutine(Blink(light));
//
// A routine runs at once up to its first wait, then the scheduler resumes it
// in the frame's routine phase (or at the end of the frame for EndOfFrame).
// `co_await Child()` runs a child routine inline and continues when it ends;
// `co_await handle` waits for a routine started elsewhere.
#include <coroutine>
#include <functional>
#include <memory>

namespace eng {

class Component;
struct RoutineEntry;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, EndOfFrame, Other };

class Routine {
 public:
  struct promise_type {
    RoutineEntry* Entry = nullptr;
    std::coroutine_handle<> Continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

  bool Valid() const { return static_cast<bool>(_h); }
  Handle Release() {
    auto h = _h;
    _h = {};
    return h;
  }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle _h;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : _entry(std::move(e)) {}
  bool IsRunning() const;
  std::weak_ptr<RoutineEntry> Entry() const { return _entry; }

  // Waiting on a routine started elsewhere.
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineEntry> _entry;
};

// --- waits ---
struct RoutineWait {
  WaitKind Kind = WaitKind::NextFrame;
  float Seconds = 0;
  std::function<bool()> Predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

inline RoutineWait NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline RoutineWait WaitSeconds(float s) { return {WaitKind::ScaledSeconds, s, {}}; }
inline RoutineWait WaitRealSeconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
inline RoutineWait WaitUntil(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }
inline RoutineWait WaitWhile(std::function<bool()> p) {
  return {WaitKind::Until, 0, [p = std::move(p)] { return !p(); }};
}
inline RoutineWait EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }

// The scheduler, driven by the main loop.
class RoutineScheduler {
 public:
  static RoutineHandle Start(Component* owner, Routine routine);
  static void Stop(const RoutineHandle& h);
  static void StopAll(const Component* owner);
  // Resumes every routine whose wait is over (not EndOfFrame waits).
  static void Tick();
  static void TickEndOfFrame();
  static int Count();
  // Destroys every routine (engine shutdown).
  static void Clear();
};

}  // namespace eng
