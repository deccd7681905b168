/*
 * Turns JSON nodes into GameObject hierarchies, either prototypes owned by a PrototypeSet or live
 * scene objects. Builder::Node handles one node and recurses into its children, collecting
 * problems in the BuildContext so that building can go on past a bad entry. Both entry points
 * build, call ResolveAll and then RecomputeActive between World::BeginConstruct and EndConstruct,
 * and log the collected errors afterwards; only BuildScene goes on to wake its roots.
 */
#include "engine/core/ObjectBuilder.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {
namespace {

// Starts empty; Node treats each template path as missing until SetTemplateResolver has supplied a
// function.
ObjectBuilder::TemplateResolver& Resolver() {
  static ObjectBuilder::TemplateResolver r;
  return r;
}

struct Builder {
  BuildContext& Ctx;
  PrototypeSet* Protos;  // null when building live objects

  // A prototype object is handed to the set, whose unique_ptr owns it; a live one is not owned
  // here.
  GameObject* NewObj(const std::string& name, Transform* parent) {
    if (!Protos) return World::NewObject(name, parent, false);
    GameObject* go = World::NewObject(name, parent, true);
    Protos->Objects.emplace_back(go);
    return go;
  }

  // Keys that are absent or fail to read leave the transform as it is, so a template copy keeps
  // its own pose. If both euler and rotation are given, rotation is applied last and wins.
  void ApplyPose(const Json& n, GameObject* go) {
    Transform* t = go->GetTransform();
    Vec3 v;
    if (n.contains("position") && !refldetail::ReadFloats(n["position"], &v[0], 3, 3)) t->SetLocalPosition(v);
    if (n.contains("euler") && !refldetail::ReadFloats(n["euler"], &v[0], 3, 3)) t->SetLocalEulerAngles(v);
    if (n.contains("rotation")) {
      float q[4];
      // The JSON order is x, y, z, w but the Quat constructor takes w first: [0, 0, 0, 1] becomes
      // Quat(1, 0, 0, 0), no rotation.
      if (!refldetail::ReadFloats(n["rotation"], q, 4, 4)) t->SetLocalRotation(Quat(q[3], q[0], q[1], q[2]));
    }
    if (n.contains("scale")) {
      if (n["scale"].is_number()) t->SetLocalScale(Vec3(n["scale"].get<float>()));
      else if (!refldetail::ReadFloats(n["scale"], &v[0], 3, 3)) t->SetLocalScale(v);
    }
  }

  // Values of the wrong kind are skipped without an error; an unknown layer name is reported and
  // the layer stays unchanged.
  void ApplyHeader(const Json& n, GameObject* go) {
    if (n.contains("name") && n["name"].is_string()) go->SetName(n["name"].get<std::string>());
    if (n.contains("tag") && n["tag"].is_string()) go->SetTag(n["tag"].get<std::string>());
    if (n.contains("layer")) {
      const Json& l = n["layer"];
      if (l.is_number_integer()) go->SetLayer(l.get<int>());
      else if (l.is_string()) {
        int li = Layers::NameToLayer(l.get<std::string>());
        if (li < 0) Ctx.Error("unknown layer '" + l.get<std::string>() + "'");
        else go->SetLayer(li);
      }
    }
    if (n.contains("active") && n["active"].is_boolean()) go->SetActive(n["active"].get<bool>());
  }

