#pragma once
// Builds objects from the JSON of scenes and templates.
//
// A node: {"name": "Duck", "active": true, "layer": "Player" | 8, "tag": "...",
//          "position": [x,y,z], "euler": [x,y,z] | "rotation": [x,y,z,w],
//          "scale": [x,y,z] | s,
//          "components": [{"type": "Camera", "enabled": true, <fields>}],
//          "children": [<node>...],
//          "template": "NPCS/NPC"}   (a copy of that template, then overrides)
// A template file is one node; a scene file is {"objects": [<node>...]}.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace eng {

// The prototype hierarchy of a loaded template: never active in the world,
// only copied.
struct PrototypeSet {
  std::vector<std::unique_ptr<GameObject>> Objects;  // [0] is the root
  GameObject* Root() const { return Objects.empty() ? nullptr : Objects[0].get(); }
  ~PrototypeSet();
};

class ObjectBuilder {
 public:
  using TemplateResolver = std::function<const GameObject*(const std::string& path)>;
  static void SetTemplateResolver(TemplateResolver r);

  // Builds a prototype from a template node; absent (with errors logged) when
  // the node is not an object.
  static std::unique_ptr<PrototypeSet> BuildPrototype(const Json& node, const std::string& source);
  // Builds the objects of a scene file into the current scene and wakes them.
  static std::vector<GameObject*> BuildScene(const Json& scene, const std::string& source);
};

}  // namespace eng
