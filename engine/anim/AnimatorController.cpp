/*
 * Turns controller JSON into one merged AnimatorController and looks up its states and parameters
 * by name. The loader registered at startup reads the JSON and hands it to FromJson, which has
 * ParseInto fill a single object. ParseInto recurses into the included file first and then applies
 * its own sections on top, so the including file has the last word. Checks that need the finished
 * whole, such as layer ranges and transition targets, run only after that merge.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {

bool ParseInto(AnimatorController& c, const Json& j, const std::string& path, std::string* error,
               std::set<std::string>& including);

// Returns false so a parse step can report and leave in one statement. The path is that of the
// file being parsed, so an error inside an include names the included file.
bool Fail(std::string* error, const std::string& path, const std::string& why) {
  if (error) *error = path + ": " + why;
  return false;
}

// The pointer leads into the vector and is good only until the vector grows; callers here
// overwrite the element at once.
template <class T>
T* ByName(std::vector<T>& v, const std::string& name) {
  for (auto& e : v)
    if (e.Name == name) return &e;
  return nullptr;
}

// On failure c stays partly filled, which is harmless because FromJson then discards it.
bool ParseInto(AnimatorController& c, const Json& j, const std::string& path, std::string* error,
               std::set<std::string>& including) {
  if (!j.is_object()) return Fail(error, path, "expected an object");
  if (j.contains("Include")) {
    if (!j["Include"].is_string()) return Fail(error, path, "Include must be a resource path");
    std::string inc = j["Include"].get<std::string>();
    // The set holds every path on the current chain, starting with the root. If A includes B and B
    // includes A, the second visit to A stops here instead of recursing forever.
    if (including.count(inc)) return Fail(error, path, "Include loops back to " + inc);
    auto base = Resources::LoadJson(inc);
    if (!base) return Fail(error, path, "included controller " + inc + " is missing or not JSON");
    including.insert(inc);
    // The base must go in before the sections below, since they replace entries by name and look
    // up clips that the base may define.
    if (!ParseInto(c, *base, inc, error, including)) return false;
  }
  if (j.contains("Fade")) {
    if (!j["Fade"].is_number()) return Fail(error, path, "Fade must be a number");
    c.Fade = j["Fade"].get<float>();
  }
  if (j.contains("Parameters")) {
    if (!j["Parameters"].is_object()) return Fail(error, path, "Parameters must be an object");
    for (auto it = j["Parameters"].begin(); it != j["Parameters"].end(); ++it) {
      AnimParam p;
      p.Name = it.key();
      auto& v = it.value();
      if (v.is_boolean()) {
        p.Type = AnimParamType::Bool;
        p.Default = v.get<bool>() ? 1.f : 0.f;
      } else if (v.is_number_integer()) {
        p.Type = AnimParamType::Int;
        p.Default = v.get<float>();
      } else if (v.is_number()) {
        p.Type = AnimParamType::Float;
        p.Default = v.get<float>();
      } else if (v.is_string() && v.get<std::string>() == "trigger") {
        p.Type = AnimParamType::Trigger;
      } else {
        return Fail(error, path, "parameter " + p.Name + " must be a number, a bool or \"trigger\"");
      }
      // Overwriting in place keeps the parameter's index, so an override changes type and default
      // without moving the others.
      if (auto* old = ByName(c.Parameters, p.Name)) *old = p;
      else c.Parameters.push_back(p);
    }
  }
  if (j.contains("Layers")) {
    if (!j["Layers"].is_array()) return Fail(error, path, "Layers must be a list");
    // Unlike the sections merged by name, a Layers list replaces the inherited one completely.
    // Inherited states keep their layer numbers, so a shorter list can make the range check in
    // FromJson fail.
    c.Layers.clear();
    for (auto& lj : j["Layers"]) {
      if (!lj.is_object()) return Fail(error, path, "a layer must be an object");
      AnimLayerInfo l;
      // The fallback name uses the count before the push, so an unnamed third layer becomes
      // "Layer2".
      l.Name = lj.value("Name", std::string("Layer") + std::to_string(c.Layers.size()));
      if (lj.contains("Weight") && !lj["Weight"].is_number()) return Fail(error, path, "layer Weight must be a number");
      l.Weight = lj.value("Weight", 1.f);
      l.Default = lj.value("Default", std::string());
      l.Additive = lj.value("Additive", false);
      c.Layers.push_back(l);
    }
  }
  if (j.contains("Clips")) {
    if (!j["Clips"].is_object()) return Fail(error, path, "Clips must be an object");
    for (auto it = j["Clips"].begin(); it != j["Clips"].end(); ++it) {
      std::string why;
      auto clip = AnimationClip::FromJson(it.value(), it.key(), &why);
      if (!clip) return Fail(error, path, why);
      // States refer to clips by index, so a redefined clip has to keep its slot. If the base has
      // idle at 0 and fire at 1, a new fire lands in slot 1 and inherited states with Clip 1 play
      // it.
      if (auto* old = ByName(c.Clips, it.key())) *old = std::move(*clip);
      else c.Clips.push_back(std::move(*clip));
    }
  }
  if (j.contains("States")) {
    if (!j["States"].is_array()) return Fail(error, path, "States must be a list");
    for (auto& sj : j["States"]) {
      if (!sj.is_object() || !sj.contains("Name") || !sj["Name"].is_string())
        return Fail(error, path, "a state needs a Name");
      AnimState s;
      s.Name = sj["Name"].get<std::string>();
      s.Layer = sj.value("Layer", 0);
      s.Speed = sj.value("Speed", 1.f);
      s.Next = sj.value("Next", std::string());
      std::string clip = sj.value("Clip", std::string());
      // Without a clip name the index keeps its default of -1, the rest pose. A name that is given
      // must match a clip already merged, which is why Clips are read before States.
      if (!clip.empty()) {
        s.Clip = -1;
        for (size_t i = 0; i < c.Clips.size(); ++i)
          if (c.Clips[i].Name == clip) s.Clip = static_cast<int>(i);
        if (s.Clip < 0) return Fail(error, path, "state " + s.Name + " names a missing clip " + clip);
      }
      if (sj.contains("Events")) {
        if (!sj["Events"].is_array()) return Fail(error, path, "Events must be a list");
        for (auto& ej : sj["Events"]) {
          if (!ej.is_object()) return Fail(error, path, "an event must be an object");
          s.Events.push_back({ej.value("Time", 1.f), ej.value("Name", std::string())});
        }
      }
      bool replaced = false;
      // A state is identified by name and layer together, so the same name may exist on two
      // layers. A match is replaced whole: fields left out of the override return to their
      // defaults rather than to the base's values.
      for (auto& old : c.States)
        if (old.Name == s.Name && old.Layer == s.Layer) {
          old = s;
          replaced = true;
        }
      if (!replaced) c.States.push_back(s);
    }
  }
  if (j.contains("Transitions")) {
    if (!j["Transitions"].is_array()) return Fail(error, path, "Transitions must be a list");
    for (auto& tj : j["Transitions"]) {
      if (!tj.is_object() || !tj.contains("To")) return Fail(error, path, "a transition needs To");
      AnimTransition t;
      t.From = tj.value("From", std::string("Any"));
      t.To = tj.value("To", std::string());
      t.Layer = tj.value("Layer", 0);
      t.Trigger = tj.value("Trigger", std::string());
      t.ExitTime = tj.value("ExitTime", -1.f);
      t.Duration = tj.value("Duration", -1.f);
      if (tj.contains("Conditions")) {
        if (!tj["Conditions"].is_array()) return Fail(error, path, "Conditions must be a list");
        for (auto& cj : tj["Conditions"]) {
          AnimCondition cond;
          cond.Param = cj.value("Param", std::string());
          std::string op = cj.value("Op", std::string("Greater"));
          // Op names are matched exactly, including case; an unknown one fails the load instead of
          // falling back to Greater.
          static const std::pair<const char*, AnimCondOp> ops[] = {
              {"Greater", AnimCondOp::Greater}, {"Less", AnimCondOp::Less},       {"Equals", AnimCondOp::Equals},
              {"NotEquals", AnimCondOp::NotEquals}, {"IsTrue", AnimCondOp::IsTrue}, {"IsFalse", AnimCondOp::IsFalse}};
          bool found = false;
          for (auto& [n, o] : ops)
            if (op == n) {
              cond.Op = o;
              found = true;
            }
          if (!found) return Fail(error, path, "unknown condition op " + op);
          cond.Value = cj.value("Value", 0.f);
          t.Conditions.push_back(cond);
        }
      }
      // Transitions have no name to match on, so they add up: inherited ones stay and come first
      // in the list.
      c.Transitions.push_back(t);
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& path,
                                                                 std::string* error) {
  auto c = std::make_shared<AnimatorController>();
  c->Path = path;
  std::set<std::string> including{path};
  if (!ParseInto(*c, j, path, error, including)) return nullptr;
  // A controller that declares no layers gets one full-weight layer, so states with the default
  // Layer 0 pass the check below.
  if (c->Layers.empty()) c->Layers.push_back({"Base", 1, "", false});
  for (auto& s : c->States)
    if (s.Layer < 0 || s.Layer >= static_cast<int>(c->Layers.size())) {
      if (error) *error = path + ": state " + s.Name + " is on a missing layer";
      return nullptr;
    }
  // Targets are checked after the merge so that a base file may point to a state which only the
  // including file defines. The target must be on the transition's own layer.
  for (auto& t : c->Transitions)
    if (!c->FindState(t.To, t.Layer)) {
      if (error) *error = path + ": a transition goes to a missing state " + t.To;
      return nullptr;
    }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
  return Resources::Load<AnimatorController>(path);
}

// The pointer is into States, so it stays usable only while the controller lives and its state
// list is unchanged.
const AnimState* AnimatorController::FindState(const std::string& name, int layer) const {
  for (auto& s : States)
    if (s.Layer == layer && s.Name == name) return &s;
  return nullptr;
}

const AnimState* AnimatorController::FindStateAnyLayer(const std::string& name) const {
  const AnimState* best = nullptr;
  for (auto& s : States)
    if (s.Name == name && (!best || s.Layer < best->Layer)) best = &s;
  return best;
}

// Returns the position in Parameters, or -1 when the name is unknown.
int AnimatorController::FindParam(const std::string& name) const {
  for (size_t i = 0; i < Parameters.size(); ++i)
    if (Parameters[i].Name == name) return static_cast<int>(i);
  return -1;
}

namespace {
// Initialising this constant registers the loader as a side effect; its value is not used. Parse
// errors are logged here because FromJson only hands back the text, while absent JSON returns null
// without a message from this function.
const bool S_ControllerLoader = [] {
  Resources::RegisterLoader<AnimatorController>([](const std::string& path) -> std::shared_ptr<AnimatorController> {
    auto j = Resources::LoadJson(path);
    if (!j) return nullptr;
    std::string error;
    auto c = AnimatorController::FromJson(*j, path, &error);
    if (!c) Log::Error("animation controller " + error);
    return c;
  });
  return true;
}();
}  // namespace

}  // namespace eng
