#pragma once
// The built-in player of `--autoplay`. It watches the screen and acts only
// as a person can: taps on the controls it sees (through the event system)
// and, in a fight, the fight bot's finger on the joystick. It never calls
// into the game. Each action goes to the log as one "autoplay: ..." line;
// each chapter run that reaches its result prints one RunReport line on
// standard output. Back home after a run, with nothing left to press, it
// ends the process.
//
// On windows it presses what a player would: agree to the privacy consent,
// go on with a cached run, pick the first buff (the heal when its health bar
// is below half; once, no video), revive by
// video (closing the video after its reward), take the result and go home.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/autoplay/HomeChores.h"
#include "game/bot/BotSkill.h"

namespace eng {
class GameObject;
}

namespace game {

class FightBot;
struct FightScreens;

class AutoPlayer : public eng::Component {
 public:
  // A person's pace: how often it looks for something to press, and how
  // long it waits after a tap for the screen to answer.
  static constexpr float C_LookInterval = 0.25f;
  static constexpr float C_AfterTap = 0.6f;
  // Revive videos it starts in one run before it gives up.
  static constexpr int C_ReviveTries = 3;
  // How long home stays idle after a run before it stops.
  static constexpr float C_HomeIdleStop = 1.5f;
  // Below this share of the health bar it takes a heal when one is offered
  // (the offer's text for it).
  static constexpr float C_HealBelow = 0.6f;
  static constexpr const char* C_HealDesc = "恢复生命";
  // Game seconds between two log lines of how many ducks the screen shows.
  static constexpr double C_CrowdLogEvery = 1.0;

  // Chapter runs it plays before it stops back home (0: as many as the
  // process has time for). Before each further run it does the home chores.
  // Back home from an endless run it stops.
  static inline int S_MaxRuns = 0;
  // How well it fights (--autoplay-skill) and whether it revives by video
  // (--autoplay-videos): always (up to C_ReviveTries), every other offer
  // (the first, the third, ...), or never.
  enum class VideoPolicy { Never, Sometimes, Always };
  static inline BotSkill S_Skill{};
  static inline VideoPolicy S_Videos = VideoPolicy::Always;
  static std::optional<VideoPolicy> VideosNamed(const std::string& name);
  // Whether it watches the revive video of the offer-th offer of a run
  // (from 1) after tries videos so far.
  static bool WatchesRevive(VideoPolicy policy, int offer, int tries);

  // Makes the autoplayer for the rest of the process.
  static AutoPlayer* Begin();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Choice {
    eng::GameObject* Control = nullptr;
    std::string Says;  // what the tap is for, for the log
  };
  void CloseNotices();
  Choice LookForControl();
  void OnSceneLoaded(int index);
  void SetFighting(bool on);
  void FightSetUp();
  void Report();
  void ReportEndless();
  // The window names of the fight scene being played.
  const FightScreens& Screens() const;
  // Logs what the fight screen shows: the health at its first frame, each
  // new wave line, each change of the ducks-left counter, and once a second
  // the ducks on screen and the cursors at its edge.
  void WatchHud();

  bool WantsAnotherRun() const { return !_endlessEnded && (S_MaxRuns <= 0 || _runsEnded < S_MaxRuns); }

  eng::Ref<FightBot> _bot;
  HomeChores _chores;
  eng::Subscription _sceneLoaded;
  float _sinceLook = 0;
  float _wait = 0;
  float _homeIdle = 0;
  bool _fighting = false;
  bool _reported = false;
  bool _sawHud = false;
  std::string _wave;
  std::string _remain;
  double _nextCrowdLog = 0;
  std::string _unreachable;  // the control it last failed to reach, logged once
  int _runsEnded = 0;
  bool _endlessEnded = false;
  int _reviveTaps = 0;
  int _reviveOffers = 0;
  bool _deadShown = false;
  int _scene = -1;
  double _chapterStart = 0;
};

}  // namespace game
