#pragma once
// The first battle's two guides at each wave start: the HUD's hand guide
// (drag to move) on wave 1, hidden after C_HandGuideSeconds of the wave once
// the player first walked, and the player's "试试松手攻击！" (try letting go
// to attack!) bubble on waves 1-3, said once C_AtkHintSeconds of the wave
// have passed after the first step. Both count only while the wave runs.
namespace game {

class ActorRoot;
class IBattleWnd;

class BattleGuides {
 public:
  static constexpr const char* C_AtkHint = "试试松手攻击！";
  static constexpr float C_HandGuideSeconds = 5;  // the hand guide hides after walking this long
  static constexpr float C_AtkHintSeconds = 3;    // the release-to-attack hint after walking this long

  // A wave starts; a wave coming after a buff card keeps the hand guide as it
  // was (withHandGuide false).
  void Start(int levelId, bool withHandGuide, IBattleWnd* wnd);
  // One frame of the running wave; moving: the player's stick is off centre.
  void Update(float dt, bool moving, IBattleWnd* wnd, ActorRoot* master);

  bool IsHandGuideShown() const { return _isHandGuid; }
  bool IsAtkHintPending() const { return _isDialogGuid; }

 private:
  bool _isHandGuid = false, _isHandGuidTicked = false;
  float _handGuidPassedTime = 0;
  bool _isDialogGuid = false, _isDialogGuidTicked = false;
  float _dialogGuidWaitedTime = 0;
};

}  // namespace game
