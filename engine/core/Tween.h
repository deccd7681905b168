#pragma once
// Tweens: a value moved from where it is toward a target over time.
//
//   Tweens::Scale(tf, Vec3(1.2f), 0.2f)->SetEase(Ease::OutBack)->SetLoops(2, LoopType::Yoyo);
//   auto s = Tweens::NewSequence();
//   s->Append(Tweens::Float(get, set, 1, 0.3f))->AppendInterval(1)->AppendCallback(done);
//
// A tween lives from its creation until it completes or is killed; the main
// loop advances it in scaled time, or in unscaled time after SetUpdate(true).
// "From" values are read when the tween starts (after its delay). A tween
// with a target is killed silently once that object is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {

class Transform;

enum class Ease {
  Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InBack, OutBack, InOutBack, InElastic, OutElastic, InBounce, OutBounce,
  InOutBounce
};
enum class LoopType { Restart, Yoyo, Incremental };

float Evaluate(Ease ease, float t);

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  TweenPtr SetDelay(float seconds);
  TweenPtr SetEase(Ease ease);
  TweenPtr SetEase(std::function<float(float)> curve);  // curve over [0, 1]
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
  TweenPtr SetUpdate(bool ignoreTimeScale);
  TweenPtr SetTarget(const Object* target);
  TweenPtr SetRelative(bool relative = true);
  TweenPtr OnStart(std::function<void()> h);
  TweenPtr OnUpdate(std::function<void()> h);
  TweenPtr OnStepComplete(std::function<void()> h);
  TweenPtr OnComplete(std::function<void()> h);
  TweenPtr OnKill(std::function<void()> h);

  void Kill(bool complete = false);
  void Complete();  // jump to the end and complete
  void Pause() { _paused = true; }
  void Play() { _paused = false; }
  bool IsActive() const { return !_killed; }
  bool IsPlaying() const { return !_killed && !_paused; }
  bool IsComplete() const { return _completed; }
  bool IgnoresTimeScale() const { return _unscaled; }
  float Duration() const { return _duration; }
  float Delay() const { return _delay; }
  int Loops() const { return _loops; }
  // Delay plus every loop; infinite for endless loops.
  float FullDuration() const;
  float Elapsed() const { return _elapsed; }

  // --- driven by the tween manager or a parent sequence ---
  // Advances; returns true when the tween has finished.
  bool Advance(float dt);
  void GotoTime(float t);  // t counts from the start of the delay
  bool InSequence() const { return _inSequence; }
  bool TargetGone() const;
  bool IsTarget(const Object* o) const {
    auto tok = o->LifeToken();
    return _hasTarget && !_target.owner_before(tok) && !tok.owner_before(_target);
  }

 protected:
  friend class Sequence;
  virtual void Begin() {}                    // read "from" values
  virtual void Apply(float eased, int loop) = 0;
  float _duration = 0;
  bool _relative = false;
  LoopType _loopType = LoopType::Restart;

 private:
  void Finish(bool fireComplete);
  float _delay = 0;
  int _loops = 1;
  Ease _ease = Ease::OutQuad;
  std::function<float(float)> _curve;
  bool _unscaled = false;
  bool _paused = false;
  bool _killed = false;
  bool _completed = false;
  bool _begun = false;
  bool _inSequence = false;
  bool _hasTarget = false;
  std::weak_ptr<void> _target;
  float _elapsed = 0;
  int _lastLoop = 0;
  std::function<void()> _onStart, _onUpdate, _onStep, _onComplete, _onKill;
};

template <class V>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<V()> get, std::function<void(V)> set, V to, float duration)
      : _get(std::move(get)), _set(std::move(set)), _to(to) {
    _duration = duration;
  }
  ValueTween(std::function<void(V)> set, V from, V to, float duration)
      : _set(std::move(set)), _from(from), _to(to), _fixedFrom(true) {
    _duration = duration;
  }

 protected:
  void Begin() override {
    if (!_fixedFrom && _get) _from = _get();
    _end = _relative ? _from + _to : _to;
  }
  void Apply(float e, int loop) override {
    V d = _end - _from;
    V base = _from;
    if (_loopType == LoopType::Incremental) base = base + d * static_cast<float>(loop);
    if (_set) _set(base + d * e);
  }

 private:
  std::function<V()> _get;
  std::function<void(V)> _set;
  V _from{}, _to{}, _end{};
  bool _fixedFrom = false;
};

class Sequence final : public Tween {
 public:
  std::shared_ptr<Sequence> Append(TweenPtr t);
  std::shared_ptr<Sequence> Join(TweenPtr t);  // starts with the last appended
  std::shared_ptr<Sequence> Insert(float at, TweenPtr t);
  std::shared_ptr<Sequence> AppendInterval(float seconds);
  std::shared_ptr<Sequence> AppendCallback(std::function<void()> h);
  std::shared_ptr<Sequence> InsertCallback(float at, std::function<void()> h);

 protected:
  void Begin() override;
  void Apply(float eased, int loop) override;

 private:
  struct Item {
    float At;
    TweenPtr T;
    std::function<void()> Callback;
    bool Fired = false;
  };
  std::shared_ptr<Sequence> Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
  void Add(float at, TweenPtr t);
  std::vector<Item> _items;
  float _lastAppendAt = 0;
  float _lastTime = -1;
  int _lastLoopSeen = 0;
};
using SequencePtr = std::shared_ptr<Sequence>;

class Tweens {
 public:
  static TweenPtr Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  static TweenPtr Float(std::function<void(float)> set, float from, float to, float duration);
  static TweenPtr Int(std::function<void(int)> set, int from, int to, float duration);
  static TweenPtr Vector(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
  static TweenPtr Vector2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
  static TweenPtr ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);

  static TweenPtr Move(Transform* t, Vec3 to, float duration);
  static TweenPtr LocalMove(Transform* t, Vec3 to, float duration);
  static TweenPtr Scale(Transform* t, Vec3 to, float duration);
  static TweenPtr Scale(Transform* t, float to, float duration);
  static TweenPtr Rotate(Transform* t, Quat to, float duration);
  static TweenPtr LocalRotate(Transform* t, Quat to, float duration);
  // Interpolates Euler angles, so turns beyond 360 degrees spin fully.
  static TweenPtr LocalRotateEuler(Transform* t, Vec3 toDegrees, float duration);
  // Through the points (world positions) at constant speed; Catmull-Rom when smooth.
  static TweenPtr Path(Transform* t, std::vector<Vec3> points, float duration, bool smooth = false);
  static TweenPtr Punch(Transform* t, Vec3 scalePunch, float duration, int vibrato = 6);

  // Calls h once after seconds (a dummy tween).
  static TweenPtr DelayedCall(float seconds, std::function<void()> h, bool ignoreTimeScale);
  static SequencePtr NewSequence();

  static int KillTarget(const Object* target, bool complete = false);
  static int Count();
  static void Update(float scaledDt, float unscaledDt);  // main loop
  static void Clear();
};

}  // namespace eng
