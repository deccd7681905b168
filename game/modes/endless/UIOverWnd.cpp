#include "game/modes/endless/UIOverWnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/config/CfgMgr.h"
#include "game/config/LevelCfgEntry.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/modes/endless/BattleLogic.h"
#include "game/modes/endless/BattleOverParam.h"
#include "game/modes/endless/BattleScene.h"
#include "game/foundation/TextFormat.h"
#include "game/persistence/DataMgr.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIFlyElementSys.h"

namespace game {

DB_REGISTER_COMPONENT(UIOverWnd);

namespace {
void SetText(const eng::Ref<eng::Text>& t, std::string s) {
  if (eng::Text* text = t.Get()) text->SetText(std::move(s));
}
}  // namespace

void UIOverWnd::Reflect(eng::TypeInfo& t) {
  t.Field("BackHomeBtn", &UIOverWnd::BackHomeBtn)
      .Field("MultRewardBtn", &UIOverWnd::MultRewardBtn)
      .Field("ShareBtn", &UIOverWnd::ShareBtn)
      .Field("TitleText", &UIOverWnd::TitleText)
      .Field("CurLevelIdText", &UIOverWnd::CurLevelIdText)
      .Field("HisMaxText", &UIOverWnd::HisMaxText)
      .Field("RewardText", &UIOverWnd::RewardText);
}

void UIOverWnd::OnShow() {
  _paid = false;
  _adPending = false;
  if (UIButton* b = BackHomeBtn.Get()) Hook(b->OnClickEvent, [this] { OnBackHome(); });
  if (UIButton* b = MultRewardBtn.Get()) {
    b->GetGameObject()->SetActive(true);
    Hook(b->OnClickEvent, [this] { OnMultReward(); });
  }
  // Sharing has no service in this game: the button stays without action.

  const BattleOverParam& over = BattleOverParam::Shared();
  const int wave = over.OverLevelIdx;
  const LevelCfgEntry* row = CfgMgr::Instance()->GetEntry<LevelCfgEntry>(wave);
  if (!row)
    if (BattleLogic* logic = BattleLogic::Instance()) row = logic->CurLevelCfg();  // past the table's end
  _rewardCoinCnt = over.ExtGotCoinCnt + (row ? row->RewardCoinCnt : 0);
  _rewardCoinCntFactor = 1;

  BattleLogic* logic = BattleLogic::Instance();
  const int kills = logic ? logic->TotalKillNPCCnt : over.OverTotalKill;
  SetText(TitleText, TextFormat(C_TitleFmt, kills));
  DataMgr* data = DataMgr::Instance();
  if (kills > data->HisMaxKill()) {
    data->SetHisMaxKill(kills);
    SetText(HisMaxText, C_NewRecord);
  } else {
    SetText(HisMaxText, TextFormat(C_HisMaxFmt, data->HisMaxKill()));
  }
  SetText(CurLevelIdText, TextFormat(C_CurLevelFmt, wave));
  RefreshReward();
  if (wave > data->HisMaxLevel()) data->SetHisMaxLevel(wave);
  data->Dump();
  GASys::Instance()->GameOver();
}

void UIOverWnd::RefreshReward() { SetText(RewardText, TextFormat(C_RewardFmt, RewardCoinCnt())); }

void UIOverWnd::OnMultReward() {
  if (_adPending || _paid || _rewardCoinCntFactor > 1) return;
  AdMgr* ads = AdMgr::Instance();
  if (!ads) return;
  _adPending = true;
  eng::Ref<UIOverWnd> self(this);
  ads->ShowAd(
      AdType::RewardVideo, "",
      [self](const AdSessionResult& r) {
        UIOverWnd* w = self.Get();
        if (!w) return;
        w->_adPending = false;
        if (!r.IsRewardEfftive || w->_paid) return;
        UIButton* btn = w->MultRewardBtn.Get();
        const eng::Vec3 from = btn ? btn->GetTransform()->Position() : eng::Vec3(0);
        if (btn) btn->GetGameObject()->SetActive(false);
        w->_rewardCoinCntFactor *= 2;
        const float delay = UIFlyElementSys::GetInstance()->PlayFlyCoinEffect(from);
        DelayCallUtil::DelayCall(
            delay,
            [self] {
              if (UIOverWnd* win = self.Get()) win->RefreshReward();
            },
            true);
        GASys::Instance()->MultCoin(w->_rewardCoinCnt);
      },
      "tag");
}

void UIOverWnd::OnBackHome() {
  if (_paid) return;  // one payment per run
  _paid = true;
  DataMgr::Instance()->ChangeOwnCoin(RewardCoinCnt());
  if (BattleScene* s = BattleScene::Instance()) s->OnLeave();
}

}  // namespace game
