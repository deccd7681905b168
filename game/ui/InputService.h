#pragma once
// The player's steering as one direction on the ground plane (x right,
// z forward, y 0), read once per frame by the fight controllers, and the
// keys J, K, L as press / hold / release events. Joystick mode reads the
// on-screen joystick (which also takes a gamepad or WASD while no finger is
// on it); keyboard mode reads W, A, S, D. Gamepad face buttons South, East
// and West report as J, K and L. Placed in each fight scene; the one created
// last is Instance().
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Reflection.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VariableJoystick.h"
#include "game/foundation/SceneInstance.h"

namespace game {

struct KeyCodeInputParam {
  eng::KeyCode KC = eng::KeyCode::None;
  int32_t TouchFlag = 0;  // 0 pressed this frame, 2 held, 1 released this frame
};

class InputService : public SceneInstance<InputService> {
 public:
  static constexpr int32_t C_Pressed = 0;
  static constexpr int32_t C_Released = 1;
  static constexpr int32_t C_Held = 2;

  eng::Ref<eng::VariableJoystick> Joystick;
  bool IsUseJoystick = true;
  std::function<void(KeyCodeInputParam)> KeyCodeOpHandler;

  static void Reflect(eng::TypeInfo& t);

  eng::Vec3 CurInput() const { return _curInputDir; }
  void DoOpen();
  void DoClose();

  void Update() override;

 private:
  void ReadDirection();
  void ReadKeys();

  eng::Vec3 _curInputDir{0};
};

}  // namespace game