  void AddComponents(const Json& n, GameObject* go) {
    if (!n.contains("components")) return;
    const Json& list = n["components"];
    if (!list.is_array()) {
      Ctx.Error("'components' of '" + go->Name() + "' is not a list");
      return;
    }
    for (const Json& cj : list) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        Ctx.Error("a component of '" + go->Name() + "' has no type");
        continue;
      }
      std::string type = cj["type"].get<std::string>();
      const TypeInfo* info = ComponentRegistry::Find(type);
      if (!info || !info->Create) {
        Ctx.Error("unknown component type '" + type + "' on '" + go->Name() + "'");
        continue;
      }
      Component* c = go->AddComponent(type);
      if (!c) continue;
      // Json keeps object keys sorted, so fields are read in key order, not file order; no field's
      // Read can count on the order in the file.
      for (auto it = cj.begin(); it != cj.end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "enabled") {
          if (it->is_boolean()) c->SetEnabled(it->get<bool>());
          continue;
        }
        const FieldInfo* f = info->FindField(it.key());
        if (!f) {
          Ctx.Error(type + " has no field '" + it.key() + "'");
          continue;
        }
        if (auto err = f->Read(c, it.value(), Ctx)) Ctx.Error(type + "." + it.key() + ": " + *err);
      }
    }
  }

  // Returns null for a non-object or a missing template; the children loop ignores that result, so
  // siblings are still built.
  GameObject* Node(const Json& n, Transform* parent) {
    if (!n.is_object()) {
      Ctx.Error("an object description is not a JSON object");
      return nullptr;
    }
    GameObject* go = nullptr;
    if (n.contains("template") && n["template"].is_string()) {
      std::string path = n["template"].get<std::string>();
      const GameObject* proto = Resolver() ? Resolver()(path) : nullptr;
      if (!proto) {
        Ctx.Error("missing template '" + path + "'");
        return nullptr;
      }
      go = World::CloneHierarchy(proto, parent, Protos ? &Protos->Objects : nullptr);
    } else {
      go = NewObj(n.value("name", std::string("GameObject")), parent);
    }
    // These run after the copy so that the node's own values override those of the template.
    ApplyHeader(n, go);
    ApplyPose(n, go);
    AddComponents(n, go);
    if (n.contains("children")) {
      if (!n["children"].is_array()) Ctx.Error("'children' of '" + go->Name() + "' is not a list");
      else
        for (const Json& c : n["children"]) Node(c, go->GetTransform());
    }
    return go;
  }
};

void LogErrors(const BuildContext& ctx) {
  for (auto& e : ctx.Errors) Log::Error(ctx.Source + ": " + e);
}

}  // namespace

PrototypeSet::~PrototypeSet() {
  // Children are owned here too; unlink them so nothing walks freed parents.
  for (auto it = Objects.rbegin(); it != Objects.rend(); ++it) it->reset();
}

void ObjectBuilder::SetTemplateResolver(TemplateResolver r) { Resolver() = std::move(r); }

std::unique_ptr<PrototypeSet> ObjectBuilder::BuildPrototype(const Json& node, const std::string& source) {
  auto set = std::make_unique<PrototypeSet>();
  BuildContext ctx;
  ctx.Source = source;
  Builder b{ctx, set.get()};
  World::BeginConstruct();
  GameObject* root = b.Node(node, nullptr);
  if (root) {
    // The root must sit first so the set's Root() finds it.
    auto it = std::find_if(set->Objects.begin(), set->Objects.end(), [&](auto& p) { return p.get() == root; });
    if (it != set->Objects.end() && it != set->Objects.begin()) std::iter_swap(set->Objects.begin(), it);
    ctx.Roots = {root};
    ctx.ResolveAll();
    World::RecomputeActive(root);
  }
  // Stands outside the if so that BeginConstruct is matched even when no root was built.
  World::EndConstruct();
  LogErrors(ctx);
  if (!root) return nullptr;
  return set;
}

std::vector<GameObject*> ObjectBuilder::BuildScene(const Json& scene, const std::string& source) {
  BuildContext ctx;
  ctx.Source = source;
  ctx.SceneMode = true;
  std::vector<GameObject*> roots;
  // A malformed scene is logged directly and returns an empty list before BeginConstruct, so there
  // is nothing to close.
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    Log::Error(source + ": a scene needs an \"objects\" list");
    return roots;
  }
  Builder b{ctx, nullptr};
  World::BeginConstruct();
  for (const Json& n : scene["objects"])
    if (GameObject* go = b.Node(n, nullptr)) roots.push_back(go);
  ctx.Roots = roots;
  ctx.ResolveAll();
  for (auto* r : roots) World::RecomputeActive(r);
  World::EndConstruct();
  LogErrors(ctx);
  // Waking one root may destroy another, so the life tokens of all roots are taken beforehand and
  // an expired root is skipped without touching its pointer.
  std::vector<std::weak_ptr<void>> tokens;
  for (auto* r : roots) tokens.push_back(r->LifeToken());
  for (size_t i = 0; i < roots.size(); ++i)
    if (!tokens[i].expired()) World::Wake(roots[i]);
  return roots;
}

}  // namespace eng
