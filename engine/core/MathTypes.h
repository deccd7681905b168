#pragma once
// Math types and the axis conventions: +Y up, +Z forward, +X right. A positive
// yaw turns forward toward right. Euler angles are in degrees, applied Z, X, Y
// (roll, pitch, yaw) as the usual game-engine convention.
#include <cstring>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  Vec4 ToVec4() const { return {r, g, b, a}; }
  static Color FromVec4(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
  // "#rrggbb" or "#rrggbbaa"; false on anything else.
  static bool FromHex(const std::string& hex, Color& out);
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {
constexpr float C_Epsilon = 1e-10f;
inline bool IsZero(Vec3 v) { return glm::dot(v, v) < C_Epsilon; }
// The same bits (so -0 and 0 differ, and a NaN equals itself).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
Quat Euler(Vec3 degrees);
Vec3 ToEuler(Quat q);  // degrees, each in [0, 360)
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
float MoveTowards(float cur, float target, float maxDelta);
Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float Angle(Quat a, Quat b);  // degrees
float Angle(Vec3 a, Vec3 b);  // degrees
float Lerp(float a, float b, float t);
float Clamp01(float v);
float Repeat(float t, float len);
}  // namespace math

}  // namespace eng
