/*
 * Decides whether two posed collider shapes touch. ShapesOverlap sends each pair to the simplest
 * test that fits: spheres to SphereVs, two capsules to a segment distance, a capsule lined up with
 * a box to CapsuleVsBox, and what remains to the GJK overload. The analytic tests shrink round
 * shapes to a centre or core segment and compare squared distances with the radii through Within.
 */
#include "engine/physics/ShapeTests.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace eng::physics_detail {
namespace {

// Slack that lets shapes which just touch count despite rounding; it equals the default tolerance
// of the GJK overload.
constexpr float C_Touch = 1e-5f;

// Half extents must not be negative, as std::clamp needs its low bound to be no greater than the
// high one.
btVector3 ClampToBox(const btVector3& p, const btVector3& he) {
  return {std::clamp(p.x(), -he.x(), he.x()), std::clamp(p.y(), -he.y(), he.y()), std::clamp(p.z(), -he.z(), he.z())};
}

// An unrotated capsule at (0, 2, 0) with Axis 1 and HalfSegment 0.5 runs from (0, 1.5, 0) to (0,
// 2.5, 0).
void Segment(const ShapeDesc& c, btVector3& p0, btVector3& p1) {
  btVector3 axis = c.Pose.getBasis().getColumn(c.Axis);
  p0 = c.Pose.getOrigin() - axis * c.HalfSegment;
  p1 = c.Pose.getOrigin() + axis * c.HalfSegment;
}

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  btVector3 ab = b - a;
  float len2 = ab.length2();
  // A segment of no length is a point; dividing by len2 would fail.
  if (len2 <= 1e-12f) return a;
  float t = std::clamp((p - a).dot(ab) / len2, 0.f, 1.f);
  return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2 (closest points of two
// segments, clamped parameters).
float SegmentSegmentDist2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) return r.length2();
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    float c = d1.dot(r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      float b = d1.dot(d2);
      float denom = a * e - b * b;
      // Parallel segments make denom zero; every s is then equally good on the infinite lines, so
      // 0 is taken and t corrects for it.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      // When t leaves its range it is pinned to an end and s is solved again for that end. For
      // (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), s clamps to 1 and t is -0.5, so t becomes 0, s stays
      // 1 and the squared distance is 2.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

bool Within(float dist2, float r) { return dist2 <= (r + C_Touch) * (r + C_Touch); }

bool SphereVs(const btVector3& center, float radius, const ShapeDesc& o) {
  switch (o.Kind) {
    case ColliderKind::Sphere: return Within((center - o.Pose.getOrigin()).length2(), radius + o.Radius);
    case ColliderKind::Capsule: {
      btVector3 a, b;
      Segment(o, a, b);
      return Within((center - ClosestOnSegment(center, a, b)).length2(), radius + o.Radius);
    }
    case ColliderKind::Box: {
      btVector3 local = o.Pose.invXform(center);
      // A centre inside the box clamps to itself, giving distance 0 and so a hit.
      return Within((local - ClampToBox(local, o.HalfExtents)).length2(), radius);
    }
  }
  return false;
}

// A capsule against a box whose axes it runs along (an upright capsule and a
// world-aligned box): the distance splits into the rectangle across the axis
// and the interval along it. Answers false in `handled` otherwise.
bool CapsuleVsBox(const ShapeDesc& cap, const ShapeDesc& box, bool& handled) {
  handled = false;
  btVector3 a, b;
  Segment(cap, a, b);
  btVector3 la = box.Pose.invXform(a), lb = box.Pose.invXform(b);
  btVector3 d = lb - la;
  int k = -1;
  // Looks for the box axis the segment follows, with next to no drift on the other two. A segment
  // of no length matches the first axis and is tested like a sphere.
  for (int i = 0; i < 3; ++i) {
    float off = 0;
    for (int j = 0; j < 3; ++j)
      if (j != i) off = std::max(off, std::abs(d[j]));
    if (off <= 1e-6f) {
      k = i;
      break;
    }
  }
  if (k < 0) return false;
  handled = true;
  float lo = std::min(la[k], lb[k]), hi = std::max(la[k], lb[k]);
  // With a half extent of 1 and a capsule segment from 1.5 to 2.5, the gap is 0.5; overlapping
  // intervals give 0.
  float gap = std::max({0.f, lo - box.HalfExtents[k], -box.HalfExtents[k] - hi});
  float dist2 = gap * gap;
  for (int j = 0; j < 3; ++j) {
    if (j == k) continue;
    float v = la[j];
    float out = std::max(0.f, std::abs(v) - box.HalfExtents[j]);
    dist2 += out * out;
  }
  return Within(dist2, cap.Radius);
}

}  // namespace

bool ShapesOverlap(const ShapeDesc& a, const ShapeDesc& b) {
  if (a.Kind == ColliderKind::Sphere) return SphereVs(a.Pose.getOrigin(), a.Radius, b);
  if (b.Kind == ColliderKind::Sphere) return SphereVs(b.Pose.getOrigin(), b.Radius, a);
  if (a.Kind == ColliderKind::Capsule && b.Kind == ColliderKind::Capsule) {
    btVector3 a0, a1, b0, b1;
    Segment(a, a0, a1);
    Segment(b, b0, b1);
    return Within(SegmentSegmentDist2(a0, a1, b0, b1), a.Radius + b.Radius);
  }
  if (a.Kind == ColliderKind::Capsule || b.Kind == ColliderKind::Capsule) {
    const ShapeDesc& cap = a.Kind == ColliderKind::Capsule ? a : b;
    const ShapeDesc& box = a.Kind == ColliderKind::Capsule ? b : a;
    bool handled;
    bool hit = CapsuleVsBox(cap, box, handled);
    if (handled) return hit;
  }
  // Reached by two boxes and by a capsule tilted against its box.
  return ShapesOverlap(a.Convex, a.Pose, b.Convex, b.Pose);
}

}  // namespace eng::physics_detail
