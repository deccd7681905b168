#pragma once
// Plays an AnimatorController on a model: each layer runs one state at a
// time; clips move the model's child transforms (found by path) relative to
// their rest pose. Layer 0 sets the pose; higher layers blend over it by
// their weight (or add to it when the layer is additive).
//
//   {"type": "Animator", "Controller": "Weapons/AC_100"}
//
// Playing:
//   Play("attack", 0, 0)   start "attack" from its beginning on layer 0
//   Play("idle")           switch to "idle" unless it is already playing
//                          (on the state's own layer; cross-fades by the
//                          controller's Fade)
// The pose is evaluated in LateUpdate. The frame a state is played it shows
// its start; from then on it advances by the frame time x Speed x the
// state's speed (scaled time, or unscaled with UnscaledTime).
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {

class Transform;
class TypeInfo;

struct AnimatorStateInfo {
  std::string Name;
  float NormalizedTime = 0;  // grows past 1 for looping states
  float Length = 0;          // seconds of one pass at speed 1
  bool Loop = false;
  bool IsValid() const { return !Name.empty(); }
};

class Animator : public Component {
 public:
  std::string Controller;  // resource path, loaded when the component wakes
  float Speed = 1;
  bool UnscaledTime = false;

  static void Reflect(TypeInfo& t);
  static constexpr float C_KeepTime = -std::numeric_limits<float>::infinity();

  // Replaces the controller. Each layer keeps its current state (and its
  // normalized time) when the new controller has a state of that name on the
  // same layer; otherwise it starts the layer's default state. Parameters
  // keep their values where the new controller has them.
  void SetController(std::shared_ptr<AnimatorController> controller);
  bool SetController(const std::string& path);  // false (error logged) when missing
  const std::shared_ptr<AnimatorController>& GetController() const { return _controller; }

  // layer -1: the state's own layer. normalizedTime C_KeepTime: plain play.
  void Play(const std::string& state, int layer = -1, float normalizedTime = C_KeepTime);
  void CrossFade(const std::string& state, float duration, int layer = -1);
  bool HasState(const std::string& state, int layer = -1) const;

  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  int LayerCount() const { return static_cast<int>(_layers.size()); }
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  bool IsInState(const std::string& state, int layer = 0) const;

  // Raised when playback passes a state event: (state, event name).
  Event<const std::string&, const std::string&> AnimationEvent;
  // Raised when a state that does not loop reaches its end: (layer, state).
  Event<int, const std::string&> StateEndEvent;

  // Advances by dt and applies the pose (LateUpdate calls it).
  void Tick(float dt);
  // Rebinds the curves to the children (after the hierarchy changed).
  void Rebind();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Playing {
    const AnimState* State = nullptr;
    float Time = 0;  // seconds into the state (speed applied)
  };
  struct LayerRun {
    Playing Cur, Prev;
    float Fade = 0, FadeLeft = 0;
    float Weight = 1;
    bool JustStarted = false;
  };
  struct Rest {
    Ref<Transform> Tf;
    Vec3 Pos{0};
    Quat Rot{1, 0, 0, 0};
    Vec3 Scale{1};
  };
  struct Pose {
    Vec3 Pos{0};
    Quat Rot{1, 0, 0, 0};
    Vec3 Scale{1};
  };

  void StartState(int layer, const AnimState* s, float normalizedTime, float fade);
  int RestIndex(Transform* t);
  void Advance(int layer, float dt);
  void Evaluate();
  void SampleInto(const Playing& p, std::vector<Pose>& poses, std::vector<uint8_t>& mask, float weight, bool additive);
  Transform* Resolve(const std::string& path);
  float ClipLength(const AnimState* s) const;
  bool ClipLoops(const AnimState* s) const;

  std::shared_ptr<AnimatorController> _controller;
  std::vector<LayerRun> _layers;
  std::vector<float> _params;
  std::vector<uint8_t> _triggers;
  std::vector<Rest> _rest;                       // every transform ever animated
  std::vector<std::vector<int>> _curveRest;      // per clip, per curve: index into _rest (-1 none)
  std::vector<Pose> _scratch;
  std::vector<std::string> _missingLogged;
};

}  // namespace eng
