#pragma once
// The home scene's controller (scene 1): it shows the character and the home
// window, plays the home music, offers once per launch to continue a chapter
// run left in the middle, and owns every way out of home into a mode: the
// chapter transition (ToPveSession) and the endless battle's.
//
// UI states of the scene: 0 home window, 4 continue prompt, 5 chapter select.
#include <functional>

#include "engine/core/Routine.h"
#include "game/foundation/SceneInstance.h"

namespace eng {
class TypeInfo;
}

namespace game {

struct PveCacheStorage;

class HomeScene : public SceneInstance<HomeScene> {
 public:
  static constexpr int C_PlaySceneIndex = 2;
  static constexpr int C_BattleSceneIndex = 3;
  static constexpr int C_StateHome = 0;
  static constexpr int C_StateContinue = 4;
  static constexpr int C_StateSelect = 5;
  static constexpr const char* C_BgMusic = "home";
  static constexpr const char* C_LoadingTip = "正在加载!";
  static constexpr float C_LoadingProgress = 0.2f;
  static constexpr float C_LoadingWait = 0.2f;
  static constexpr float C_ContinueOfferDelay = 0.25f;

  // Whether this launch has made its continue offer already (or went
  // straight into the first chapter, which counts as having entered).
  static inline bool IsEnterHomeScene = false;

  static void Reflect(eng::TypeInfo&) {}
  void Start() override;
  // At home with only the home window up: nothing waits for the player.
  static bool IsQuiet();

  // The home window's play button: the continue prompt when a playable run
  // is cached, else the chapter select.
  void OnHomeToPve();
  // A weapon trial (or none, 0), then the chapter select.
  void ToPve(int tryWeaponId);
  // The chapter select's choice: always a fresh run of that chapter.
  void DoGoToPve(int pveId);
  // The continue prompt's go-on.
  void ToPveByContinue(int pveId);

  // The chapter transition: one frame, the loading overlay, a short wait,
  // then ToPveParam is written and scene 2 replaces the caller's scene. Run
  // it on a component of the scene being left.
  static eng::Routine ToPveSession(int tryWeaponId, int pveId, bool isContinue);

  // The endless battle (HomeSceneBattle.cpp). No home window offers it;
  // "--endless" does. A cached run resumes directly (the continue prompt is
  // the chapter's), else a fresh run with the using weapon.
  void OnHomeToBattle();
  void ToBattle(int tryWeaponId);
  void ToBattleByContinue();
  // As ToPveSession, writing ToBattleParam and loading the battle scene.
  static eng::Routine ToBattleSession(int tryWeaponId, bool isContinue);

  // The cached chapter run when its chapter still has a row; a cached run of
  // a chapter without one is discarded.
  static const PveCacheStorage* PlayableCache();

 private:
  // Both transitions: one frame, the loading overlay, a short real-time
  // wait, then the hand-over record is written and the scene loads.
  static eng::Routine LoadBehindLoading(std::function<void()> handOver, int sceneIndex);
  void ShowContinue(int openFlag);
  void OfferContinueAtLaunch();
  static void ShowState(int stateId);
  static void SwitchUIOff();
};

}  // namespace game
