// "--endless": boot, then home, then the endless battle through the home
// scene's battle operations. The boot's first-chapter shortcut of a first
// launch is skipped (home is where the battle starts from). A run quit
// earlier, also in an earlier launch (the stored run is read back first),
// resumes.
#include "app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/resources/SceneManager.h"
#include "game/foundation/BootSteps.h"
#include "game/home/HomeScene.h"
#include "game/persistence/BattleCache.h"

namespace app {
namespace {

constexpr int C_HomeSceneIndex = 1;

eng::Subscription S_homeLoaded;

const bool S_EndlessFlagRegistered = [] {
  AddGlobalFlag("--endless", false, "[--endless]");
  AddStartup(60, [](const AppOptions& o) {
    if (!o.Has("--endless")) return true;
    game::BootSteps::SetFinal([](eng::Component*) { eng::SceneManager::LoadScene(C_HomeSceneIndex); });
    S_homeLoaded = eng::SceneManager::SceneLoadedEvent().Subscribe([](int index) {
      if (index != C_HomeSceneIndex) return;
      S_homeLoaded.Reset();
      game::HomeScene* home = game::HomeScene::Instance();
      if (!home) {
        eng::Log::Error("--endless: the home scene has no HomeScene");
        return;
      }
      game::BattleCache::Instance()->LoadCache();
      home->OnHomeToBattle();
    });
    return true;
  });
  AddShutdown([](const AppOptions&) { S_homeLoaded.Reset(); });
  return true;
}();

}  // namespace
}  // namespace app
