/*
 * Parses keyframe clips from JSON and samples their curves at a given time. FromJson checks that
 * keys are in time order, which the binary search in Locate depends on, and fills either Values or
 * Rotations in step with Times. SampleVec and SampleRot then blend the two keys around the time
 * and hold the end keys outside the range.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace eng {
namespace {

// Index of the key at or before t, and the blend toward the next one.
std::pair<size_t, float> Locate(const std::vector<float>& times, float t) {
  if (times.size() < 2 || t <= times.front()) return {0, 0.f};
  if (t >= times.back()) return {times.size() - 1, 0.f};
  // For times 0, 0.3, 0.6 and t = 0.45, hi is 2, lo is 1 and the blend is 0.5. Of keys with equal
  // times the last becomes lo, which gives a clean jump.
  size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  size_t lo = hi - 1;
  float span = times[hi] - times[lo];
  return {lo, span > 0 ? (t - times[lo]) / span : 0.f};
}

}  // namespace

Vec3 AnimCurve::SampleVec(float t) const {
  // Without keys the result is neutral: a scale factor of 1 or an offset of 0.
  if (Values.empty()) return Property == AnimProperty::Scale ? Vec3(1) : Vec3(0);
  auto [i, u] = Locate(Times, t);
  if (u <= 0 || i + 1 >= Values.size()) return Values[std::min(i, Values.size() - 1)];
  return glm::mix(Values[i], Values[i + 1], u);
}

Quat AnimCurve::SampleRot(float t) const {
  // The identity rotation, which leaves the rest rotation as it is.
  if (Rotations.empty()) return Quat(1, 0, 0, 0);
  auto [i, u] = Locate(Times, t);
  if (u <= 0 || i + 1 >= Rotations.size()) return Rotations[std::min(i, Rotations.size() - 1)];
  return glm::slerp(Rotations[i], Rotations[i + 1], u);
}

std::optional<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<AnimationClip> {
    // error may be null when the caller does not need the reason.
    if (error) *error = "clip '" + name + "': " + why;
    return std::nullopt;
  };
  if (!j.is_object()) return fail("expected an object");
  AnimationClip c;
  c.Name = name;
  if (j.contains("Length")) {
    if (!j["Length"].is_number()) return fail("Length must be a number");
    c.Length = j["Length"].get<float>();
  }
  if (j.contains("Loop")) {
    if (!j["Loop"].is_boolean()) return fail("Loop must be true or false");
    c.Loop = j["Loop"].get<bool>();
  }
  if (j.contains("Curves")) {
    if (!j["Curves"].is_array()) return fail("Curves must be a list");
    for (auto& cj : j["Curves"]) {
      if (!cj.is_object()) return fail("a curve must be an object");
      AnimCurve cv;
      cv.Path = cj.value("Path", std::string());
      std::string prop = cj.value("Property", std::string("position"));
      if (prop == "position") cv.Property = AnimProperty::Position;
      else if (prop == "rotation") cv.Property = AnimProperty::Rotation;
      else if (prop == "scale") cv.Property = AnimProperty::Scale;
      else return fail("unknown property '" + prop + "'");
      if (!cj.contains("Keys") || !cj["Keys"].is_array() || cj["Keys"].empty()) return fail("a curve needs Keys");
      float last = -1e30f;
      for (auto& k : cj["Keys"]) {
        if (!k.is_array() || k.size() != 4) return fail("a key is [time, x, y, z]");
        for (auto& n : k)
          if (!n.is_number()) return fail("key values must be numbers");
        float t = k[0].get<float>();
        // Equal times pass, so a curve can jump from one value to another.
        if (t < last) return fail("keys must be in time order");
        last = t;
        Vec3 v(k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
        cv.Times.push_back(t);
        // Converted once at load, so sampling can slerp without handling Euler angles.
        if (cv.Property == AnimProperty::Rotation) cv.Rotations.push_back(math::Euler(v));
        else cv.Values.push_back(v);
      }
      c.Curves.push_back(std::move(cv));
    }
  }
  // A missing Length stays at 1. Only a Length of zero or less is taken from the latest key:
  // curves ending at 0.3 and 0.6 give 0.6, and 1 if no key lies after 0.
  if (c.Length <= 0) {
    float end = 0;
    for (auto& cv : c.Curves)
      if (!cv.Times.empty()) end = std::max(end, cv.Times.back());
    c.Length = end > 0 ? end : 1;
  }
  return c;
}

}  // namespace eng
