/*
 * Runs the round cycle that the games plug into. Start wires the buttons and opens the first
 * round, and NewRound resets the shared state before calling the game's Restart. The game then
 * reports through AddScore and SetInfo until it calls EndRound, which sets _over and shows the
 * panel until the next NewRound.
 */
#include "game/home/MiniGameBase.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/resources/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIEventListener.h"

namespace game {

// A derived game calls this from its own Reflect, so the shared fields are registered along with
// its own.
void MiniGameBase::Reflect(eng::TypeInfo& t) {
  t.Field("ScoreText", &MiniGameBase::ScoreText)
      .Field("InfoText", &MiniGameBase::InfoText)
      .Field("ResultPanelGo", &MiniGameBase::ResultPanelGo)
      .Field("ResultText", &MiniGameBase::ResultText)
      .Field("HomeBtn", &MiniGameBase::HomeBtn)
      .Field("AgainBtn", &MiniGameBase::AgainBtn)
      .Field("ResultHomeBtn", &MiniGameBase::ResultHomeBtn)
      .Field("TapArea", &MiniGameBase::TapArea);
}

void MiniGameBase::Start() {
  if (UIButton* b = HomeBtn.Get()) _homeSub = b->OnClickEvent.Subscribe(this, [this] { GoHome(); });
  if (UIButton* b = ResultHomeBtn.Get()) _resultHomeSub = b->OnClickEvent.Subscribe(this, [this] { GoHome(); });
  if (UIButton* b = AgainBtn.Get()) _againSub = b->OnClickEvent.Subscribe(this, [this] { NewRound(); });
  if (UIEventListener* l = TapArea.Get())
    _tapSub = l->OnDownEvent.Subscribe(this, [this](eng::PointerEventData& e) {
      // Taps after the end are dropped here, so a game's OnTap need not check for it.
      if (!_over) OnTap(e.Position);
    });
  if (UICommon::HasInstance()) UICommon::Instance()->CloseLoading();
  NewRound();
}

void MiniGameBase::NewRound() {
  _score = 0;
  _over = false;
  if (eng::GameObject* g = ResultPanelGo.Get()) g->SetActive(false);
  ShowScore();
  // Runs last, so the game sets itself up with the score at 0 and the round open.
  Restart();
}

void MiniGameBase::AddScore(int n) {
  _score += n;
  ShowScore();
}

void MiniGameBase::ShowScore() {
  if (eng::Text* t = ScoreText.Get()) t->SetText("得分 " + std::to_string(_score));
}

void MiniGameBase::SetInfo(const std::string& info) {
  if (eng::Text* t = InfoText.Get()) t->SetText(info);
}

void MiniGameBase::EndRound(const std::string& result) {
  // The first result stands; later calls change nothing until NewRound.
  if (_over) return;
  _over = true;
  if (eng::Text* t = ResultText.Get()) t->SetText(result);
  if (eng::GameObject* g = ResultPanelGo.Get()) g->SetActive(true);
}

void MiniGameBase::GoHome() {
  if (UICommon* c = UICommon::Instance()) c->ShowLoading(C_LoadingProgress, C_LoadingTip);
  eng::SceneManager::LoadScene(C_HomeSceneIndex);
}

}  // namespace game
