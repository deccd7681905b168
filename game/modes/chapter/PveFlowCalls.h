#pragma once
// Every call the chapter windows and stage presenters make into the scene
// flow (PveScene) and the run (PveLogic), in one place. Each is a no-op (or
// answers none) when the scene's controller is gone, as it is for a moment
// while the scene unloads.
namespace eng {
template <class... Args>
class Event;
}

namespace game {

class PveIntroCtr;

struct PveStageEvents {
  eng::Event<>* PlayerDie = nullptr;
  eng::Event<>* PlayerRelive = nullptr;
  eng::Event<>* GameOver = nullptr;
};

class PveFlowCalls {
 public:
  // --- the scene flow ---
  static PveStageEvents StageEvents();
  static void OnPause();
  static void OnSelWeapon();
  static void OnRevive();
  static void OnOver();
  static void OnLeave();
  static void OnOverImmediately();
  static void OnGoOn();
  // The intro the scene plays before the first wave (none: no intro).
  static void SetIntro(PveIntroCtr* intro);

  // --- the run ---
  static eng::Event<int>* LevelEndEvent();
  static eng::Event<>* ShowUseRecommendWeaponGuideEvent();
  static void LogicOnRevive();
};

}  // namespace game
