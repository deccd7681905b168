#include "game/modes/endless/UIBattleWnd.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/modes/endless/BattleScene.h"
#include "game/foundation/TextFormat.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIBattleWnd);

void UIBattleWnd::Reflect(eng::TypeInfo& t) {
  UIFightHudWnd::ReflectShared<UIBattleWnd>(t);
  t.Field("InfoPanelGo", &UIBattleWnd::InfoPanelGo)
      .Field("LevelInfoText", &UIBattleWnd::LevelInfoText)
      .Field("RemainInfoText", &UIBattleWnd::RemainInfoText)
      .Field("BeginTipPanelGo", &UIBattleWnd::BeginTipPanelGo)
      .Field("BeginTipText", &UIBattleWnd::BeginTipText)
      .Field("OverTipPanelGo", &UIBattleWnd::OverTipPanelGo)
      .Field("OverTipText", &UIBattleWnd::OverTipText)
      .Field("GuidPanelGo", &UIBattleWnd::GuidPanelGo)
      .Field("PauseBtn", &UIBattleWnd::PauseBtn)
      .Field("SelWeaponBtn", &UIBattleWnd::SelWeaponBtn);
}

void UIBattleWnd::OnShow() {
  for (auto* go : {&InfoPanelGo, &BeginTipPanelGo, &OverTipPanelGo, &GuidPanelGo}) SetActive(*go, false);
  ShowShared();
  if (UIButton* b = PauseBtn.Get())
    Hook(b->OnClickEvent, [] {
      if (BattleScene* s = BattleScene::Instance()) s->OnPause();
    });
  if (UIButton* b = SelWeaponBtn.Get())
    Hook(b->OnClickEvent, [] {
      if (BattleScene* s = BattleScene::Instance()) s->OnSelWeapon();
    });
}

void UIBattleWnd::ShowLevelInfoPanel(bool show) { SetActive(InfoPanelGo, show); }

void UIBattleWnd::UpdateLevelInfo(int level) { SetText(LevelInfoText, TextFormat(C_LevelInfoFmt, level)); }

void UIBattleWnd::UpdateRemainInfo(int remain, int total) {
  if (eng::GameObject* g = InfoPanelGo.Get(); g && !g->ActiveSelf()) g->SetActive(true);
  SetText(RemainInfoText, TextFormat(C_RemainInfoFmt, remain, total));
}

void UIBattleWnd::ShowBeginTipPanel(const std::string& tip) {
  SetText(BeginTipText, tip);
  ShowFor(BeginTipPanelGo, C_BeginTipSeconds, _beginTipSerial);
}

void UIBattleWnd::ShowOverTipPanel(const std::string& tip) {
  SetText(OverTipText, tip);
  ShowFor(OverTipPanelGo, C_OverTipSeconds, _overTipSerial);
}

void UIBattleWnd::ShowGuidPanel(bool show) { SetActive(GuidPanelGo, show); }

void UIBattleWnd::ShowSelBuffPanel(const std::vector<BuffCfgEntry>& offer, SelBuffHandler handler) {
  ShowBuffChoice(offer, std::move(handler));
}

}  // namespace game
