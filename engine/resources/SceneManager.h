#pragma once
// Scenes by build index (or by name for extra scenes). Loading replaces the
// current scene at the end of the frame; objects kept across loads live on.
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class SceneManager {
 public:
  // Resource paths of the scenes, by build index.
  static void SetBuildScenes(std::vector<std::string> paths);
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);  // "Scenes/<name>"
  static int ActiveSceneIndex();                   // -1 before the first load
  static const std::string& ActiveSceneName();
  static bool LoadPending();
  static Event<int>& SceneLoadedEvent();  // build index (or -2 for a named scene)

  // Runs a pending load now (the end-of-frame hook calls it).
  static void ProcessPendingLoad();
};

}  // namespace eng
