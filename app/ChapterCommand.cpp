// `duckbrawl chapter`: straight into the chapter scene, without the boot
// scene's consent and most of its services: the boot's ad services (its
// analytics and ad-manager steps, the network per --ads or the settings)
// are brought up so a revive by ad works, the tables and the saves are
// loaded, then scene 2 plays the chosen chapter (or continues the cached run).
//   duckbrawl chapter [--chapter ID] [--continue 1] [--overview 1] [--die-at S]
//                     [--pause-at S] [--headless --frames N --screenshot FILE]
// --overview looks at the whole arena from above instead of following the
// player (for looking at a map); --die-at S fells the player S seconds of
// game time after the first wave starts (for looking at the death stage);
// --pause-at S taps the fight's pause button S seconds into the first wave,
// as a player would (for looking at the pause window).
#include <cstdlib>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"
#include "game/actors/ActorRoot.h"
#include "game/autoplay/ScreenTap.h"
#include "game/modes/chapter/PveLogic.h"
#include "engine/resources/SceneManager.h"
#include "game/config/CfgMgr.h"
#include "game/foundation/BootSteps.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/persistence/ToPveParam.h"

namespace app {
namespace {

int RunChapter(const AppOptions& o) {
  if (!StartEngine(o)) return 1;
  eng::Application::SetTargetFrameRate(40);
  // The boot's own steps, so the video starts loading now, as it does there.
  for (const char* step : {"SdkMgr.Instance", "AdMgr.Instance"})
    if (!game::BootSteps::RunPlain(step)) eng::Log::Error(std::string("chapter: no boot step ") + step);
  game::CfgMgr::Instance()->LoadAllCfgSync(nullptr);
  game::DataMgr::Instance()->Load();
  game::PveData::Instance()->Load();
  game::ToPveParam& to = game::ToPveParam::Shared();
  to.PveId = std::atoi(o.Value("--chapter", "101").c_str());
  to.IsContinueModel = o.Has("--continue");
  eng::Subscription overview;
  if (o.Has("--overview"))
    overview = eng::SceneManager::SceneLoadedEvent().Subscribe([](int) {
      eng::GameObject* cam = eng::World::Find("Main Camera");
      if (!cam) return;
      if (auto* brain = cam->GetComponent<eng::CameraBrain>()) brain->SetEnabled(false);
      cam->GetTransform()->SetPosition({0, 40, -4});
      cam->GetTransform()->SetEulerAngles({78, 0, 0});
    });
  eng::SceneManager::LoadScene(2);
  eng::Subscription dieAt;
  if (o.Has("--die-at")) {
    const double after = std::atof(o.Value("--die-at").c_str());
    dieAt = eng::Engine::BeginFrameHook().Subscribe([after, startedAt = -1.0]() mutable {
      game::PveLogic* logic = game::PveLogic::Instance();
      if (!logic || !logic->IsLevelRunning()) return;
      const double now = eng::Time::TimeSinceStart();
      if (startedAt < 0) startedAt = now;
      if (now - startedAt >= after)
        if (game::ActorRoot* m = logic->Master(); m && !m->IsDying) m->ForceDie();
    });
  }
  eng::Subscription pauseAt;
  if (o.Has("--pause-at")) {
    const double after = std::atof(o.Value("--pause-at").c_str());
    pauseAt = eng::Engine::BeginFrameHook().Subscribe([after, startedAt = -1.0, tapped = false]() mutable {
      game::PveLogic* logic = game::PveLogic::Instance();
      if (tapped || !logic || !logic->IsLevelRunning()) return;
      const double now = eng::Time::TimeSinceStart();
      if (startedAt < 0) startedAt = now;
      if (now - startedAt >= after) tapped = game::ScreenTap::Tap(game::ScreenTap::Find("UIPveMainWnd", "PauseBtn"));
    });
  }
  eng::Engine::Run(o.Frames, o.Seconds);
  StopEngine(o);
  return 0;
}

[[maybe_unused]] const bool S_ChapterCommandRegistered = [] {
  AddCommand("chapter", {"--chapter", "--continue", "--overview", "--die-at", "--pause-at"}, RunChapter,
             "chapter [--chapter ID] [--continue 1] [--overview 1] [--die-at S] [--pause-at S] "
             "[--headless --frames N --screenshot FILE]");
  return true;
}();

}  // namespace
}  // namespace app
