/*
 * Plays the states of an animator controller on a tree of transforms. Each Tick first advances
 * every layer through time, events and transitions, then Evaluate writes one blended pose. Rebind
 * ties the curves of each clip to rest poses in _rest, with the links kept in _curveRest by clip
 * and curve index. _params and _triggers run parallel to the controller's parameters and _layers
 * to its layers, so SetController rebuilds them together. Play, CrossFade and transitions all
 * change a layer through StartState.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

void Animator::Reflect(TypeInfo& t) {
  t.Field("Controller", &Animator::Controller).Field("Speed", &Animator::Speed).Field("UnscaledTime", &Animator::UnscaledTime);
}

void Animator::Awake() {
  // A controller set before Awake is kept rather than replaced by the path in the field.
  if (!Controller.empty() && !_controller) SetController(Controller);
}

void Animator::OnDestroy() {
  _layers.clear();
  _rest.clear();
}

// If loading fails, the current controller stays and keeps playing.
bool Animator::SetController(const std::string& path) {
  auto c = AnimatorController::Load(path);
  if (!c) {
    Log::Error("animation controller missing: " + path);
    return false;
  }
  Controller = path;
  SetController(c);
  return true;
}

// Swaps the controller while keeping what it can: each layer's state by name at the same relative
// position, and parameter values by name.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  // What is playing now, by layer, and the parameter values by name.
  std::vector<std::pair<std::string, float>> was;
  for (auto& l : _layers) {
    // Stored as a fraction because the new clip may differ in length: 0.3 s into a 0.6 s clip is
    // 0.5, which resumes at 0.5 s in a 1 s clip.
    float len = ClipLength(l.Cur.State);
    was.push_back({l.Cur.State ? l.Cur.State->Name : std::string(), len > 0 ? l.Cur.Time / len : 0});
  }
  std::vector<std::pair<std::string, float>> oldParams;
  if (_controller)
    for (size_t i = 0; i < _controller->Parameters.size() && i < _params.size(); ++i)
      oldParams.push_back({_controller->Parameters[i].Name, _params[i]});

  // Whatever the old set moved goes back to rest before the new one binds.
  for (auto& r : _rest)
    if (Transform* t = r.Tf.Get()) {
      t->SetLocalPosition(r.Pos);
      t->SetLocalRotation(r.Rot);
      t->SetLocalScale(r.Scale);
    }

  _controller = std::move(controller);
  _layers.clear();
  _params.clear();
  _triggers.clear();
  if (!_controller) return;
  if (!_controller->Path.empty()) Controller = _controller->Path;
  for (auto& p : _controller->Parameters) _params.push_back(p.Default);
  _triggers.assign(_params.size(), 0);
  for (auto& [name, v] : oldParams) {
    int i = _controller->FindParam(name);
    // Other parameters carry their value over; pending triggers were cleared above and do not fire
    // in the new controller.
    if (i >= 0 && _controller->Parameters[i].Type != AnimParamType::Trigger) _params[i] = v;
  }
  Rebind();
  _layers.resize(_controller->Layers.size());
  for (size_t i = 0; i < _layers.size(); ++i) {
    _layers[i].Weight = i == 0 ? 1.f : _controller->Layers[i].Weight;
    const AnimState* keep = i < was.size() && !was[i].first.empty()
                                ? _controller->FindState(was[i].first, static_cast<int>(i))
                                : nullptr;
    // A state found again on the same layer resumes without a fade, and clearing JustStarted lets
    // it move on in the next Tick without a pause.
    if (keep) {
      StartState(static_cast<int>(i), keep, was[i].second, 0);
      _layers[i].JustStarted = false;
    } else if (auto* d = _controller->FindState(_controller->Layers[i].Default, static_cast<int>(i))) {
      StartState(static_cast<int>(i), d, 0, 0);
    }
  }
}

Transform* Animator::Resolve(const std::string& path) {
  if (path.empty()) return GetTransform();
  return GetTransform()->Find(path);
}

// Returns the transform's existing entry or captures its present local pose as its rest. Curves
// that move the same transform share one entry, so their results meet in one pose.
int Animator::RestIndex(Transform* t) {
  for (size_t i = 0; i < _rest.size(); ++i)
    if (_rest[i].Tf.Get() == t) return static_cast<int>(i);
  _rest.push_back({Ref<Transform>(t), t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
  return static_cast<int>(_rest.size() - 1);
}

void Animator::Rebind() {
  _curveRest.clear();
  if (!_controller || !GetGameObject()) return;
  // Must come before any index is handed out, since erasing shifts the entries behind it.
  // Surviving entries keep their first captured rest, not the pose of the moment.
  std::erase_if(_rest, [](const Rest& r) { return !r.Tf; });
  _curveRest.resize(_controller->Clips.size());
  for (size_t c = 0; c < _controller->Clips.size(); ++c)
    for (auto& curve : _controller->Clips[c].Curves) {
      Transform* t = Resolve(curve.Path);
      // The -1 keeps the list in step with the clip's curves; SampleInto skips it, so a model
      // lacking a part still plays the rest.
      _curveRest[c].push_back(t ? RestIndex(t) : -1);
    }
}

float Animator::ClipLength(const AnimState* s) const {
  if (!s || !_controller) return 0;
  const AnimationClip* c = _controller->ClipOf(*s);
  // The lower bound keeps divisions by the length finite. A state without a clip counts as one
  // second long.
  return c ? std::max(c->Length, 1e-4f) : 1.f;
}

bool Animator::ClipLoops(const AnimState* s) const {
  if (!s || !_controller) return false;
  const AnimationClip* c = _controller->ClipOf(*s);
  return c ? c->Loop : true;  // a pose without a clip holds for ever
}

// layer must be a valid index. With a fade, the current state moves to Prev and plays on while it
// fades out; a Prev from an unfinished fade is replaced.
void Animator::StartState(int layer, const AnimState* s, float normalizedTime, float fade) {
  auto& l = _layers[layer];
  if (fade > 0 && l.Cur.State) {
    l.Prev = l.Cur;
    l.Fade = l.FadeLeft = fade;
  } else {
    l.Prev = {};
    l.Fade = l.FadeLeft = 0;
  }
  l.Cur.State = s;
  // A start of 0.5 in a 0.6 s clip begins at 0.3 s.
  l.Cur.Time = normalizedTime * ClipLength(s);
  // Tells the next Advance to leave the time alone, so the starting pose is shown before it moves.
  l.JustStarted = true;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!_controller) {
    Log::Error("animator on " + Name() + " has no controller to play " + state);
    return;
  }
  const AnimState* s = layer < 0 ? _controller->FindStateAnyLayer(state) : _controller->FindState(state, layer);
  if (!s || s->Layer >= static_cast<int>(_layers.size())) {
    std::string key = _controller->Path + "/" + state;
    // Logged once per controller path and state, so a call repeated every frame does not flood the
    // log.
    if (std::find(_missingLogged.begin(), _missingLogged.end(), key) == _missingLogged.end()) {
      _missingLogged.push_back(key);
      Log::Error("animation state missing: " + state + " in " + _controller->Path);
    }
    return;
  }
  // Minus infinity marks a call without a start time: a state already playing is left alone, and
  // another one fades in. Any other value restarts the state without a fade, from 0 if it is NaN
  // or plus infinity.
  bool plain = std::isinf(normalizedTime) && normalizedTime < 0;
  if (plain) {
    if (_layers[s->Layer].Cur.State == s) return;
    StartState(s->Layer, s, 0, _controller->Fade);
  } else {
    StartState(s->Layer, s, std::isfinite(normalizedTime) ? normalizedTime : 0, 0);
  }
}

void Animator::CrossFade(const std::string& state, float duration, int layer) {
  if (!_controller) return;
  const AnimState* s = layer < 0 ? _controller->FindStateAnyLayer(state) : _controller->FindState(state, layer);
  if (!s) {
    Play(state, layer);  // logs the missing state once
    return;
  }
  // Unlike a plain Play, this restarts a state that is already current. A negative duration
  // becomes an immediate cut.
  StartState(s->Layer, s, 0, std::max(0.f, duration));
}

bool Animator::HasState(const std::string& state, int layer) const {
  if (!_controller) return false;
  return (layer < 0 ? _controller->FindStateAnyLayer(state) : _controller->FindState(state, layer)) != nullptr;
}

// Floats, integers and bools share _params as floats. Unknown names are ignored here and read as 0
// in GetFloat.
void Animator::SetFloat(const std::string& n, float v) {
  if (!_controller) return;
  int i = _controller->FindParam(n);
  if (i >= 0) _params[i] = v;
}
float Animator::GetFloat(const std::string& n) const {
  int i = _controller ? _controller->FindParam(n) : -1;
  return i >= 0 ? _params[i] : 0.f;
}
void Animator::SetInteger(const std::string& n, int v) { SetFloat(n, static_cast<float>(v)); }
// Rounds to nearest, so a float parameter of 2.6 reads as 3.
int Animator::GetInteger(const std::string& n) const { return static_cast<int>(std::lround(GetFloat(n))); }
void Animator::SetBool(const std::string& n, bool v) { SetFloat(n, v ? 1.f : 0.f); }
bool Animator::GetBool(const std::string& n) const { return GetFloat(n) != 0.f; }
// The flag stays up until a transition uses it or ResetTrigger clears it.
void Animator::SetTrigger(const std::string& n) {
  int i = _controller ? _controller->FindParam(n) : -1;
  if (i >= 0) _triggers[i] = 1;
}
void Animator::ResetTrigger(const std::string& n) {
  int i = _controller ? _controller->FindParam(n) : -1;
  if (i >= 0) _triggers[i] = 0;
}

void Animator::SetLayerWeight(int layer, float w) {
  // Layer 0 is refused because Evaluate gives the base layer full weight.
  if (layer > 0 && layer < static_cast<int>(_layers.size())) _layers[layer].Weight = std::clamp(w, 0.f, 1.f);
}
float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return 0;
  return _layers[layer].Weight;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= static_cast<int>(_layers.size()) || !_layers[layer].Cur.State) return info;
  auto& p = _layers[layer].Cur;
  info.Name = p.State->Name;
  info.Length = ClipLength(p.State);
  // Time is not wrapped, so a looping state goes past 1: 1.5 s into a 0.6 s clip gives 2.5.
  info.NormalizedTime = info.Length > 0 ? p.Time / info.Length : 0;
  info.Loop = ClipLoops(p.State);
  return info;
}

bool Animator::IsInState(const std::string& state, int layer) const {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return false;
  auto* s = _layers[layer].Cur.State;
  return s && s->Name == state;
}

void Animator::LateUpdate() { Tick(UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

// Moves one layer on by dt, fires its events, follows Next at the end of the state and then checks
// the transitions.
void Animator::Advance(int li, float dt) {
  auto& l = _layers[li];
  if (!l.Cur.State) return;
  const AnimState* s = l.Cur.State;
  float len = ClipLength(s);
  bool loop = ClipLoops(s);
  if (l.JustStarted) {
    l.JustStarted = false;
  } else if (dt > 0) {
    float step = dt * Speed * s->Speed;
    // The outgoing state keeps moving at its own speed.
    if (l.Prev.State) l.Prev.Time += dt * Speed * l.Prev.State->Speed;
    // Fades run on plain dt, so Speed changes how fast the clips play but not how long a fade
    // takes.
    if (l.FadeLeft > 0) l.FadeLeft = std::max(0.f, l.FadeLeft - dt);
    if (l.FadeLeft <= 0) l.Prev = {};
    float before = l.Cur.Time / len;
    l.Cur.Time += step;
    float after = l.Cur.Time / len;
    std::string name = s->Name;
    // Event times are fractions of the clip. In a loop, going from 0.9 to 1.3 passes an event at
    // 0.25, since floor(1.05) is above floor(0.65).
    for (auto& e : s->Events) {
      bool hit = false;
      if (loop) {
        // Once for every pass through e.Time between before (exclusive) and after.
        hit = std::floor(after - e.Time) > std::floor(before - e.Time);
      } else {
        // The start is exclusive and the end inclusive, so an event on the border of two ticks
        // fires once.
        hit = e.Time > before && e.Time <= after;
      }
      if (hit) AnimationEvent.Invoke(name, e.Name);
    }
    // True only in the tick that crosses the end, because time keeps growing past 1 afterwards.
    if (!loop && before < 1.f && after >= 1.f) {
      StateEndEvent.Invoke(li, name);
      // A handler may have started another state just now; in that case Next is not followed.
      if (l.Cur.State == s && !s->Next.empty())
        if (auto* next = _controller->FindState(s->Next, li)) {
          StartState(li, next, 0, _controller->Fade);
          // Evaluate shows the first pose later in this same Tick, so the next one can move on at
          // once.
          l.JustStarted = false;
        }
    }
  }
  // Transitions out of the current state.
  const AnimState* cur = l.Cur.State;
  float norm = l.Cur.Time / ClipLength(cur);
  for (auto& t : _controller->Transitions) {
    if (t.Layer != li) continue;
    bool any = t.From == "Any";
    if (!any && t.From != cur->Name) continue;
    // Without this, an "Any" transition whose conditions still hold would restart its own target
    // every tick.
    if (any && t.To == cur->Name && t.Trigger.empty()) continue;
    if (t.ExitTime >= 0) {
      // A loop compares its position within the pass: 2.7 counts as 0.7, so an exit time of 0.5 is
      // met in the second half of every pass.
      float n = ClipLoops(cur) ? norm - std::floor(norm) : norm;
      if (n < t.ExitTime) continue;
    }
    int trig = -1;
    if (!t.Trigger.empty()) {
      trig = _controller->FindParam(t.Trigger);
      // Only tested here; the trigger is cleared further down, once the conditions hold too, so a
      // refused transition leaves it set.
      if (trig < 0 || !_triggers[trig]) continue;
    }
    bool ok = true;
    for (auto& c : t.Conditions) {
      int pi = _controller->FindParam(c.Param);
      float v = pi >= 0 ? _params[pi] : 0.f;
      switch (c.Op) {
        case AnimCondOp::Greater: ok = v > c.Value; break;
        case AnimCondOp::Less: ok = v < c.Value; break;
        case AnimCondOp::Equals: ok = v == c.Value; break;
        case AnimCondOp::NotEquals: ok = v != c.Value; break;
        case AnimCondOp::IsTrue: ok = v != 0; break;
        case AnimCondOp::IsFalse: ok = v == 0; break;
      }
      // All conditions must hold, and the first that fails ends the check. An unknown parameter
      // was read as 0.
      if (!ok) break;
    }
    if (!ok) continue;
    if (trig >= 0) _triggers[trig] = 0;
    if (auto* to = _controller->FindState(t.To, li)) {
      // A negative duration selects the controller's default fade.
      StartState(li, to, 0, t.Duration >= 0 ? t.Duration : _controller->Fade);
      l.JustStarted = false;
    }
    // At most one of these transitions is taken per layer and tick, so their order in the list is
    // their priority.
    break;
  }
}

// Lays one state's clip over poses, which the caller has filled with the base. Transforms without
// a curve in the clip keep that base.
void Animator::SampleInto(const Playing& p, std::vector<Pose>& poses, std::vector<uint8_t>& mask, float weight,
                          bool additive) {
  if (!p.State || !_controller) return;
  const AnimationClip* clip = _controller->ClipOf(*p.State);
  if (!clip || p.State->Clip >= static_cast<int>(_curveRest.size())) return;
  float len = std::max(clip->Length, 1e-4f);
  // A loop wraps, so 1.5 s in a 0.6 s clip samples at 0.3 s; other clips hold their first or last
  // pose.
  float t = clip->Loop ? p.Time - std::floor(p.Time / len) * len : std::clamp(p.Time, 0.f, len);
  const auto& bind = _curveRest[p.State->Clip];
  for (size_t i = 0; i < clip->Curves.size() && i < bind.size(); ++i) {
    int ri = bind[i];
    if (ri < 0) continue;
    const AnimCurve& c = clip->Curves[i];
    Pose& out = poses[ri];
    mask[ri] = 1;
    const Rest& r = _rest[ri];
    switch (c.Property) {
      case AnimProperty::Position: {
        Vec3 v = c.SampleVec(t);
        // An override layer aims for rest plus offset, while an additive one collects the bare
        // offset.
        out.Pos = additive ? out.Pos + v * weight : glm::mix(out.Pos, r.Pos + v, weight);
        break;
      }
      case AnimProperty::Rotation: {
        Quat q = c.SampleRot(t);
        out.Rot = additive ? out.Rot * glm::slerp(Quat(1, 0, 0, 0), q, weight) : glm::slerp(out.Rot, r.Rot * q, weight);
        break;
      }
      case AnimProperty::Scale: {
        Vec3 s = c.SampleVec(t);
        out.Scale = additive ? out.Scale * glm::mix(Vec3(1), s, weight) : glm::mix(out.Scale, r.Scale * s, weight);
        break;
      }
    }
  }
}

void Animator::Evaluate() {
  const size_t n = _rest.size();
  if (n == 0) return;
  _scratch.resize(n);
  // Starting from rest each time keeps offsets from piling up from frame to frame.
  for (size_t i = 0; i < n; ++i) _scratch[i] = {_rest[i].Pos, _rest[i].Rot, _rest[i].Scale};
  std::vector<Pose> cur, prev;
  std::vector<uint8_t> mask(n, 0);
  for (size_t li = 0; li < _layers.size(); ++li) {
    auto& l = _layers[li];
    float w = li == 0 ? 1.f : l.Weight;
    if (w <= 0 || !l.Cur.State) continue;
    bool additive = li > 0 && _controller->Layers[li].Additive;
    Pose identity;
    // Additive layers gather pure changes from a default Pose. Override layers start from the
    // result of the layers below, so parts their clip leaves out stay as those layers set them.
    if (additive) cur.assign(n, identity);
    else cur = _scratch;
    SampleInto(l.Cur, cur, mask, 1, additive);
    if (l.Prev.State && l.FadeLeft > 0 && l.Fade > 0) {
      if (additive) prev.assign(n, identity);
      else prev = _scratch;
      SampleInto(l.Prev, prev, mask, 1, additive);
      // With 0.15 s left of a 0.2 s fade, u is 0.25: a quarter of the new state over three
      // quarters of the old.
      float u = 1.f - l.FadeLeft / l.Fade;
      for (size_t i = 0; i < n; ++i) {
        cur[i].Pos = glm::mix(prev[i].Pos, cur[i].Pos, u);
        cur[i].Rot = glm::slerp(prev[i].Rot, cur[i].Rot, u);
        cur[i].Scale = glm::mix(prev[i].Scale, cur[i].Scale, u);
      }
    }
    for (size_t i = 0; i < n; ++i) {
      if (additive) {
        _scratch[i].Pos += cur[i].Pos * w;
        _scratch[i].Rot = _scratch[i].Rot * glm::slerp(Quat(1, 0, 0, 0), cur[i].Rot, w);
        // Scale changes are factors, so they fade toward 1: a factor of 1.2 at weight 0.5
        // multiplies by 1.1.
        _scratch[i].Scale *= glm::mix(Vec3(1), cur[i].Scale, w);
      } else {
        _scratch[i].Pos = glm::mix(_scratch[i].Pos, cur[i].Pos, w);
        _scratch[i].Rot = glm::slerp(_scratch[i].Rot, cur[i].Rot, w);
        _scratch[i].Scale = glm::mix(_scratch[i].Scale, cur[i].Scale, w);
      }
    }
  }
  // A transform destroyed since the last Rebind resolves to null and is skipped; its entry stays
  // so the indices remain valid.
  for (size_t i = 0; i < n; ++i)
    if (Transform* t = _rest[i].Tf.Get()) {
      t->SetLocalPosition(_scratch[i].Pos);
      t->SetLocalRotation(_scratch[i].Rot);
      t->SetLocalScale(_scratch[i].Scale);
    }
}

void Animator::Tick(float dt) {
  if (!_controller) return;
  // Layers advance in order, so a trigger used by a lower layer is already cleared when the higher
  // ones look at it.
  for (size_t li = 0; li < _layers.size(); ++li) Advance(static_cast<int>(li), dt);
  Evaluate();
}

DB_REGISTER_COMPONENT(Animator);

}  // namespace eng
