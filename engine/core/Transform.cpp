/*
 * Keeps a tree of local poses and derives world poses by walking up the parents. Changes stamp a
 * transform with a tick of a shared clock, and a cached matrix stays usable until something on the
 * path to the root carries a later stamp. Separately, layout marks are listed from child to
 * parent, so marked transforms can be reached from the root without visiting the rest. Even const
 * matrix reads write the caches without a lock, so concurrent use needs outside synchronization.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

namespace {
uint64_t g_clock = 0;  // ticks at every pose or parent change of any transform
}  // namespace

void Transform::Touch() { _changedAt = ++g_clock; }

void Transform::MarkLayout() {
  _layoutMarked = true;
  if (!_listed && _parent) ListUp();
}

void Transform::ListUp() {
  // A listed transform's parents are listed already.
  for (Transform* t = this; t->_parent && !t->_listed; t = t->_parent) {
    t->_listed = true;
    t->_parent->_markedChildren.push_back(t);
  }
}

void Transform::Unlist() {
  // Needs the old _parent, so SetParent calls this before switching parents.
  if (_listed && _parent) {
    auto& m = _parent->_markedChildren;
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
  }
  _listed = false;
}

// Clears one level only: listed children keep their own marks and lists. The caller must clear
// those too, since a descendant still flagged as listed would make ListUp stop before reaching
// this transform.
void Transform::ClearLayoutMarks() {
  _layoutMarked = false;
  for (Transform* c : _markedChildren) c->_listed = false;
  _markedChildren.clear();
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= ChildCount()) return nullptr;
  return _children[i];
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();
  if (_parent) {
    auto& c = _parent->_children;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    Unlist();
    _parent->MarkLayout();  // its list of children changed
  }
  _parent = parent;
  // The new parents' stamps may be older than the cached matrices, so only a fresh stamp here
  // invalidates them, for this transform and its descendants.
  Touch();
  MarkLayout();
  if (parent) parent->_children.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
    // Divides out the parent's scale per axis: world 2 under parent 4 gives local 0.5. A zero
    // parent axis keeps the world value, avoiding a division by zero.
    Assign(_localScale, Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                             ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  World::OnParentChanged(GetGameObject());
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return World::RootIndex(GetGameObject());
  auto& c = _parent->_children;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& c = _parent->_children;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // Clamped after the removal, so with four children the highest index is 3, which appends;
  // SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
  MarkLayout();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// An empty path returns this transform, and empty parts are skipped, so "A//B" equals "A/B". The
// first child with a matching name is taken without backtracking: a second "A" is not tried when
// the first lacks "B".
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->_children)
      if (c->GetGameObject()->Name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == other) return true;
  return false;
}

Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation);
  return glm::scale(m, _localScale);
}

bool Transform::CacheValid(uint64_t at) const {
  // Stamp 0 is never valid. A cache stamped 7 fails once this transform or an ancestor changes at
  // tick 8.
  if (at == 0) return false;
  for (const Transform* t = this; t; t = t->_parent)
    if (t->_changedAt > at) return false;
  return true;
}

Mat4 Transform::LocalToWorldMatrix() const {
  if (CacheValid(_worldAt)) return _world;
  // Multiplied from this transform upward, as always: a product grouped
  // otherwise would round differently.
  Mat4 m = LocalMatrix();
  for (const Transform* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
  _world = m;
  _worldAt = g_clock;
  return m;
}

Mat4 Transform::WorldToLocalMatrix() const {
  if (CacheValid(_inverseAt)) return _inverse;
  _inverse = glm::inverse(LocalToWorldMatrix());
  _inverseAt = g_clock;
  return _inverse;
}

Vec3 Transform::Position() const {
  if (!_parent) return _localPosition;
  return Vec3(_parent->LocalToWorldMatrix() * Vec4(_localPosition, 1));
}

void Transform::SetPosition(Vec3 p) {
  if (!_parent) {
    if (Assign(_localPosition, p)) MarkLayout();
    return;
  }
  if (Assign(_localPosition, Vec3(_parent->WorldToLocalMatrix() * Vec4(p, 1)))) MarkLayout();
}

Quat Transform::Rotation() const {
  Quat q = _localRotation;
  for (const Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
  return q;
}

void Transform::SetRotation(Quat q) {
  q = glm::normalize(q);
  // Solves parent * local = q for the local rotation.
  Assign(_localRotation, _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : q);
}

Vec3 Transform::LossyScale() const {
  Vec3 s = _localScale;
  // A per-axis product that ignores rotation, so it cannot express the skew of a rotated child
  // under an unevenly scaled parent.
  for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
  return s;
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(LocalToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocalMatrix() * Vec4(p, 1)); }

void Transform::Translate(Vec3 d, bool world) {
  if (world) SetPosition(Position() + d);
  else SetPosition(Position() + TransformDirection(d));
}

void Transform::Rotate(Vec3 e, bool world) {
  Quat r = math::Euler(e);
  // Multiplying on the left turns about the world axes, on the right about the transform's own.
  if (world) SetRotation(r * Rotation());
  else Assign(_localRotation, glm::normalize(_localRotation * r));
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  // IsZero compares the squared length with 1e-10, so a target nearer than about 1e-5 leaves the
  // rotation unchanged.
  if (!math::IsZero(d)) SetRotation(math::LookRotation(d, up));
}

}  // namespace eng
