/*
 * Turns the joystick or the keyboard into one steering direction and reports key events to a
 * single handler. Update reads the direction before the keys, so a handler that asks for CurInput
 * gets this frame's value.
 */
#include "game/ui/InputService.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace game {
DB_REGISTER_COMPONENT(InputService);

void InputService::Reflect(eng::TypeInfo& t) {
  t.Field("Joystick", &InputService::Joystick).Field("IsUseJoystick", &InputService::IsUseJoystick);
}

void InputService::DoOpen() {
  if (auto* j = Joystick.Get()) j->GetGameObject()->SetActive(true);
}

void InputService::DoClose() {
  if (auto* j = Joystick.Get()) {
    // Cleared here because ReadDirection returns early for an inactive joystick and would leave
    // the last direction standing.
    _curInputDir = eng::Vec3(0);
    j->GetGameObject()->SetActive(false);
  }
}

void InputService::Update() {
  ReadDirection();
  ReadKeys();
}

void InputService::ReadDirection() {
  using eng::Input;
  using eng::KeyCode;
  if (IsUseJoystick) {
    auto* j = Joystick.Get();
    if (!j || !j->IsActiveAndEnabled()) return;  // a closed joystick keeps the direction at zero
    j->Poll();
    _curInputDir = {j->Horizontal(), 0, j->Vertical()};
    return;
  }
  auto axis = [](KeyCode plus, KeyCode minus) {
    bool p = Input::GetKey(plus), m = Input::GetKey(minus);
    // Opposite keys held together cancel out, the same as neither.
    return p == m ? 0.f : (p ? 1.f : -1.f);
  };
  eng::Vec3 d(axis(KeyCode::D, KeyCode::A), 0, axis(KeyCode::W, KeyCode::S));
  // W with D gives (1, 0, 1), scaled to about (0.71, 0, 0.71), so diagonals are no stronger than
  // straight steering. Zero is kept apart because it cannot be normalized.
  _curInputDir = eng::math::IsZero(d) ? eng::Vec3(0) : glm::normalize(d);
}

void InputService::ReadKeys() {
  using eng::GamepadButton;
  using eng::Input;
  using eng::KeyCode;
  if (!KeyCodeOpHandler) return;
  struct Binding {
    KeyCode Key;
    GamepadButton Button;
  };
  static constexpr Binding C_Keys[] = {
      {KeyCode::J, GamepadButton::South}, {KeyCode::K, GamepadButton::East}, {KeyCode::L, GamepadButton::West}};
  for (const auto& b : C_Keys) {
    // The handler may drop itself or the service; read it again each time.
    bool down = Input::GetKeyDown(b.Key) || Input::GetGamepadButtonDown(b.Button);
    bool held = Input::GetKey(b.Key) || Input::GetGamepadButton(b.Button);
    bool up = Input::GetKeyUp(b.Key) || Input::GetGamepadButtonUp(b.Button);
    // The three checks are independent, so one frame can send several events for a key, in the
    // order pressed, held, released.
    if (down && KeyCodeOpHandler) KeyCodeOpHandler({b.Key, C_Pressed});
    if (held && KeyCodeOpHandler) KeyCodeOpHandler({b.Key, C_Held});
    if (up && KeyCodeOpHandler) KeyCodeOpHandler({b.Key, C_Released});
  }
}

}  // namespace game
