/*
 * Runs tweens as clocks that turn elapsed time into a loop number and an eased fraction, then hand
 * both to a virtual Apply. The factories build a tween and put it in a shared list. Update walks
 * that list, gives each entry the scaled or unscaled step through Advance, and afterwards drops
 * the killed ones. Advance calls GotoTime, which runs Begin once the delay is over, then Apply and
 * the callbacks. A sequence is itself a tween: it takes its children off the shared list and
 * positions them through GotoTime, so their time comes from the parent alone.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"

namespace eng {
namespace {

// Tween manager state: every live top-level tween in creation order.
struct TweenState {
  std::vector<TweenPtr> Live;
  // Holds tweens created while Update is walking Live. They move over after the walk, so their
  // first step comes in the next Update and Live does not grow under the loop.
  std::vector<TweenPtr> Added;
  bool Updating = false;
};
TweenState& TweenLists() {
  static TweenState s;
  return s;
}

// Returns the same concrete pointer type it was given, which lets NewSequence hand out a
// SequencePtr without a cast. The list's own reference keeps the tween running even if the caller
// drops the result.
template <class T>
std::shared_ptr<T> Track(std::shared_ptr<T> t) {
  if (TweenLists().Updating) TweenLists().Added.push_back(t);
  else TweenLists().Live.push_back(t);
  return t;
}

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal curvature, each shifted to its low point and lifted by a constant so
// that neighbours meet at 1. At t = 1 the last one gives 7.5625 * (0.125 / 2.75)^2 + 0.984375 = 1.
float BounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease e, float t) {
  // Only the input is limited. The Back and Elastic curves still return values outside 0 to 1, so
  // setters must cope with overshoot.
  t = std::clamp(t, 0.f, 1.f);
  constexpr float s = 1.70158f, s2 = s * 1.525f;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The InOut curves join two mirrored halves at 0.5. Here t = 0.75 gives 1 - 0.5^2 / 2 = 0.875,
    // the mirror of 0.125 at t = 0.25.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: return 1 + (s + 1) * std::pow(t - 1, 3.f) + s * std::pow(t - 1, 2.f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.f) * ((s2 + 1) * 2 * t - s2)) / 2
                      : (std::pow(2 * t - 2, 2.f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
    case Ease::InElastic:
      // The formula gives about -0.0005 at t = 0, so the ends are returned exactly to keep the
      // value from jumping at the start.
      if (t == 0 || t == 1) return t;
      return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi) / 3);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi) / 3) + 1;
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
  }
  return t;
}

TweenPtr Tween::SetDelay(float s) { _delay = std::max(0.f, s); return shared_from_this(); }
// GotoTime prefers a custom curve over the enum, so the curve must be cleared for this choice to
// take effect.
TweenPtr Tween::SetEase(Ease e) { _ease = e; _curve = nullptr; return shared_from_this(); }
TweenPtr Tween::SetEase(std::function<float(float)> c) { _curve = std::move(c); return shared_from_this(); }
TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1. Zero becomes 1, so a tween runs at least
  // once.
  _loops = loops < 0 ? -1 : std::max(1, loops);
  _loopType = type;
  return shared_from_this();
}
TweenPtr Tween::SetUpdate(bool ignoreTimeScale) { _unscaled = ignoreTimeScale; return shared_from_this(); }
TweenPtr Tween::SetTarget(const Object* target) {
  // An empty weak pointer also reads as expired, so this flag is what separates a tween without a
  // target from one whose target is gone.
  _hasTarget = target != nullptr;
  _target = target ? target->LifeToken() : std::weak_ptr<void>();
  return shared_from_this();
}
TweenPtr Tween::SetRelative(bool r) { _relative = r; return shared_from_this(); }
TweenPtr Tween::OnStart(std::function<void()> h) { _onStart = std::move(h); return shared_from_this(); }
TweenPtr Tween::OnUpdate(std::function<void()> h) { _onUpdate = std::move(h); return shared_from_this(); }
TweenPtr Tween::OnStepComplete(std::function<void()> h) { _onStep = std::move(h); return shared_from_this(); }
TweenPtr Tween::OnComplete(std::function<void()> h) { _onComplete = std::move(h); return shared_from_this(); }
TweenPtr Tween::OnKill(std::function<void()> h) { _onKill = std::move(h); return shared_from_this(); }

float Tween::FullDuration() const {
  if (_loops < 0) return std::numeric_limits<float>::infinity();
  // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
  return _delay + _duration * static_cast<float>(_loops);
}

bool Tween::TargetGone() const { return _hasTarget && _target.expired(); }

void Tween::Kill(bool complete) {
  if (_killed) return;
  if (complete) {
    Complete();
    return;
  }
  // Set before the handler runs, so a Kill made from inside it returns at once and OnKill fires a
  // single time.
  _killed = true;
  if (_onKill) {
    auto h = std::move(_onKill);
    h();
  }
}

void Tween::Complete() {
  if (_killed) return;
  // An endless tween has no end to jump to, so it is killed where it stands and OnComplete does
  // not fire.
  if (_loops < 0) {
    Kill();
    return;
  }
  // If the tween has not begun, this also runs Begin and OnStart, so the end value is applied from
  // a properly read start.
  GotoTime(FullDuration());
  Finish(true);
}

void Tween::Finish(bool fireComplete) {
  if (_killed) return;
  // Set first so that IsComplete is already true inside OnComplete. OnKill follows from the Kill
  // below.
  _completed = true;
  if (fireComplete && _onComplete) {
    auto h = _onComplete;
    h();
  }
  Kill();
}

// Places the tween at an absolute time, which may lie before the previous one when a parent
// sequence rewinds.
void Tween::GotoTime(float t) {
  // Inside a sequence too: a tween whose target is gone touches nothing.
  if (_killed || TargetGone()) return;
  _elapsed = t;
  if (t < _delay) return;
  if (!_begun) {
    _begun = true;
    Begin();
    if (_onStart) _onStart();
  }
  float local = t - _delay;
  int loop = 0;
  float frac;
  // With no length there is nothing to divide by: the tween goes straight to the end of its last
  // loop.
  if (_duration <= 0) {
    loop = _loops < 0 ? 0 : _loops - 1;
    frac = 1;
  } else {
    // With duration 2 and local 5, n is 2 and frac is (5 - 4) / 2 = 0.5: halfway through the third
    // loop.
    float n = std::floor(local / _duration);
    loop = static_cast<int>(n);
    frac = (local - n * _duration) / _duration;
    // Exactly at the end the division yields one loop too many at fraction 0, which would show the
    // start value. With duration 2, 3 loops and local 6, loop 3 becomes loop 2 at fraction 1.
    if (_loops >= 0 && loop >= _loops) {
      loop = _loops - 1;
      frac = 1;
    }
  }
  float p = frac;
  // Odd loops are reversed before easing, so the way back retraces the same curve.
  if (_loopType == LoopType::Yoyo && (loop % 2) == 1) p = 1 - frac;
  float e = _curve ? _curve(p) : Evaluate(_ease, p);
  Apply(e, loop);
  if (_onUpdate) _onUpdate();
  // A long step can cross several loops, and each crossing is reported. The end of the last loop
  // is not a crossing, so Advance reports it.
  while (_lastLoop < loop) {
    _lastLoop++;
    if (_onStep) _onStep();
  }
}

bool Tween::Advance(float dt) {
  if (_killed) return true;
  // Tested before the pause flag, so a paused tween also goes away with its target.
  if (TargetGone()) {
    Kill();
    return true;
  }
  if (_paused) return false;
  GotoTime(_elapsed + dt);
  // A callback run by GotoTime may have killed this tween, in which case it must not complete as
  // well.
  if (_killed) return true;
  if (_loops >= 0 && _elapsed >= FullDuration()) {
    if (_onStep) _onStep();
    Finish(true);
    return true;
  }
  return false;
}

// --- Sequence ---

void Sequence::Add(float at, TweenPtr t) {
  if (!t) return;
  t->_inSequence = true;
  // A tween handed to a sequence leaves the manager's list.
  auto& live = TweenLists().Live;
  live.erase(std::remove(live.begin(), live.end(), t), live.end());
  auto& added = TweenLists().Added;
  added.erase(std::remove(added.begin(), added.end(), t), added.end());
  _items.push_back({at, t, nullptr});
  // The child's length is read here, so its delay and loops must be set before it is added; later
  // changes do not extend the sequence.
  _duration = std::max(_duration, at + t->FullDuration());
}

SequencePtr Sequence::Append(TweenPtr t) {
  // Remembered before Add extends the sequence. Appending 2 s and then 1 s leaves this at 2, so a
  // Join starts beside the second tween.
  _lastAppendAt = _duration;
  Add(_duration, std::move(t));
  return Self();
}
SequencePtr Sequence::Join(TweenPtr t) {
  Add(_lastAppendAt, std::move(t));
  return Self();
}
SequencePtr Sequence::Insert(float at, TweenPtr t) {
  Add(at, std::move(t));
  return Self();
}
SequencePtr Sequence::AppendInterval(float s) {
  _lastAppendAt = _duration;
  _duration += std::max(0.f, s);
  return Self();
}
SequencePtr Sequence::AppendCallback(std::function<void()> h) {
  _items.push_back({_duration, nullptr, std::move(h)});
  return Self();
}
SequencePtr Sequence::InsertCallback(float at, std::function<void()> h) {
  _items.push_back({at, nullptr, std::move(h)});
  _duration = std::max(_duration, at);
  return Self();
}

// Apply turns the eased fraction back into seconds, so any other curve would warp the children's
// time. This replaces an ease chosen earlier, and it runs before GotoTime evaluates the first one.
void Sequence::Begin() { SetEase(Ease::Linear); }

void Sequence::Apply(float eased, int loop) {
  float time = eased * _duration;
  if (loop != _lastLoopSeen) {
    // A new loop re-arms the callbacks, and a last time of -1 lets one placed at 0 fire again.
    _lastLoopSeen = loop;
    _lastTime = -1;
    for (auto& it : _items) it.Fired = false;
  }
  for (auto& it : _items) {
    if (it.T) {
      // A child that has begun is still driven when time falls before its start, clamped to 0, so
      // a rewind brings it back. With time 2 and At 1.5 it goes to 0.5.
      if (time >= it.At || it.T->_begun) it.T->GotoTime(std::max(0.f, time - it.At));
    } else if (!it.Fired && time >= it.At && _lastTime < it.At + 1e-7f) {
      it.Fired = true;
      if (it.Callback) it.Callback();
    }
  }
  _lastTime = time;
}

// --- factories ---

TweenPtr Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to, float d) {
  return Track(std::make_shared<ValueTween<float>>(std::move(get), std::move(set), to, d));
}
TweenPtr Tweens::Float(std::function<void(float)> set, float from, float to, float d) {
  return Track(std::make_shared<ValueTween<float>>(std::move(set), from, to, d));
}
TweenPtr Tweens::Int(std::function<void(int)> set, int from, int to, float d) {
  // Interpolates as float and rounds to the nearest integer, halves away from zero. Floats hold
  // every whole number exactly only up to 16777216.
  return Track(std::make_shared<ValueTween<float>>(
      [set = std::move(set)](float v) { set(static_cast<int>(std::lround(v))); }, static_cast<float>(from),
      static_cast<float>(to), d));
}
TweenPtr Tweens::Vector(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d) {
  return Track(std::make_shared<ValueTween<Vec3>>(std::move(get), std::move(set), to, d));
}
TweenPtr Tweens::Vector2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float d) {
  return Track(std::make_shared<ValueTween<Vec2>>(std::move(get), std::move(set), to, d));
}
TweenPtr Tweens::ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
  return Track(std::make_shared<ValueTween<Vec4>>([get = std::move(get)] { return get().ToVec4(); },
                                                  [set = std::move(set)](Vec4 v) { set(Color::FromVec4(v)); },
                                                  to.ToVec4(), d));
}

TweenPtr Tweens::Move(Transform* t, Vec3 to, float d) {
  // The lambdas hold a raw pointer. SetTarget makes GotoTime stop before calling them once the
  // transform is gone.
  return Vector([t] { return t->Position(); }, [t](Vec3 v) { t->SetPosition(v); }, to, d)->SetTarget(t);
}
TweenPtr Tweens::LocalMove(Transform* t, Vec3 to, float d) {
  return Vector([t] { return t->LocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, to, d)->SetTarget(t);
}
TweenPtr Tweens::Scale(Transform* t, Vec3 to, float d) {
  return Vector([t] { return t->LocalScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, to, d)->SetTarget(t);
}
TweenPtr Tweens::Scale(Transform* t, float to, float d) { return Scale(t, Vec3(to), d); }

namespace {
class RotateTween final : public Tween {
 public:
  RotateTween(Transform* t, Quat to, float d, bool local) : _t(t), _to(to), _local(local) { _duration = d; }

 protected:
  // Slerp follows the shorter arc from this rotation, so turns past 180 degrees need
  // LocalRotateEuler.
  void Begin() override { _from = _local ? _t->LocalRotation() : _t->Rotation(); }
  void Apply(float e, int) override {
    Quat q = glm::slerp(_from, _to, e);
    if (_local) _t->SetLocalRotation(q);
    else _t->SetRotation(q);
  }

 private:
  Transform* _t;
  Quat _from{1, 0, 0, 0}, _to;
  bool _local;
};

class PathTween final : public Tween {
 public:
  PathTween(Transform* t, std::vector<Vec3> pts, float d, bool smooth) : _t(t), _pts(std::move(pts)), _smooth(smooth) {
    _duration = d;
  }

 protected:
  void Begin() override {
    // The current position becomes the first point, so the caller lists only the points still to
    // reach.
    _pts.insert(_pts.begin(), _t->Position());
    _len.assign(1, 0.f);
    for (size_t i = 1; i < _pts.size(); ++i) _len.push_back(_len.back() + glm::length(_pts[i] - _pts[i - 1]));
  }
  void Apply(float e, int) override {
    if (_pts.size() < 2 || _len.back() <= 0) return;
    float dist = e * _len.back();
    // Finds the segment holding dist. With running lengths 0, 3, 7 and e = 0.5, dist is 3.5, i
    // ends at 2 and u is 0.5 / 4 = 0.125.
    size_t i = 1;
    while (i + 1 < _pts.size() && _len[i] < dist) ++i;
    float seg = _len[i] - _len[i - 1];
    // Two equal points in a row make a segment of no length, which counts as finished instead of
    // dividing by zero.
    float u = seg > 0 ? (dist - _len[i - 1]) / seg : 1;
    if (!_smooth) {
      _t->SetPosition(glm::mix(_pts[i - 1], _pts[i], u));
      return;
    }
    // At either end of the path the missing neighbour is replaced by the end point itself.
    Vec3 p0 = _pts[i >= 2 ? i - 2 : 0], p1 = _pts[i - 1], p2 = _pts[i], p3 = _pts[std::min(i + 1, _pts.size() - 1)];
    float u2 = u * u, u3 = u2 * u;
    _t->SetPosition(0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                            (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3));
  }

 private:
  Transform* _t;
  std::vector<Vec3> _pts;
  std::vector<float> _len;
  bool _smooth;
};

class PunchTween final : public Tween {
 public:
  PunchTween(Transform* t, Vec3 punch, float d, int vibrato) : _t(t), _punch(punch), _vibrato(vibrato) {
    _duration = d;
  }

 protected:
  void Begin() override { _base = _t->LocalScale(); }
  // A sine of vibrato half-waves fades out linearly, so the scale returns to its base at e = 1.
  // With vibrato 6 the first peak, at e = 1/12, reaches 11/12 of the punch.
  void Apply(float e, int) override {
    float decay = 1 - e;
    float wave = std::sin(e * kPi * static_cast<float>(_vibrato));
    _t->SetLocalScale(_base + _punch * wave * decay);
  }

 private:
  Transform* _t;
  Vec3 _punch, _base{1};
  int _vibrato;
};

class DummyTween final : public Tween {
 public:
  explicit DummyTween(float d) { _duration = d; }

 protected:
  void Apply(float, int) override {}
};
}  // namespace

TweenPtr Tweens::Rotate(Transform* t, Quat to, float d) {
  return Track(std::make_shared<RotateTween>(t, to, d, false))->SetTarget(t);
}
TweenPtr Tweens::LocalRotate(Transform* t, Quat to, float d) {
  return Track(std::make_shared<RotateTween>(t, to, d, true))->SetTarget(t);
}
TweenPtr Tweens::LocalRotateEuler(Transform* t, Vec3 to, float d) {
  return Vector([t] { return t->LocalEulerAngles(); }, [t](Vec3 v) { t->SetLocalEulerAngles(v); }, to, d)
      ->SetTarget(t);
}
TweenPtr Tweens::Path(Transform* t, std::vector<Vec3> pts, float d, bool smooth) {
  // Linear replaces the default OutQuad, which would slow the motion down towards the last point.
  return Track(std::make_shared<PathTween>(t, std::move(pts), d, smooth))->SetTarget(t)->SetEase(Ease::Linear);
}
TweenPtr Tweens::Punch(Transform* t, Vec3 punch, float d, int vibrato) {
  return Track(std::make_shared<PunchTween>(t, punch, d, vibrato))->SetTarget(t)->SetEase(Ease::Linear);
}

TweenPtr Tweens::DelayedCall(float seconds, std::function<void()> h, bool ignoreTimeScale) {
  return Track(std::make_shared<DummyTween>(std::max(0.f, seconds)))
      ->SetEase(Ease::Linear)
      ->SetUpdate(ignoreTimeScale)
      ->OnComplete(std::move(h));
}

SequencePtr Tweens::NewSequence() { return Track(std::make_shared<Sequence>()); }

int Tweens::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  // Works on a copy because Kill can run callbacks that create tweens or build sequences, which
  // changes both lists. Children of a sequence are in neither list and are not found here.
  auto live = TweenLists().Live;
  live.insert(live.end(), TweenLists().Added.begin(), TweenLists().Added.end());
  for (auto& t : live)
    if (t->IsActive() && t->IsTarget(target)) {
      t->Kill(complete);
      ++n;
    }
  return n;
}

int Tweens::Count() {
  int n = 0;
  for (auto& t : TweenLists().Live)
    if (t->IsActive()) ++n;
  return n + static_cast<int>(TweenLists().Added.size());
}

void Tweens::Update(float scaledDt, float unscaledDt) {
  auto& s = TweenLists();
  s.Updating = true;
  for (size_t i = 0; i < s.Live.size(); ++i) {
    // This reference keeps the tween alive while its callbacks run, even if they drop it from the
    // list.
    TweenPtr t = s.Live[i];
    if (t->InSequence()) continue;
    t->Advance(t->IgnoresTimeScale() ? unscaledDt : scaledDt);
  }
  s.Updating = false;
  s.Live.erase(std::remove_if(s.Live.begin(), s.Live.end(),
                              [](const TweenPtr& t) { return !t->IsActive() || t->InSequence(); }),
               s.Live.end());
  for (auto& t : s.Added)
    if (t->IsActive() && !t->InSequence()) s.Live.push_back(t);
  s.Added.clear();
}

// Drops the list's references without running OnComplete or OnKill.
void Tweens::Clear() {
  TweenLists().Live.clear();
  TweenLists().Added.clear();
}

}  // namespace eng
