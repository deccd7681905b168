/*
 * Switches scenes in two stages: LoadScene only records a request, and ProcessPendingLoad carries
 * it out from the end-of-frame hook, so the current scene is not torn down in the middle of a
 * frame. There is one request slot, so a later valid request replaces an earlier one.
 */
#include "engine/resources/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {

// Scene state: the build list, the active scene and a load asked for this frame.
struct SceneState {
  std::vector<std::string> Build;
  int Active = -1;
  std::string ActiveName;
  bool Pending = false;
  int PendingIndex = -1;
  std::string PendingPath;
  Event<int> Loaded;
};
SceneState& S() {
  static SceneState s;
  return s;
}

// Kept apart from -1, which means no scene yet; all scenes outside the build list share it, so
// only the name tells them apart.
constexpr int kNamedScene = -2;

const Subscription kPendingLoadSub = Engine::EndOfFrameHook().Subscribe([] { SceneManager::ProcessPendingLoad(); });

}  // namespace

void SceneManager::SetBuildScenes(std::vector<std::string> paths) { S().Build = std::move(paths); }

void SceneManager::LoadScene(int index) {
  // A bad index leaves any earlier request in place.
  if (index < 0 || index >= static_cast<int>(S().Build.size())) {
    Log::Error("no scene with build index " + std::to_string(index));
    return;
  }
  S().Pending = true;
  S().PendingIndex = index;
  S().PendingPath = S().Build[index];
}

void SceneManager::LoadScene(const std::string& name) {
  // "Town" also matches a build entry "Scenes/Town" and then gets its real index. Other names are
  // not checked until the load runs.
  for (size_t i = 0; i < S().Build.size(); ++i)
    if (S().Build[i] == name || S().Build[i] == "Scenes/" + name) {
      LoadScene(static_cast<int>(i));
      return;
    }
  S().Pending = true;
  S().PendingIndex = kNamedScene;
  S().PendingPath = "Scenes/" + name;
}

int SceneManager::ActiveSceneIndex() { return S().Active; }
const std::string& SceneManager::ActiveSceneName() { return S().ActiveName; }
bool SceneManager::LoadPending() { return S().Pending; }
Event<int>& SceneManager::SceneLoadedEvent() { return S().Loaded; }

void SceneManager::ProcessPendingLoad() {
  auto& s = S();
  if (!s.Pending) return;
  // Cleared first, so a failed load is not retried every frame and a request made during the build
  // stays pending.
  s.Pending = false;
  // Read before anything is unloaded, so a missing or invalid scene leaves the current one in
  // place.
  auto json = Resources::LoadJson(s.PendingPath);
  if (!json) {
    Log::Error("scene '" + s.PendingPath + "' not found");
    return;
  }
  int old = World::CurrentScene();
  World::UnloadScene(old);
  World::FlushDestroys();
  // Set before the build, so code running during it already sees the new scene as active.
  s.Active = s.PendingIndex;
  s.ActiveName = s.PendingPath;
  World::SetCurrentScene(s.PendingIndex);
  Log::Info("load scene " + std::to_string(s.PendingIndex) + " " + s.PendingPath);
  ObjectBuilder::BuildScene(*json, s.PendingPath);
  // Uses Active because a request made during the build may have changed PendingIndex.
  s.Loaded.Invoke(s.Active);
}

}  // namespace eng
