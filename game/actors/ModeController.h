#pragma once
// What actor code asks of the running mode: the player, the boss, whether a
// level is running and the camera switches. While it is published it shows
// every landed hit (numbers, hit feel, sound) and every life steal. The chapter
// and the endless controllers implement it (so do tests and the lab); actor
// code never includes a mode.
//
// Exactly one runs in a fight scene. Current() is the endless controller
// while one lives, else the chapter controller, else none.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/actors/HitPresentation.h"

namespace game {

class ActorRoot;

enum class ModeKind { Chapter, Endless };

class ModeController : public eng::Component {
 public:
  static ModeController* Current();
  // The chapter controller alone (chapter-only rules such as the
  // recommended weapon), or none.
  static ModeController* Chapter();

  virtual ActorRoot* Master() const = 0;
  // Chapter only; none in the endless mode.
  virtual ActorRoot* Boss() const { return nullptr; }
  virtual bool IsLevelRunning() const = 0;
  virtual void CtrCMToMove() {}
  virtual void CtrCMToIdle() {}
  // The chapter being played and its current level (chapter mode only).
  virtual int PveId() const { return 0; }
  virtual int CurLevelId() const { return 0; }

  void OnDestroy() override;

 protected:
  // The concrete controller publishes itself when it is created.
  void Publish(ModeKind kind);

 private:
  HitPresentation _hits;
  static inline eng::Ref<ModeController> S_chapter;
  static inline eng::Ref<ModeController> S_endless;
};

}  // namespace game
