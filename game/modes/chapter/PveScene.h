#pragma once
// The chapter scene's controller (scene 2). It reads ToPveParam::Shared(), loads the
// chapter's map, lets its run (the PveLogic authored as "Run") prepare the
// player and start, plays the intro on a fresh entry, and routes the end of
// the run: death, revive, giving up, pausing, changing weapon, finishing and
// leaving. It hands the result the run raises (PveLogic::ResultEvent) to the
// result window. The run and the windows get a handle to the scene (the HUD
// and the weapon window one to the run too) when it is created and when it
// starts; the windows see it as common's FightScene.
//
// UI states of the scene: 0 HUD, 1 result, 2 revive offer, 3 weapon
// choice, 4 pause.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/foundation/SceneInstance.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/common/FightScene.h"
#include "game/persistence/ToPveParam.h"

namespace eng {
class TypeInfo;
}

namespace game {

class PveIntroCtr;
class PveMap;

class PveScene : public SceneInstance<PveScene, FightScene> {
 public:

  eng::Event<> PlayerDieEvent;
  eng::Event<> PlayerReliveEvent;
  eng::Event<> GameOverEvent;
  eng::Event<> CompleteIntroEvent;

  // The intro presenter: answers the seconds to wait before the first wave.
  // Set by the intro component of the scene; none plays no intro.
  std::function<float()> PlayIntroHandler;

  static void Reflect(eng::TypeInfo& t);
  void Start() override;

  PveLogic* Run() const override;
  // The intro presenter (none: no intro); sets PlayIntroHandler.
  void SetIntro(PveIntroCtr* intro);

  void OnDead();
  // The revive's three moments: the video paid (the death stage plays the
  // revival), the revival played (the run raises the fighter, who then is
  // up: PveLogic::ReviveFighter).
  void OnReviveVideoPaid() override;
  void OnReviveAnimationDone();
  void OnOver() override;
  void OnFinish();
  void OnPause() override;
  void OnSelWeapon() override;

 protected:
  // The run learns its scene before either starts.
  void OnCreate() override;

 private:
  eng::Routine EnterRoutine();
  eng::Routine ContinueRoutine();
  // The loading overlay up, the run told what to play, the stick closed and
  // the map in (the run's spawn points with it).
  eng::Routine LoadCommon();
  // The chapter's map into the scene, its spawn points handed to the run.
  void LoadMap(PveLogic& run);
  // The windows call back through the handle the scene gives them here.
  void HandWindowsTheScene();

  eng::Ref<PveLogic> _run;
  eng::Ref<PveMap> _map;  // where the chapter's map goes (authored as "Map")
  eng::Subscription _resultSub;
};

}  // namespace game
