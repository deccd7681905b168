#pragma once
// The phone's vibration and the two stored switches the settings window
// shows: vibration on hits ("S_VibrateOpenFlag") and camera shake
// ("S_ShakeOpenFlag"), 1 = on. A component on the object "NativeMgr", kept
// across scenes.
#include "engine/core/Component.h"
#include "game/foundation/SceneInstance.h"

namespace game {

class NativeMgr : public SceneInstance<NativeMgr> {
 public:
  static constexpr const char* C_VibrateKey = "S_VibrateOpenFlag";
  static constexpr const char* C_ShakeKey = "S_ShakeOpenFlag";
  static constexpr int C_VibrateMs = 40;

  static inline int S_VibrateOpenFlag = 1;
  static inline int S_ShakeOpenFlag = 1;

  static NativeMgr* Instance();
  static NativeMgr* Current() { return SceneInstance<NativeMgr>::Instance(); }

  // One short vibration, when vibration is on.
  void DoVibrate();
  void SetVibrateFlag(int flag);
  void SetShakeFlag(int flag);

 protected:
  void OnCreate() override;
};

}  // namespace game
