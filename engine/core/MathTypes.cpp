/*
 * Stateless helpers that parse hex colours, convert between Euler degrees and quaternions, and
 * step or measure values, directions and rotations. Euler and ToEuler form a pair: the matrix
 * terms in ToEuler hold only for the product order in Euler. RotateTowards takes its step fraction
 * from Angle.
 */
#include "engine/core/MathTypes.h"

#include <cmath>
#include <string>

namespace eng {

bool Color::FromHex(const std::string& hex, Color& out) {
  if (hex.size() != 7 && hex.size() != 9) return false;
  if (hex[0] != '#') return false;
  // Alpha starts at 255 for the six-digit form; "#ff8000" gives 255, 128, 0, 255, and out is
  // written only after every digit passes.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (hex.size() - 1) / 2; ++i) {
    unsigned x = 0;
    for (int k = 0; k < 2; ++k) {
      char c = hex[1 + i * 2 + k];
      unsigned d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      x = x * 16 + d;
    }
    v[i] = x;
  }
  out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
  return true;
}

namespace math {

Quat Euler(Vec3 d) {
  Vec3 r = glm::radians(d);
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 ToEuler(Quat q) {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  q = glm::normalize(q);
  Mat4 m = glm::mat4_cast(q);
  // GLM indexes column first, so this is row 1, column 2, which holds -sin(pitch).
  float sx = -m[2][1];
  sx = glm::clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near 90 degrees of pitch, yaw and roll share an axis; roll is set to 0 and yaw takes both,
    // so (90, 30, 10) reads back as about (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  Vec3 e = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    e[i] = std::fmod(e[i], 360.f);
    if (e[i] < 0) e[i] += 360.f;
  }
  return e;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (IsZero(forward)) return Quat(1, 0, 0, 0);
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // Here up is parallel to forward and their cross product vanishes, so +X replaces up.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(1, 0, 0), f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float MoveTowards(float cur, float target, float maxDelta) {
  if (std::abs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
  Vec3 d = target - cur;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.f) return target;
  return cur + d / len * maxDelta;
}

float Angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence abs; min keeps rounding from pushing acos out of range.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return glm::degrees(2.f * std::acos(d));
}

float Angle(Vec3 a, Vec3 b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0;
  return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// The floor makes negatives wrap upward: Repeat(-1, 3) is -1 + 3 = 2.
float Repeat(float t, float len) { return glm::clamp(t - std::floor(t / len) * len, 0.f, len); }

}  // namespace math
}  // namespace eng
