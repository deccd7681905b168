#pragma once
// One short vibration: a haptic device if the machine has one, else the
// rumble of the first gamepad. Machines with neither feel nothing.
namespace eng {

class Haptics {
 public:
  // True when a device took the request.
  static bool Vibrate(int milliseconds);
  // Vibrations asked for so far, felt or not.
  static int RequestCount();
  static void Close();
};

}  // namespace eng
