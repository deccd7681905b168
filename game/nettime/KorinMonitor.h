#pragma once
// The always-present health monitor: switches the network time heartbeat on
// when it starts, can show a frame-rate counter, and owns two pop-ups.
//
// When the pop-ups show (checked every C_CheckInterval seconds of real time,
// once a heartbeat result has arrived since the last check):
// - NetErrorPopUp after C_NetFailuresBeforePopUp heartbeat failures in a row
//   (about a minute without network time). It hides by itself at the first
//   check after a heartbeat success; a tap closes it until the network has come back once.
// - LocalTimeErrorPopUp when network time is known and the device clock is
//   more than C_MaxClockSkewSec off it (CheckLocalTimeIsOk). Timed rewards
//   count network time, so this only tells the player why the device's clock
//   and the game's timers disagree. It hides by itself at the first check
//   that finds the clock right; a tap closes it until the clock has been right once.
// Without network time nothing is compared and neither pop-up shows.
//
// Both stay hidden unless the build setting ShowHealthPopUps is on, and
// then show only while S_QuietPlaceHandler says the player is in a quiet
// place (home, no window waiting): never over a fight or a choice. Leaving
// the quiet place hides them at once (not counted as closed by the player).
//
// Made from the template "KorinMonitor", kept across scene loads.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace game {

class KorinMonitor : public eng::Component {
 public:
  static constexpr const char* C_TemplatePath = "KorinMonitor";
  static constexpr float C_CheckInterval = 10.0f;
  static constexpr int64_t C_MaxClockSkewSec = 1800;
  static constexpr int C_NetFailuresBeforePopUp = 3;
  static constexpr const char* C_NetPopUpLog = "KorinMonitor: shows the lost-network pop-up";
  static constexpr const char* C_ClockPopUpLog = "KorinMonitor: shows the device-clock pop-up";

  // True while a pop-up may show; set by the home scene while it lives.
  static inline std::function<bool()> S_QuietPlaceHandler;

  // Null only when the template is missing or has no KorinMonitor (logged).
  static KorinMonitor* Instance();
  static bool HasInstance();

  bool IsShowFPS = false;
  eng::Ref<eng::GameObject> NetErrorPopUp;
  eng::Ref<eng::GameObject> LocalTimeErrorPopUp;
  eng::Ref<eng::Text> FpsLabel;  // where the counter is drawn

  static void Reflect(eng::TypeInfo& t);

  // The device's UTC clock within C_MaxClockSkewSec of network time.
  bool CheckLocalTimeIsOk() const;
  float Fps() const { return _fps; }

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  void OnHeartbeat(int64_t serverSeconds);
  void RunChecks();
  // Shows or hides a pop-up, remembering one the player closed.
  static void Decide(eng::GameObject* popUp, bool fault, bool allowed, bool& shown, bool& dismissed,
                     const char* shownLog);
  bool MayShowPopUps() const;
  void HideOutsideQuietPlace();

  float _checkWaited = 0;
  bool _isNeedCheck = false;
  float _fps = 0;
  int _frames = 0;
  float _lastInterval = 0;

  eng::Subscription _heartbeat;
  int _netFailures = 0;
  bool _popUpsOn = false;  // the build setting, read at start
  bool _netShown = false, _netDismissed = false;
  bool _clockShown = false, _clockDismissed = false;
};

}  // namespace game
