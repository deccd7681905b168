/*
 * Turns SDL events into input state that game code can poll at any time in a frame. Engine hooks
 * drive it: BeginFrame clears what lasted one frame, HandleEvent applies each event to the shared
 * InputState, and Reset empties it at shutdown. The getters only read that state, so BeginFrame
 * has to run before the frame's events are handled, or their presses and releases would be wiped
 * unseen. Mouse and fingers share one path through PointerDown, PointerMove and PointerUp, which
 * lets a mouse drag act as a touch.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameArea.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr int C_Keys = static_cast<int>(KeyCode::Count);
constexpr int C_Buttons = static_cast<int>(GamepadButton::Count);
constexpr int C_Axes = static_cast<int>(GamepadAxis::Count);
// The mouse's key in the Fingers map. HandleEvent drops real fingers that carry the same id, so
// the two cannot mix.
constexpr SDL_FingerID C_MouseSdlFinger = -1;

struct Pad {
  SDL_JoystickID Id = -1;
  SDL_GameController* Ctl = nullptr;
  // Held lasts from press to release; Down and Up last until the next BeginFrame.
  std::array<bool, C_Buttons> Held{}, Down{}, Up{};
  std::array<float, C_Axes> Axes{};
};

struct Pointer {
  Touch T;
  bool Counted = true;  // false: an extra finger while multi-touch is off
};

// Input state: keys, text, pointers (by SDL finger), mouse, gamepads and the
// screen size used to turn SDL coordinates into pixels. Main thread only.
struct InputState {
  std::array<bool, C_Keys> Held{}, Down{}, Up{};
  std::string Text;
  // Holds uncounted fingers too, and ended ones until the next BeginFrame.
  std::map<SDL_FingerID, Pointer> Fingers;
  std::vector<Touch> Touches;  // counted fingers, rebuilt on change
  bool MouseAsTouch = true;
  Vec2 Mouse{0};
  std::array<bool, 3> MouseHeld{}, MouseDown{}, MouseUp{};
  float Scroll = 0;
  Vec2 Screen{540, 960};  // the game area's size (the headless layout size until a window speaks)
  GameArea Area{0, 0, 540, 960};
  // Size of the whole drawable, bars included; Area is the part of it the game uses.
  float DrawableW = 540, DrawableH = 960;
  std::vector<Pad> Pads;
  bool PadsEnabled = false;
  bool FirstFrame = true;
  Event<int> Connected, Disconnected;
};
InputState& S() {
  static InputState s;
  return s;
}

// These are globals, so the hooks are attached when they are initialized and no other code has to
// start the input system.
const Subscription kBeginFrameSub = Engine::BeginFrameHook().Subscribe([] { Input::BeginFrame(); });
const Subscription kSdlEventSub =
    Engine::SdlEventHook().Subscribe([](const SDL_Event& e) { Input::HandleEvent(e); });
const Subscription kShutdownSub = Engine::ShutdownHook().Subscribe([] { Input::Reset(); });

// Scancodes name physical key positions, so the result does not depend on the keyboard layout. The
// ranges rely on KeyCode keeping letters, digits 1 to 9 and F1 to F12 in unbroken runs: the
// scancode two after A gives the KeyCode two after A.
KeyCode FromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    // SDL places 0 after 9, so it falls outside the digit range above.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

int KeyIndex(KeyCode k) {
  int i = static_cast<int>(k);
  // Index 0 is refused along with anything outside the table, so callers need only test for a
  // negative result.
  return i > 0 && i < C_Keys ? i : -1;
}

// Points (window coordinates) to drawable pixels, y flipped so that 0 is the
// bottom. A real window also sets the game area the pixels are measured in.
struct Metrics {
  float ScaleX = 1, ScaleY = 1;
};
// Returns the scale and, as a side effect, refreshes Area, Screen and the drawable size. An
// unknown window, or one with a zero side, leaves the stored sizes alone and gives a scale of 1. A
// window 800 points wide with 1600 pixels gives 2.
Metrics WindowMetrics(Uint32 windowId) {
  Metrics m;
  auto& s = S();
  if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(w, &pw, &ph);
    SDL_GetWindowSize(w, &ww, &wh);
    if (pw > 0 && ph > 0 && ww > 0 && wh > 0) {
      s.Area = GameArea::Fit(pw, ph);  // a real window wins
      s.Screen = {static_cast<float>(s.Area.Width), static_cast<float>(s.Area.Height)};
      s.DrawableW = static_cast<float>(pw);
      s.DrawableH = static_cast<float>(ph);
      m.ScaleX = static_cast<float>(pw) / static_cast<float>(ww);
      m.ScaleY = static_cast<float>(ph) / static_cast<float>(wh);
    }
  }
  return m;
}

Vec2 DrawablePixel(Uint32 windowId, float x, float y) {
  // Must come first, since it may update the DrawableH used for the flip. With a height of 960 and
  // a scale of 1, y = 100 becomes 860.
  Metrics m = WindowMetrics(windowId);
  return {x * m.ScaleX, S().DrawableH - y * m.ScaleY};
}

// Touches holds copies, so each change to Fingers has to end with this call. The sort is needed
// because the map is ordered by SDL's ids, not by ours.
void RebuildTouches() {
  auto& s = S();
  s.Touches.clear();
  for (auto& [id, p] : s.Fingers)
    if (p.Counted) s.Touches.push_back(p.T);
  std::sort(s.Touches.begin(), s.Touches.end(), [](const Touch& a, const Touch& b) { return a.FingerId < b.FingerId; });
}

// Ended fingers do not count as active, so with multi-touch off a new finger can take over in the
// same frame the old one lifts.
bool AnyCountedActive() {
  for (auto& [id, p] : S().Fingers)
    if (p.Counted && p.T.Phase != TouchPhase::Ended && p.T.Phase != TouchPhase::Canceled) return true;
  return false;
}

void PointerDown(SDL_FingerID sdlId, Vec2 pos, bool mouse) {
  auto& s = S();
  // A second press for a finger still in the map changes nothing.
  if (s.Fingers.count(sdlId)) return;
  Pointer p;
  // Decided once, at the press, and kept for the life of the finger.
  p.Counted = Application::MultiTouchEnabled() || !AnyCountedActive();
  int id = 0;
  if (mouse) {
    id = Input::C_MouseFingerId;
  } else {
    // Finds the lowest free id: with 0 and 2 in use the new finger gets 1. The break leaves before
    // the loop's increment, so id keeps the free value. Uncounted and just-ended fingers still
    // occupy theirs.
    for (bool taken = true; taken; ++id) {
      taken = false;
      for (auto& [k, q] : s.Fingers) taken |= q.T.FingerId == id;
      if (!taken) break;
    }
  }
  p.T = Touch{id, pos, Vec2(0), TouchPhase::Began, mouse};
  s.Fingers[sdlId] = p;
  RebuildTouches();
}

void PointerMove(SDL_FingerID sdlId, Vec2 pos) {
  auto it = S().Fingers.find(sdlId);
  if (it == S().Fingers.end()) return;
  Touch& t = it->second.T;
  if (t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled) return;
  // Several moves can arrive in one frame, so the delta adds up: from 10 to 14 to 20 gives 4 + 6 =
  // 10.
  t.DeltaPosition += pos - t.Position;
  t.Position = pos;
  // A press keeps Began for its whole frame even if the finger also moves, so game code does not
  // miss the start.
  if (t.Phase != TouchPhase::Began) t.Phase = TouchPhase::Moved;
  RebuildTouches();
}

// The finger stays in the map with its final phase so that the frame can see it; the next
// BeginFrame removes it.
void PointerUp(SDL_FingerID sdlId, Vec2 pos, bool cancel) {
  auto it = S().Fingers.find(sdlId);
  if (it == S().Fingers.end()) return;
  Touch& t = it->second.T;
  // The first ending wins: a release that arrives after ReleaseAll does not turn Canceled into
  // Ended.
  if (t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled) return;
  t.DeltaPosition += pos - t.Position;
  t.Position = pos;
  t.Phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
  RebuildTouches();
}

// The pointer goes into the Pads vector, so it is good only until a pad is added or removed.
Pad* FindPad(SDL_JoystickID id) {
  for (auto& p : S().Pads)
    if (p.Id == id) return &p;
  return nullptr;
}

// Buttons with no GamepadButton counterpart give -1, which HandleEvent ignores.
int ButtonIndex(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(GamepadButton::South);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(GamepadButton::East);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(GamepadButton::West);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(GamepadButton::North);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(GamepadButton::Back);
    case SDL_CONTROLLER_BUTTON_GUIDE: return static_cast<int>(GamepadButton::Guide);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(GamepadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return static_cast<int>(GamepadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return static_cast<int>(GamepadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(GamepadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(GamepadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(GamepadButton::DPadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(GamepadButton::DPadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(GamepadButton::DPadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(GamepadButton::DPadRight);
    default: return -1;
  }
}

void AddPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Error(std::string("gamepad cannot be opened: ") + SDL_GetError());
    return;
  }
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // Opening a pad that is already open raises SDL's reference count, so this close only undoes the
  // extra open.
  if (FindPad(id)) {
    SDL_GameControllerClose(c);
    return;
  }
  Pad p;
  p.Id = id;
  p.Ctl = c;
  S().Pads.push_back(p);
  const char* name = SDL_GameControllerName(c);
  Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
  // Sent after the pad is stored, so listeners already see it in GamepadCount.
  S().Connected.Invoke(id);
}

void RemovePad(SDL_JoystickID id) {
  auto& pads = S().Pads;
  for (auto it = pads.begin(); it != pads.end(); ++it)
    if (it->Id == id) {
      if (it->Ctl) SDL_GameControllerClose(it->Ctl);
      pads.erase(it);
      Log::Info("gamepad disconnected");
      S().Disconnected.Invoke(id);
      // The erase has invalidated the iterator, so the loop must not continue.
      return;
    }
}

// Rescales what lies beyond the dead zone so the output starts at 0 instead of jumping. If the
// dead zone were 0.2, an input of 0.6 would give (0.6 - 0.2) / 0.8 = 0.5, and the sign is put back
// at the end.
float Stick(float v) {
  float a = std::fabs(v);
  if (a < Input::C_GamepadDeadZone) return 0;
  return std::copysign(std::min(1.f, (a - Input::C_GamepadDeadZone) / (1.f - Input::C_GamepadDeadZone)), v);
}

// Called on focus loss, when the releases may go to another window and keys would otherwise stay
// held. Keys and buttons get a normal Up, but touches are canceled so that they can be told apart
// from a real lift.
void ReleaseAll() {
  auto& s = S();
  for (int i = 0; i < C_Keys; ++i)
    if (s.Held[static_cast<size_t>(i)]) {
      s.Held[static_cast<size_t>(i)] = false;
      s.Up[static_cast<size_t>(i)] = true;
    }
  for (size_t b = 0; b < 3; ++b)
    if (s.MouseHeld[b]) {
      s.MouseHeld[b] = false;
      s.MouseUp[b] = true;
    }
  for (auto& [id, p] : s.Fingers)
    if (p.T.Phase != TouchPhase::Ended && p.T.Phase != TouchPhase::Canceled) p.T.Phase = TouchPhase::Canceled;
  RebuildTouches();
}

}  // namespace

bool Input::GetKey(KeyCode k) {
  int i = KeyIndex(k);
  return i >= 0 && S().Held[static_cast<size_t>(i)];
}
bool Input::GetKeyDown(KeyCode k) {
  int i = KeyIndex(k);
  return i >= 0 && S().Down[static_cast<size_t>(i)];
}
bool Input::GetKeyUp(KeyCode k) {
  int i = KeyIndex(k);
  return i >= 0 && S().Up[static_cast<size_t>(i)];
}
// Looks at keyboard keys only, not at mouse or gamepad buttons.
bool Input::AnyKey() {
  for (bool h : S().Held)
    if (h) return true;
  return false;
}
const std::string& Input::InputString() { return S().Text; }

int Input::TouchCount() { return static_cast<int>(S().Touches.size()); }
const std::vector<Touch>& Input::Touches() { return S().Touches; }
// Points into the touch list, so the result must not be kept past the next event or BeginFrame;
// null when no counted touch has that id.
const Touch* Input::FindTouch(int fingerId) {
  for (auto& t : S().Touches)
    if (t.FingerId == fingerId) return &t;
  return nullptr;
}
bool Input::MouseAsTouch() { return S().MouseAsTouch; }
void Input::SetMouseAsTouch(bool on) { S().MouseAsTouch = on; }
Vec2 Input::MousePosition() { return S().Mouse; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().MouseHeld[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().MouseDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().MouseUp[static_cast<size_t>(b)]; }
float Input::MouseScrollDelta() { return S().Scroll; }
Vec2 Input::ScreenSize() { return S().Screen; }
// Makes the whole given size the game area, with no bars. Sizes that are zero or negative are
// ignored, and the next event from a real window replaces the values.
void Input::SetScreenSize(Vec2 px) {
  if (px.x <= 0 || px.y <= 0) return;
  auto& s = S();
  s.Screen = px;
  s.Area = {0, 0, static_cast<int>(px.x), static_cast<int>(px.y)};
  s.DrawableW = px.x;
  s.DrawableH = px.y;
}

void Input::EnableGamepads() {
  auto& s = S();
  if (s.PadsEnabled) return;
  s.PadsEnabled = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("gamepads unavailable: ") + SDL_GetError());
    // Clearing the flag allows a later retry and keeps Reset from quitting a subsystem that never
    // started.
    s.PadsEnabled = false;
  }
  // Pads already plugged in arrive as device-added events on the next pump.
}

int Input::GamepadCount() { return static_cast<int>(S().Pads.size()); }
bool Input::GetGamepadButton(GamepadButton b) {
  for (auto& p : S().Pads)
    if (p.Held[static_cast<size_t>(b)]) return true;
  return false;
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
  for (auto& p : S().Pads)
    if (p.Down[static_cast<size_t>(b)]) return true;
  return false;
}
bool Input::GetGamepadButtonUp(GamepadButton b) {
  for (auto& p : S().Pads)
    if (p.Up[static_cast<size_t>(b)]) return true;
  return false;
}
// The first pad with a value outside its dead zone wins, in order of connection, so a resting pad
// does not hide one in use. Triggers are only cut off below the dead zone and keep their raw value
// above it, while sticks are rescaled.
float Input::GetGamepadAxis(GamepadAxis a) {
  for (auto& p : S().Pads) {
    float v = p.Axes[static_cast<size_t>(a)];
    float out = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger ? (v < C_GamepadDeadZone ? 0.f : v) : Stick(v);
    if (out != 0) return out;
  }
  return 0;
}

Vec2 Input::GamepadSteer() {
  for (auto& p : S().Pads) {
    auto held = [&](GamepadButton b) { return p.Held[static_cast<size_t>(b)] ? 1.f : 0.f; };
    Vec2 d(held(GamepadButton::DPadRight) - held(GamepadButton::DPadLeft),
           held(GamepadButton::DPadUp) - held(GamepadButton::DPadDown));
    // Up and right together give (1, 1), shortened to about (0.71, 0.71) so diagonals are no
    // faster. Opposite directions cancel out, and the stick is then tried.
    if (d != Vec2(0)) return glm::normalize(d);
    Vec2 stick(p.Axes[static_cast<size_t>(GamepadAxis::LeftX)], p.Axes[static_cast<size_t>(GamepadAxis::LeftY)]);
    float len = glm::length(stick);
    // Radial dead zone, so diagonals keep their angle.
    if (len < C_GamepadDeadZone) continue;
    // The length can pass 1 in the corners, hence the cap. If the dead zone were 0.2, a stick at
    // (0.36, 0.48) has length 0.6, scales to 0.5 and gives (0.3, 0.4).
    float scaled = std::min(1.f, (len - C_GamepadDeadZone) / (1.f - C_GamepadDeadZone));
    return stick / len * scaled;
  }
  return Vec2(0);
}

Event<int>& Input::GamepadConnectedEvent() { return S().Connected; }
Event<int>& Input::GamepadDisconnectedEvent() { return S().Disconnected; }

void Input::BeginFrame() {
  auto& s = S();
  // Gamepads are started on the first frame, not at load, and Reset arms this again.
  if (s.FirstFrame) {
    s.FirstFrame = false;
    if (!Application::IsHeadless()) EnableGamepads();
  }
  s.Down.fill(false);
  s.Up.fill(false);
  s.MouseDown.fill(false);
  s.MouseUp.fill(false);
  s.Text.clear();
  s.Scroll = 0;
  for (auto& p : s.Pads) {
    p.Down.fill(false);
    p.Up.fill(false);
  }
  for (auto it = s.Fingers.begin(); it != s.Fingers.end();) {
    Touch& t = it->second.T;
    // An ended touch has now been visible for its frame and can go, which also frees its id.
    if (t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled) {
      it = s.Fingers.erase(it);
      continue;
    }
    // A finger that sends no move event stays Stationary; PointerMove changes it to Moved.
    t.Phase = TouchPhase::Stationary;
    t.DeltaPosition = Vec2(0);
    ++it;
  }
  // A finger that was ignored while another was down stays ignored.
  RebuildTouches();
}

void Input::HandleEvent(const SDL_Event& e) {
  auto& s = S();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int i = KeyIndex(FromScancode(e.key.keysym.scancode));
      if (i < 0) break;
      auto k = static_cast<size_t>(i);
      if (e.type == SDL_KEYDOWN) {
        // Key repeat sends more key-downs while the key is held, and these must not count as new
        // presses. A quick tap within one frame leaves both Down and Up set.
        if (!s.Held[k]) s.Down[k] = true;
        s.Held[k] = true;
      } else if (s.Held[k]) {
        // Reached only for a key known to be held, so a release that comes after ReleaseAll gives
        // no second Up.
        s.Held[k] = false;
        s.Up[k] = true;
      }
      break;
    }
    // A frame can bring several text events, so they are appended.
    case SDL_TEXTINPUT: s.Text += e.text.text; break;
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches; the finger events already cover those.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Moves keep to the game area's edge, so a drag into a bar still ends.
      s.Mouse = s.Area.Clamp(DrawablePixel(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      // Does nothing unless a left press has put the mouse in the map, so hovering makes no touch.
      if (s.MouseAsTouch) PointerMove(C_MouseSdlFinger, s.Mouse);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // already seen as a touch
      Vec2 at = DrawablePixel(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // A press in the bars beside the game hits nothing.
      if (e.type == SDL_MOUSEBUTTONDOWN && !s.Area.Hit(at)) break;
      // Releases outside the area get this far and are moved to its edge, so a press begun inside
      // still gets its release.
      s.Mouse = s.Area.Clamp(at);
      // SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2.
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
              : e.button.button == SDL_BUTTON_MIDDLE                                     ? 2 : -1;
      if (b < 0) break;
      auto bi = static_cast<size_t>(b);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (!s.MouseHeld[bi]) s.MouseDown[bi] = true;
        s.MouseHeld[bi] = true;
        if (b == 0 && s.MouseAsTouch) PointerDown(C_MouseSdlFinger, s.Mouse, true);
      } else {
        if (s.MouseHeld[bi]) s.MouseUp[bi] = true;
        s.MouseHeld[bi] = false;
        // Not tied to MouseAsTouch: if that is switched off during a drag, the touch already begun
        // still has to end.
        if (b == 0) PointerUp(C_MouseSdlFinger, s.Mouse, false);
      }
      break;
    }
    case SDL_MOUSEWHEEL: s.Scroll += e.wheel.preciseY; break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Called for its side effect: the drawable size must be current before the fractions are
      // multiplied by it.
      WindowMetrics(e.tfinger.windowID);
      // Fingers come in fractions of the whole window.
      Vec2 at(std::clamp(e.tfinger.x, 0.f, 1.f) * s.DrawableW, (1.f - std::clamp(e.tfinger.y, 0.f, 1.f)) * s.DrawableH);
      if (e.tfinger.fingerId == C_MouseSdlFinger) break;
      // A finger that lands in a bar never enters the map, so its later moves and release find
      // nothing to change.
      if (e.type == SDL_FINGERDOWN && !s.Area.Hit(at)) break;
      Vec2 pos = s.Area.Clamp(at);
      if (e.type == SDL_FINGERDOWN) PointerDown(e.tfinger.fingerId, pos, false);
      else if (e.type == SDL_FINGERMOTION) PointerMove(e.tfinger.fingerId, pos);
      else PointerUp(e.tfinger.fingerId, pos, false);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) WindowMetrics(e.window.windowID);
      break;
    // Here which is a device index, while in the other controller events it is the instance id
    // that FindPad expects.
    case SDL_CONTROLLERDEVICEADDED: AddPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: RemovePad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* p = FindPad(e.cbutton.which);
      int b = ButtonIndex(e.cbutton.button);
      if (!p || b < 0) break;
      auto bi = static_cast<size_t>(b);
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        if (!p->Held[bi]) p->Down[bi] = true;
        p->Held[bi] = true;
      } else if (p->Held[bi]) {
        p->Held[bi] = false;
        p->Up[bi] = true;
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = FindPad(e.caxis.which);
      // The axis number is used directly as an index, which works because GamepadAxis lists the
      // axes in SDL's order.
      if (!p || e.caxis.axis >= C_Axes) break;
      // The lowest raw value is -32768, slightly past -1 after the division, so it is clamped.
      float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
      // SDL's stick y grows downward; ours grows upward.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
      p->Axes[e.caxis.axis] = v;
      break;
    }
    default: break;
  }
}

// Drops all pads, keys and touches without sending disconnect events or Up edges. The screen size,
// mouse position and MouseAsTouch setting are kept.
void Input::Reset() {
  auto& s = S();
  for (auto& p : s.Pads)
    if (p.Ctl) SDL_GameControllerClose(p.Ctl);
  s.Pads.clear();
  // Comes after the pads are closed, and only if EnableGamepads succeeded, because SDL counts each
  // start of a subsystem and the stops must match.
  if (s.PadsEnabled) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s.PadsEnabled = false;
  s.FirstFrame = true;
  s.Held.fill(false);
  s.Down.fill(false);
  s.Up.fill(false);
  s.MouseHeld.fill(false);
  s.MouseDown.fill(false);
  s.MouseUp.fill(false);
  s.Fingers.clear();
  s.Touches.clear();
  s.Text.clear();
  s.Scroll = 0;
}

}  // namespace eng
