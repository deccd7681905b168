// Where the boot goes once every step is done: straight into chapter 101 on
// a first launch (the home scene then counts as entered, so coming home
// afterwards makes no continue offer), else the home scene.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/resources/SceneManager.h"
#include "game/foundation/BootSteps.h"
#include "game/home/HomeScene.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/FirstLaunch.h"

namespace game {
namespace {

constexpr int C_HomeSceneIndex = 1;

const bool kFinal = [] {
  BootSteps::SetFinal([](eng::Component* boot) {
    if (!ShouldStartFirstChapter()) {
      eng::SceneManager::LoadScene(C_HomeSceneIndex);
      return;
    }
    eng::Log::Info("boot: first launch, straight into chapter " + std::to_string(C_FirstChapterId));
    HomeScene::IsEnterHomeScene = true;
    boot->StartRoutine(HomeScene::ToPveSession(DataMgr::Instance()->UsingWeaponId(), C_FirstChapterId, false));
  });
  return true;
}();

}  // namespace
}  // namespace game
