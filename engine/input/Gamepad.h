#pragma once
// Gamepad buttons and axes as SDL's game controller API names them (an
// Xbox-style layout); face buttons by position: South is A on Xbox pads.
namespace eng {

enum class GamepadButton : int {
  South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight, Count
};

enum class GamepadAxis : int {
  LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count
};

}  // namespace eng
