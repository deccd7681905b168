#pragma once
// The World owns every live GameObject and runs the component lifecycle.
//
// Lifecycle of a component:
//   Awake      when it is added to (or first activated with) an active object;
//              for objects built from a file or cloned, after every object and
//              field of that file or copy exists
//   OnEnable   right after Awake, and whenever it or its object becomes active
//   Start      once, before its first FixedUpdate/Update
//   FixedUpdate / Update / LateUpdate / OnGUI   each step or frame while active
//   OnDisable  when it or its object becomes inactive, and before OnDestroy
//   OnDestroy  at the end of the frame in which Destroy was asked for
// Objects and components marked for destruction get no further calls.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"

namespace eng {

class World {
 public:
  // Destroy at the end of this frame (or after delaySec of scaled time).
  static void Destroy(Object* o, float delaySec = 0);
  static void DestroyImmediate(Object* o);
  static void DontDestroyOnLoad(GameObject* go);

  // A copy of original and its children, registered and woken up.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, Transform* parent, Vec3 position, Quat rotation);

  // An object by name among the roots, or by "Root/Child/Sub" path.
  static GameObject* Find(std::string_view pathOrName);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    for (auto* go : AllObjects())
      if (includeInactive || go->ActiveInHierarchy())
        if (auto* c = go->GetComponent<T>()) return c;
    return nullptr;
  }
  static std::vector<GameObject*> RootObjects();
  static std::vector<GameObject*> AllObjects();
  static int ObjectCount();
  static int ComponentCount();

  // The scene new objects go to.
  static int CurrentScene();
  static void SetCurrentScene(int index);
  // Destroys at once every object of the given scene (not those kept).
  static void UnloadScene(int index);

  // Phases, called by the main loop.
  static void StartPass();
  static void FixedUpdatePass();
  static void UpdatePass();
  static void LateUpdatePass();
  static void GuiPass();
  static void FlushDestroys();
  static void SendApplicationPause(bool paused);
  static void SendApplicationFocus(bool focused);
  static void SendApplicationQuit();

  // Destroys everything at once (engine shutdown, tests).
  static void Clear();

  // --- used by the object model ---
  static GameObject* NewObject(std::string name, Transform* parent, bool prototype);
  static void RegisterComponent(Component* c);
  static void OnParentChanged(GameObject* go);
  static void RefreshActive(GameObject* go);
  static int RootIndex(const GameObject* go);
  // Awake + OnEnable for a freshly built or cloned hierarchy.
  static void Wake(GameObject* root);
  // While constructing, added components are not woken.
  static void BeginConstruct();
  static void EndConstruct();
  static void RecomputeActive(GameObject* root);
  // Copies original under parent without waking it. With protoOwner the copy
  // is a prototype owned by that list.
  static GameObject* CloneHierarchy(const GameObject* original, Transform* parent,
                                    std::vector<std::unique_ptr<GameObject>>* protoOwner = nullptr);
};

// Shorthands.
inline void Destroy(Object* o, float delaySec = 0) { World::Destroy(o, delaySec); }

}  // namespace eng
