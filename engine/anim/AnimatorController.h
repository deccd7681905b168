#pragma once
// An animation controller asset: parameters, layers, clips, named states
// and the transitions between them. Loaded from JSON by resource path
// (Resources::Load<AnimatorController>("Weapons/AC_100")).
//
//   {"Include": "Weapons/AC_Base",              // states, clips, params to start from
//    "Fade": 0.08,                              // cross-fade of plain plays and transitions
//    "Parameters": {"MoveSpeed": 0, "BeHitTrigger": "trigger", "Happy": false},
//    "Layers": [{"Name": "Base", "Default": "idle"},
//               {"Name": "Upper", "Weight": 1, "Default": "bob", "Additive": true}],
//    "Clips": {"idle": {<clip, see AnimationClip.h>}},
//    "States": [{"Name": "idle", "Clip": "idle", "Layer": 0, "Speed": 1,
//                "Next": "idle", "Events": [{"Time": 0.5, "Name": "Step"}]}],
//    "Transitions": [{"From": "Any", "To": "behit", "Layer": 1, "Trigger": "BeHitTrigger",
//                     "Conditions": [{"Param": "MoveSpeed", "Op": "Greater", "Value": 0.1}],
//                     "ExitTime": 0.9, "Duration": 0.1}]}
//
// A state without Clip holds the rest pose. A state whose clip does not loop
// and that names a Next state moves on to it when it ends.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Json.h"

namespace eng {

enum class AnimParamType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimParam {
  std::string Name;
  AnimParamType Type = AnimParamType::Float;
  float Default = 0;
};

struct AnimEventInfo {
  float Time = 1;  // normalized time in the state
  std::string Name;
};

struct AnimState {
  std::string Name;
  int Layer = 0;
  int Clip = -1;  // index into Clips, -1: rest pose
  float Speed = 1;
  std::string Next;
  std::vector<AnimEventInfo> Events;
};

enum class AnimCondOp { Greater = 0, Less = 1, Equals = 2, NotEquals = 3, IsTrue = 4, IsFalse = 5 };

struct AnimCondition {
  std::string Param;
  AnimCondOp Op = AnimCondOp::Greater;
  float Value = 0;
};

struct AnimTransition {
  std::string From;  // "Any" for every state of the layer
  std::string To;
  int Layer = 0;
  std::string Trigger;
  std::vector<AnimCondition> Conditions;
  float ExitTime = -1;  // >= 0: only once the state's normalized time reaches it
  float Duration = -1;  // < 0: the controller's Fade
};

struct AnimLayerInfo {
  std::string Name;
  float Weight = 1;
  std::string Default;
  bool Additive = false;
};

class AnimatorController {
 public:
  std::string Path;
  float Fade = 0;
  std::vector<AnimParam> Parameters;
  std::vector<AnimLayerInfo> Layers;
  std::vector<AnimationClip> Clips;
  std::vector<AnimState> States;
  std::vector<AnimTransition> Transitions;

  // Parses the JSON (following Include through the resource loader); absent
  // with the reason in *error.
  static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& path, std::string* error);
  // Loads by resource path through the cache; absent (error logged) when the
  // file is missing or malformed.
  static std::shared_ptr<AnimatorController> Load(const std::string& path);

  const AnimState* FindState(const std::string& name, int layer) const;
  // The state of that name on any layer (the lowest layer first).
  const AnimState* FindStateAnyLayer(const std::string& name) const;
  int FindParam(const std::string& name) const;
  const AnimationClip* ClipOf(const AnimState& s) const {
    return s.Clip >= 0 && s.Clip < static_cast<int>(Clips.size()) ? &Clips[s.Clip] : nullptr;
  }
};

}  // namespace eng
