#pragma once
// A keyframe clip: curves that move child transforms of an animated model.
//
// Curves are relative to the model's rest pose so that one clip fits every
// model built on the same rig names: "position" keys are offsets added to the
// rest position, "rotation" keys are Euler degrees turned on top of the rest
// rotation, "scale" keys multiply the rest scale. Keys are [time, x, y, z]
// with time in seconds; values between keys are interpolated linearly
// (rotations by slerp).
//
//   {"Length": 0.6, "Loop": true,
//    "Curves": [{"Path": "Body/Head", "Property": "rotation",
//                "Keys": [[0, 0, 0, 0], [0.3, 0, 0, 8], [0.6, 0, 0, 0]]}]}
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/MathTypes.h"

namespace eng {

enum class AnimProperty { Position = 0, Rotation = 1, Scale = 2 };

struct AnimCurve {
  std::string Path;  // below the animated object; "" is the object itself
  AnimProperty Property = AnimProperty::Position;
  std::vector<float> Times;
  std::vector<Vec3> Values;  // position offset, scale factor
  std::vector<Quat> Rotations;  // rotation keys

  Vec3 SampleVec(float t) const;
  Quat SampleRot(float t) const;
};

struct AnimationClip {
  std::string Name;
  float Length = 1;
  bool Loop = false;
  std::vector<AnimCurve> Curves;

  // Parses a clip; the reason in *error when the JSON is malformed.
  static std::optional<AnimationClip> FromJson(const Json& j, const std::string& name, std::string* error);
};

}  // namespace eng
