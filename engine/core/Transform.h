#pragma once
// Position, rotation and scale in a parent/child hierarchy. Every GameObject
// has exactly one, created with it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace eng {

class Transform final : public Component {
 public:
  Transform() { Touch(); }
  Transform* Parent() const { return _parent; }
  // worldPositionStays keeps the world pose; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& Children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // "a/b/c" below this transform; absent when any step is missing.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform* other) const;

  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p) {
    if (Assign(_localPosition, p)) MarkLayout();
  }
  Quat LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quat q) { Assign(_localRotation, glm::normalize(q)); }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec3 s) { Assign(_localScale, s); }
  Vec3 LocalEulerAngles() const { return math::ToEuler(_localRotation); }
  void SetLocalEulerAngles(Vec3 e) { Assign(_localRotation, math::Euler(e)); }

  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
  void SetEulerAngles(Vec3 e) { SetRotation(math::Euler(e)); }
  Vec3 LossyScale() const;

  // Local +Z is forward, +X right and +Y up; scale has no effect on these directions.
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  void SetForward(Vec3 f) { SetRotation(math::LookRotation(f)); }

  Mat4 LocalMatrix() const;
  // Both kept until this transform or one above it changes (the same
  // product as computing them afresh, so cached and fresh agree bit for bit).
  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  // Undoes rotation only; unlike InverseTransformPoint, it ignores position and scale.
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }

  // What lets the UI layout pass lay out again only what changed: a
  // transform is marked when its position, parent or children change (and,
  // through its object, its activation, components, enabling or destroy),
  // and each transform above a marked one lists the child the change lies
  // under. Turns and scales leave the layout as it was.
  bool LayoutMarked() const { return _layoutMarked; }
  const std::vector<Transform*>& LayoutMarkedChildren() const { return _markedChildren; }
  // Whether the parent lists this transform among its marked children.
  bool LayoutListed() const { return _listed; }
  void MarkLayout();
  // The pass has taken in this transform's changes: it is unmarked and its
  // children are no longer listed.
  void ClearLayoutMarks();

  void Translate(Vec3 d, bool world = false);
  void Rotate(Vec3 eulerDegrees, bool world = false);
  void LookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});

 private:
  friend class World;
  friend struct WorldInternals;
  friend class GameObject;
  // A local pose or parent change: stamps this transform with a new tick of
  // the one clock, which every cached matrix below it is checked against.
  void Touch();
  // Writes only a value that differs (by its bits: -0 is not 0), so the
  // layout passes that put back what is already there keep the caches.
  template <class T>
  bool Assign(T& field, const T& value) {
    if (math::SameBits(field, value)) return false;
    field = value;
    Touch();
    return true;
  }
  bool CacheValid(uint64_t at) const;
  // From this transform up, each one listed by its parent (once).
  void ListUp();
  // Leaving the parent: off its list.
  void Unlist();

  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vec3 _localPosition{0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1};
  uint64_t _changedAt = 0;  // set by the constructor's Touch
  mutable uint64_t _worldAt = 0, _inverseAt = 0;  // clock when cached, 0: never
  mutable Mat4 _world{1}, _inverse{1};
  bool _layoutMarked = true;  // a new transform has never been laid out
  bool _listed = false;       // on the parent's _markedChildren
  std::vector<Transform*> _markedChildren;
};

}  // namespace eng
