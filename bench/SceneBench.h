#pragma once
// The engine as the scene benchmarks run it: headless, deterministic (fixed
// frame time, seed 1), saves in a data folder of their own under the temp
// folder, resources from DB_ASSETS_DIR or the source tree's assets/, and the
// game's build scenes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneManager.h"

namespace benchsupport {

inline void InitSceneEngine(const std::string& dataName) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / dataName;
  std::filesystem::create_directories(data);
  eng::EngineOptions o;
  o.Headless = true;
  o.FixedFrameTime = 1.f / 40.f;
  o.HasSeed = true;
  o.Seed = 1;
  o.DataDir = data.string();
  eng::Engine::Init(o);
  const char* assets = std::getenv("DB_ASSETS_DIR");
  eng::Resources::SetRoot(assets ? assets : "assets");
  eng::SceneManager::SetBuildScenes({"Scenes/Boot", "Scenes/Home", "Scenes/Play"});
}

}  // namespace benchsupport
