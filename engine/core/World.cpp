/*
 * Owns the live game objects, lists their components for the frame passes, and runs the lifecycle
 * hooks from Awake to OnDestroy. RegisterComponent gives a component its slots; activation then
 * calls Awake and OnEnable, StartPass calls Start, and the hook passes visit only started
 * components. Destroy marks and queues, while FlushDestroys frees the queued objects and closes
 * the holes that removals left in the lists, so it has to run when no pass is walking them.
 * Prototypes stay out of these lists and are owned elsewhere. The shared state is the one
 * WorldState behind W().
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// A list of components in the order they were registered; a component that
// leaves it leaves a hole, compacted at the end of the frame so a pass that
// is running never sees the list move.
struct PassList {
  // Null entries are holes. A component's index here is its _passSlots value for this list.
  std::vector<Component*> Items;
  int Holes = 0;
};

// Which of a component's list slots (Component::_passSlots) each list is.
constexpr int C_StartList = 4;  // after the four frame hooks
constexpr int C_PassLists = 5;

// World state: owned objects, the flat component list (every live
// component), the lists the passes walk (per frame hook: the components
// whose type may have it; and those not started yet), the root order and
// the destroy queues.
struct WorldState {
  // Unordered: freeing an object moves the last entry into its place, and _ownerSlot tracks the
  // index.
  std::vector<std::unique_ptr<GameObject>> Owned;
  // Not owning. The order decides which root Find tries first and what RootIndex returns.
  std::vector<GameObject*> Roots;
  std::vector<Component*> Components;
  int Holes = 0;
  PassList Passes[C_PassLists];
  // The token tells whether the object still lives, so an entry whose object was freed earlier is
  // dropped without touching the pointer.
  std::vector<std::pair<Object*, std::weak_ptr<void>>> PendingDestroy;
  struct Delayed {
    Object* Target;
    std::weak_ptr<void> Token;
    double At;
  };
  std::vector<Delayed> DelayedDestroy;
  int CurrentScene = 0;
  // Nesting depth of construction. Above zero, registering a component or refreshing activity
  // calls no Awake, OnEnable or OnDisable.
  int Constructing = 0;
};

WorldState& W() {
  static WorldState w;
  return w;
}

}  // namespace

// Helpers with access to the object model's internals.
struct WorldInternals {
static bool Alive(const std::weak_ptr<void>& t) { return !t.expired(); }

static void Enlist(Component* c, int list) {
  auto& l = W().Passes[list];
  c->_passSlots[list] = static_cast<int>(l.Items.size());
  l.Items.push_back(c);
}

// A negative slot means the component is not on the list, so a second call does nothing. The slot
// is held by reference, so the final -1 lands in the component.
static void Delist(Component* c, int list) {
  int& slot = c->_passSlots[list];
  if (slot < 0) return;
  W().Passes[list].Items[slot] = nullptr;
  W().Passes[list].Holes++;
  slot = -1;
}

// Takes a component out of every list the passes walk.
static void Unlist(Component* c) {
  if (c->_slot >= 0) {
    W().Components[c->_slot] = nullptr;
    W().Holes++;
    c->_slot = -1;
  }
  for (int l = 0; l < C_PassLists; ++l) Delist(c, l);
}

// Slides the live entries down in order and rewrites their slots: [A, null, B] becomes [A, B] and
// B's slot goes from 2 to 1. A negative list selects the flat list's _slot instead of a pass slot.
static void Compact(std::vector<Component*>& v, int& holes, int list) {
  if (holes == 0) return;
  size_t j = 0;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i]) {
      (list < 0 ? v[i]->_slot : v[i]->_passSlots[list]) = static_cast<int>(j);
      v[j++] = v[i];
    }
  v.resize(j);
  holes = 0;
}

// Awake runs once, even for a disabled component; only OnEnable depends on Enabled. Apart from
// OnEnable's own test, the caller has to make sure the object is active.
static void Activate(Component* c) {
  if (c->IsPendingDestroy()) return;
  if (!c->_awoken) {
    // Set before the call, so an Awake that leads back here does not run twice.
    c->_awoken = true;
    c->Awake();
  }
  // Tested after Awake, which may itself have disabled, deactivated or destroyed the component.
  // _enabledCalled keeps OnEnable and OnDisable strictly paired.
  if (c->Enabled() && !c->_enabledCalled && c->GetGameObject()->ActiveInHierarchy() && !c->IsPendingDestroy()) {
    c->_enabledCalled = true;
    c->OnEnable();
  }
}

static void Deactivate(Component* c) {
  if (c->_enabledCalled) {
    c->_enabledCalled = false;
    c->OnDisable();
  }
}

// Walks go's subtree, recomputing active-in-hierarchy and calling the
// enable/disable hooks for objects whose state changes.
static void Refresh(GameObject* go, bool parentActive, bool wake) {
  bool now = parentActive && go->ActiveSelf();
  bool was = go->ActiveInHierarchy();
  // Stored before any hook runs, so hooks already see the new state.
  go->_activeInHierarchy = now;
  if (wake && !go->IsPrototype()) {
    if (now && !was) {
      // By index with the size reread, because a hook may add components to this object.
      for (size_t i = 0; i < go->Components().size(); ++i) Activate(go->Components()[i].get());
    } else if (!now && was) {
      for (size_t i = 0; i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        Deactivate(c);
        RoutineScheduler::StopAll(c);
      }
    }
  }
  // A copy, since hooks further down may change the child list during the walk.
  auto children = go->GetTransform()->Children();
  for (Transform* ch : children) Refresh(ch->GetGameObject(), now, wake);
}

// Parents come before their children; DestroyObjectNow relies on this when it frees in reverse.
static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* ch : go->GetTransform()->Children()) CollectSubtree(ch->GetGameObject(), out);
}

static void RemoveComponentNow(Component* c) {
  GameObject* go = c->GetGameObject();
  // Has to precede the erase, which frees c along with the slots that locate it in the lists.
  Unlist(c);
  RoutineScheduler::StopAll(c);
  auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(go->Components());
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      go->StampComponents();
      break;
    }
}

static void DestroyComponentNow(Component* c) {
  // Marked first, so Activate refuses the component if a hook below leads back to it.
  c->_pendingDestroy = true;
  Deactivate(c);
  if (c->_awoken) c->OnDestroy();
  RemoveComponentNow(c);
}

// Works in stages over the whole subtree: mark, disable, OnDestroy, unlink, free. During the hooks
// the subtree is still linked and allocated, so one object's OnDestroy can reach another.
// Components that never woke get no OnDestroy.
static void DestroyObjectNow(GameObject* go) {
  std::vector<GameObject*> all;
  CollectSubtree(go, all);
  for (auto* o : all) o->_pendingDestroy = true;
  for (auto* o : all) {
    if (o->ActiveInHierarchy())
      for (size_t i = 0; i < o->Components().size(); ++i) Deactivate(o->Components()[i].get());
  }
  for (auto* o : all)
    for (size_t i = 0; i < o->Components().size(); ++i) {
      Component* c = o->Components()[i].get();
      c->_pendingDestroy = true;
      if (c->_awoken) c->OnDestroy();
    }
  // Unlink from the hierarchy, then free children before parents.
  Transform* t = go->GetTransform();
  // Only the top object is unlinked from outside; the links inside the subtree go with it.
  if (t->Parent()) {
    Transform* p = t->Parent();
    auto& c = p->_children;
    c.erase(std::remove(c.begin(), c.end(), t), c.end());
    t->Unlist();
    p->MarkLayout();  // its list of children changed
    t->_parent = nullptr;
    t->Touch();
  } else {
    auto& r = W().Roots;
    r.erase(std::remove(r.begin(), r.end(), go), r.end());
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* o = *it;
    for (auto& c : o->Components()) {
      Unlist(c.get());
      RoutineScheduler::StopAll(c.get());
    }
    if (o->_ownerSlot >= 0) {
      auto& owned = W().Owned;
      int slot = o->_ownerSlot;
      // Swap with the last entry, then pop, which avoids shifting the rest: freeing slot 2 of 5
      // moves the object from slot 4 to slot 2 and corrects its _ownerSlot. If o is already last,
      // the swap changes nothing.
      owned[slot].swap(owned.back());
      owned[slot]->_ownerSlot = slot;
      owned.pop_back();  // frees o
    }
  }
}

// Builds the copied tree and records original-to-copy pairs in map. Field values are left to
// CloneHierarchy, because a field may refer to an object that has not been copied yet.
static void CloneInto(const GameObject* src, GameObject* dst, CloneMap& map,
               std::vector<std::pair<Component*, const Component*>>& pairs,
               std::vector<std::unique_ptr<GameObject>>* protoOwner) {
  map[src] = dst;
  map[src->GetTransform()] = dst->GetTransform();
  dst->SetTag(src->Tag());
  dst->SetLayer(src->Layer());
  dst->_activeSelf = src->ActiveSelf();
  Transform* st = src->GetTransform();
  Transform* dt = dst->GetTransform();
  // The pose fields are written directly and stamped once by the Touch below, instead of once per
  // setter.
  dt->_localPosition = st->_localPosition;
  dt->_localRotation = st->_localRotation;
  dt->_localScale = st->_localScale;
  dt->Touch();
  for (auto& c : src->Components()) {
    // NewObject has already given dst its Transform.
    if (dynamic_cast<const Transform*>(c.get())) continue;
    const TypeInfo* type = c->Type();
    if (!type || !type->Create) {
      Log::Error("cannot copy a component of unregistered type on '" + src->Name() + "'");
      continue;
    }
    auto copy = type->Create();
    Component* raw = copy.get();
    raw->_enabled = c->Enabled();
    dst->Attach(std::move(copy), type);
    map[c.get()] = raw;
    pairs.push_back({raw, c.get()});
  }
  for (Transform* ch : st->Children()) {
    GameObject* dc = World::NewObject(ch->GetGameObject()->Name(), dt, protoOwner != nullptr);
    // NewObject releases prototypes, so the raw pointer has to be taken into protoOwner here.
    if (protoOwner) protoOwner->emplace_back(dc);
    CloneInto(ch->GetGameObject(), dc, map, pairs, protoOwner);
  }
}

// Components added during the pass wait for the next one.
template <class F>
static void ForEachComponent(F&& f) {
  auto& v = W().Components;
  const size_t n = v.size();
  // Indexing survives a call to f that registers a component and makes the vector reallocate;
  // iterators would not.
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (!c || !c->_started || !c->Enabled() || c->IsPendingDestroy()) continue;
    GameObject* go = c->GetGameObject();
    if (!go->ActiveInHierarchy() || go->IsPendingDestroy()) continue;
    f(c);
  }
}

// The same walk over the hook's own list, in the same order. A type found
// to leave the hook empty (its default ran) leaves the list for good.
template <class F>
static void ForEachWithHook(FrameHook hook, F&& f) {
  const int h = static_cast<int>(hook);
  auto& v = W().Passes[h].Items;
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (!c) continue;
    if (c->_type && c->_type->SkipsHook(hook)) {
      // Leaves a hole and moves nothing, so the walk can go on.
      Delist(c, h);
      continue;
    }
    if (!c->_started || !c->Enabled() || c->IsPendingDestroy()) continue;
    GameObject* go = c->GetGameObject();
    if (!go->ActiveInHierarchy() || go->IsPendingDestroy()) continue;
    f(c);
  }
}

};

using WI = WorldInternals;

GameObject* World::NewObject(std::string name, Transform* parent, bool prototype) {
  std::unique_ptr<GameObject> go(new GameObject());
  go->_name = std::move(name);
  go->_prototype = prototype;
  go->_scene = W().CurrentScene;
  auto t = std::make_unique<Transform>();
  go->_transform = t.get();
  // Keeps the Transform from being activated before the object has its owner slot and parent.
  W().Constructing++;
  go->Attach(std::move(t), ComponentRegistry::FindByType(typeid(Transform)));
  W().Constructing--;
  GameObject* raw = go.get();
  if (!prototype) {
    raw->_ownerSlot = static_cast<int>(W().Owned.size());
    W().Owned.push_back(std::move(go));
  } else {
    go.release();  // a prototype is owned by the template's PrototypeSet
  }
  // Linked directly rather than through SetParent, so the local pose stays as constructed and no
  // activity refresh runs. The parent's scene replaces the current one.
  if (parent) {
    raw->_transform->_parent = parent;
    raw->_transform->Touch();
    raw->_transform->MarkLayout();
    parent->_children.push_back(raw->_transform);
    raw->_scene = parent->GetGameObject()->_scene;
    raw->_activeInHierarchy = parent->GetGameObject()->ActiveInHierarchy();
  } else if (!prototype) {
    W().Roots.push_back(raw);
  }
  return raw;
}

void World::RegisterComponent(Component* c) {
  GameObject* go = c->GetGameObject();
  if (go->IsPrototype()) return;
  c->_slot = static_cast<int>(W().Components.size());
  W().Components.push_back(c);
  // A component without type information goes on all four hook lists, as nothing tells which hooks
  // it lacks.
  for (int h = 0; h < C_StartList; ++h)
    if (!c->_type || !c->_type->SkipsHook(static_cast<FrameHook>(h))) WI::Enlist(c, h);
  WI::Enlist(c, C_StartList);
  // During construction activation is put off until Wake; on an inactive object, until Refresh
  // finds it active.
  if (W().Constructing == 0 && go->ActiveInHierarchy()) WI::Activate(c);
}

void World::OnParentChanged(GameObject* go) {
  if (go->IsPrototype()) return;
  Transform* p = go->GetTransform()->Parent();
  auto& r = W().Roots;
  auto it = std::find(r.begin(), r.end(), go);
  if (p && it != r.end()) r.erase(it);
  if (!p && it == r.end()) r.push_back(go);
  // An object that becomes a root keeps the scene it had.
  if (p) go->_scene = p->GetGameObject()->_scene;
  RefreshActive(go);
}

void World::RefreshActive(GameObject* go) {
  Transform* p = go->GetTransform()->Parent();
  bool parentActive = !p || p->GetGameObject()->ActiveInHierarchy();
  WI::Refresh(go, parentActive, W().Constructing == 0);
}

int World::RootIndex(const GameObject* go) {
  auto& r = W().Roots;
  auto it = std::find(r.begin(), r.end(), go);
  return it == r.end() ? -1 : static_cast<int>(it - r.begin());
}

void World::Wake(GameObject* root) {
  std::vector<GameObject*> all;
  WI::CollectSubtree(root, all);
  std::vector<std::weak_ptr<void>> tokens;
  // Taken before any hook runs: an Awake may free objects later in the list, and only their tokens
  // can then be examined.
  for (auto* o : all) tokens.push_back(o->LifeToken());
  for (size_t k = 0; k < all.size(); ++k) {
    if (!WI::Alive(tokens[k])) continue;
    GameObject* o = all[k];
    if (!o->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < o->Components().size(); ++i) WI::Activate(o->Components()[i].get());
  }
}

void World::Destroy(Object* o, float delaySec) {
  if (!o || o->IsPendingDestroy()) return;
  if (dynamic_cast<Transform*>(o)) {
    Log::Error("a Transform cannot be destroyed; destroy its GameObject");
    return;
  }
  // Until the time comes the object is not marked and goes on running. FlushDestroys then calls
  // Destroy again.
  if (delaySec > 0) {
    W().DelayedDestroy.push_back({o, o->LifeToken(), Time::TimeSinceStart() + delaySec});
    return;
  }
  auto* go = dynamic_cast<GameObject*>(o);
  if (go && go->IsPrototype()) return;
  o->_pendingDestroy = true;
  if (go) go->GetTransform()->MarkLayout();
  else if (auto* c = dynamic_cast<Component*>(o); c && c->GetGameObject()) c->GetGameObject()->GetTransform()->MarkLayout();
  if (go) {
    // The whole subtree is going: no part of it gets further calls or
    // answers lookups for the rest of the frame.
    std::vector<GameObject*> all;
    WI::CollectSubtree(go, all);
    for (auto* g : all) {
      g->_pendingDestroy = true;
      for (auto& c : g->Components()) c->_pendingDestroy = true;
    }
  }
  // Only the top object is queued. If a child was queued earlier and the parent is freed first,
  // the child's token has expired and its entry is skipped.
  W().PendingDestroy.push_back({o, o->LifeToken()});
}

// Runs the hooks and frees the object before returning, even if it was already queued. Prototypes
// and Transforms are ignored.
void World::DestroyImmediate(Object* o) {
  if (!o) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (!go->IsPrototype()) WI::DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (!dynamic_cast<Transform*>(c)) WI::DestroyComponentNow(c);
  }
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // Applied from the root, because UnloadScene compares the scenes of roots only.
  Transform* root = go->GetTransform()->Root();
  std::vector<GameObject*> all;
  WI::CollectSubtree(root->GetGameObject(), all);
  for (auto* o : all) o->_scene = -1;
}

GameObject* World::CloneHierarchy(const GameObject* original, Transform* parent,
                                  std::vector<std::unique_ptr<GameObject>>* protoOwner) {
  CloneMap map;
  std::vector<std::pair<Component*, const Component*>> pairs;
  W().Constructing++;
  GameObject* root = NewObject(original->Name(), parent, protoOwner != nullptr);
  if (protoOwner) protoOwner->emplace_back(root);
  WI::CloneInto(original, root, map, pairs, protoOwner);
  // Runs once the whole tree exists, so map already holds the copies of objects that come later in
  // the tree.
  for (auto& [dst, src] : pairs)
    for (auto& f : src->Type()->Fields) f->Copy(dst, src, map);
  // Sets the activity flags without hooks; the caller has to Wake the root afterwards.
  WI::Refresh(root, !parent || parent->GetGameObject()->ActiveInHierarchy(), false);
  W().Constructing--;
  return root;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  GameObject* root = CloneHierarchy(original, parent);
  Wake(root);
  return root;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent, Vec3 position, Quat rotation) {
  if (!original) return nullptr;
  // Placed before it wakes, so Awake sees its final pose.
  GameObject* root = CloneHierarchy(original, parent);
  root->GetTransform()->SetPosition(position);
  root->GetTransform()->SetRotation(rotation);
  Wake(root);
  return root;
}

// Calls nest and must be balanced: activation stays deferred until the count is back at zero.
void World::BeginConstruct() { W().Constructing++; }
void World::EndConstruct() { W().Constructing--; }

void World::RecomputeActive(GameObject* root) {
  Transform* p = root->GetTransform()->Parent();
  WI::Refresh(root, !p || p->GetGameObject()->ActiveInHierarchy(), false);
}

// "a/b/c" splits into "a" and "b/c". When several roots share the first name, the search moves on
// to the next one if the rest is not found. "a/" leaves an empty rest and returns the root itself.
GameObject* World::Find(std::string_view path) {
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
  for (auto* r : W().Roots) {
    if (r->IsPendingDestroy() || r->Name() != first) continue;
    if (rest.empty()) return r;
    if (Transform* t = r->GetTransform()->Find(rest)) return t->GetGameObject();
  }
  return nullptr;
}

std::vector<GameObject*> World::RootObjects() {
  std::vector<GameObject*> out;
  for (auto* r : W().Roots)
    if (!r->IsPendingDestroy()) out.push_back(r);
  return out;
}

std::vector<GameObject*> World::AllObjects() {
  std::vector<GameObject*> out;
  for (auto* r : RootObjects()) WI::CollectSubtree(r, out);
  return out;
}

int World::ObjectCount() { return static_cast<int>(W().Owned.size()); }
int World::ComponentCount() { return static_cast<int>(W().Components.size()) - W().Holes; }
int World::CurrentScene() { return W().CurrentScene; }
void World::SetCurrentScene(int index) { W().CurrentScene = index; }

void World::UnloadScene(int index) {
  // A copy, because destroying a root erases it from Roots.
  auto roots = W().Roots;
  for (auto* r : roots)
    if (r->_scene == index && r->_ownerSlot >= 0) WI::DestroyObjectNow(r);
}

void World::StartPass() {
  // Only components not started yet, in the order they were registered.
  auto& v = W().Passes[C_StartList].Items;
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    // Disabled or inactive components stay on the list and are tried again in the next pass.
    if (!c || c->_started || !c->Enabled() || c->IsPendingDestroy()) continue;
    if (!c->GetGameObject()->ActiveInHierarchy()) continue;
    // Flag and list are settled before Start, which may destroy the component; c is not touched
    // after the call.
    c->_started = true;
    WI::Delist(c, C_StartList);
    c->Start();
  }
}

void World::FixedUpdatePass() {
  WI::ForEachWithHook(FrameHook::FixedUpdate, [](Component* c) { c->FixedUpdate(); });
}
void World::UpdatePass() {
  // Starting first lets a component get its first Update in the same frame as its Start.
  StartPass();
  WI::ForEachWithHook(FrameHook::Update, [](Component* c) { c->Update(); });
}
void World::LateUpdatePass() {
  WI::ForEachWithHook(FrameHook::LateUpdate, [](Component* c) { c->LateUpdate(); });
}
void World::GuiPass() {
  WI::ForEachWithHook(FrameHook::OnGUI, [](Component* c) { c->OnGUI(); });
}

void World::SendApplicationPause(bool paused) {
  // Walks the flat list, as only the four frame hooks have lists of their own.
  WI::ForEachComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
  WI::ForEachComponent([focused](Component* c) { c->OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
  WI::ForEachComponent([](Component* c) { c->OnApplicationQuit(); });
}

void World::FlushDestroys() {
  auto& w = W();
  double now = Time::TimeSinceStart();
  // i advances only past entries that stay, since an erase moves the next one into position i.
  // Destroy(o, 2) called at time 10 comes due in the first flush at 12 or later.
  for (size_t i = 0; i < w.DelayedDestroy.size();) {
    auto& d = w.DelayedDestroy[i];
    if (!WI::Alive(d.Token)) {
      w.DelayedDestroy.erase(w.DelayedDestroy.begin() + i);
    } else if (now >= d.At) {
      // Copied out first: d refers into the vector and is invalid after the erase.
      Object* o = d.Target;
      w.DelayedDestroy.erase(w.DelayedDestroy.begin() + i);
      Destroy(o);
    } else {
      ++i;
    }
  }
  // OnDestroy may queue more objects. The batch is moved out so those additions cannot disturb the
  // inner loop, and the outer loop repeats until nothing is queued.
  while (!w.PendingDestroy.empty()) {
    auto batch = std::move(w.PendingDestroy);
    w.PendingDestroy.clear();
    for (auto& [o, token] : batch) {
      if (!WI::Alive(token)) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) WI::DestroyObjectNow(go);
      else if (auto* c = dynamic_cast<Component*>(o)) WI::DestroyComponentNow(c);
    }
  }
  // Comes last, when the removals of this flush have left their holes.
  WI::Compact(w.Components, w.Holes, -1);
  for (int l = 0; l < C_PassLists; ++l) WI::Compact(w.Passes[l].Items, w.Passes[l].Holes, l);
}

void World::Clear() {
  auto roots = W().Roots;
  // Scenes are not compared, so objects kept by DontDestroyOnLoad go too.
  for (auto* r : roots)
    if (r->_ownerSlot >= 0) WI::DestroyObjectNow(r);
  W().PendingDestroy.clear();
  W().DelayedDestroy.clear();
  // Both queues are empty by now, so this call only compacts the lists.
  FlushDestroys();
  W().CurrentScene = 0;
}

}  // namespace eng
