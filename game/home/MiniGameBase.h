#pragma once
// What both mini-game scenes share: a score line, a result panel with "play
// again" and "home", and a home button during play. The games fill in a
// round (Restart, per-frame play, the taps on the play area).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;
class UIEventListener;

class MiniGameBase : public eng::Component {
 public:
  static constexpr int C_HomeSceneIndex = 1;
  static constexpr const char* C_LoadingTip = "正在加载!";
  static constexpr float C_LoadingProgress = 0.3f;

  eng::Ref<eng::Text> ScoreText;
  eng::Ref<eng::Text> InfoText;  // time or throws left
  eng::Ref<eng::GameObject> ResultPanelGo;
  eng::Ref<eng::Text> ResultText;
  eng::Ref<UIButton> HomeBtn;
  eng::Ref<UIButton> AgainBtn;
  eng::Ref<UIButton> ResultHomeBtn;
  eng::Ref<UIEventListener> TapArea;

  static void Reflect(eng::TypeInfo& t);
  void Start() override;

  int Score() const { return _score; }
  bool IsOver() const { return _over; }
  void NewRound();
  void GoHome();
  // A tap on the play area at a screen point.
  virtual void OnTap(eng::Vec2 screen) = 0;

 protected:
  virtual void Restart() = 0;
  void AddScore(int n);
  void EndRound(const std::string& result);
  void SetInfo(const std::string& info);

 private:
  void ShowScore();
  int _score = 0;
  bool _over = false;
  eng::Subscription _homeSub, _againSub, _resultHomeSub, _tapSub;
};

}  // namespace game
