/*
 * Plays a vibration on the first haptic device that supports rumble, and falls back to a gamepad
 * if that fails. The device is searched for once and the outcome, good or bad, is kept in the
 * shared HapticState until Close.
 */
#include "engine/device/Haptics.h"

#include <SDL.h>

#include "engine/core/Application.h"

namespace eng {
namespace {

// The opened device; SDL's haptic and gamepad subsystems are started on
// first use only, so headless runs never touch them.
struct HapticState {
  bool Tried = false;
  SDL_Haptic* Device = nullptr;
  int Requests = 0;
};
HapticState& H() {
  static HapticState h;
  return h;
}

bool OpenDevice() {
  auto& h = H();
  // A failed search is remembered too, so later calls go straight to the gamepad.
  if (h.Tried) return h.Device != nullptr;
  h.Tried = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
  for (int i = 0; i < SDL_NumHaptics() && !h.Device; ++i) {
    SDL_Haptic* d = SDL_HapticOpen(i);
    if (d && SDL_HapticRumbleInit(d) == 0) h.Device = d;
    else if (d) SDL_HapticClose(d);
  }
  return h.Device != nullptr;
}

bool RumbleGamepad(int ms) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // This finds only pads that are already open, so the fallback depends on Input having opened
    // them.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (pad && SDL_GameControllerRumble(pad, 0xA000, 0xC000, static_cast<Uint32>(ms)) == 0) return true;
  }
  return false;
}

}  // namespace

bool Haptics::Vibrate(int milliseconds) {
  ++H().Requests;
  if (Application::IsHeadless()) return false;  // no one holds the device
  if (OpenDevice() && SDL_HapticRumblePlay(H().Device, 0.75f, static_cast<Uint32>(milliseconds)) == 0) return true;
  return RumbleGamepad(milliseconds);
}

int Haptics::RequestCount() { return H().Requests; }

void Haptics::Close() {
  auto& h = H();
  if (h.Device) SDL_HapticClose(h.Device);
  h.Device = nullptr;
  // Lets the next Vibrate search again; the request count is kept.
  h.Tried = false;
}

}  // namespace eng
