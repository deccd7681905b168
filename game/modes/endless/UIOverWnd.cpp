/*
 * Turns the stored run result into the over window's texts and raises the saved records that the
 * run has beaten. SetResult has to come before the window shows, because ShowResult reads its
 * copy.
 */
#include "game/modes/endless/UIOverWnd.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/foundation/TextFormat.h"
#include "game/persistence/DataMgr.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIOverWnd);

namespace {
void SetText(const eng::Ref<eng::Text>& t, std::string s) {
  if (eng::Text* text = t.Get()) text->SetText(std::move(s));
}
}  // namespace

void UIOverWnd::Reflect(eng::TypeInfo& t) {
  UIFightOverWnd::ReflectShared<UIOverWnd>(t);
  t.Field("TitleText", &UIOverWnd::TitleText)
      .Field("CurLevelIdText", &UIOverWnd::CurLevelIdText)
      .Field("HisMaxText", &UIOverWnd::HisMaxText);
}

int UIOverWnd::ShowResult() {
  const BattleOverParam& over = _result;
  const int wave = over.OverLevelIdx;
  const int kills = over.OverTotalKill;
  SetText(TitleText, TextFormat(C_TitleFmt, kills));
  DataMgr* data = DataMgr::Instance();
  // Compared before the record is overwritten, and strictly: with a record of 20, a run of 20
  // shows the old record, while 21 stores itself and shows the new-record text.
  if (kills > data->HisMaxKill()) {
    data->SetHisMaxKill(kills);
    SetText(HisMaxText, C_NewRecord);
  } else {
    SetText(HisMaxText, TextFormat(C_HisMaxFmt, data->HisMaxKill()));
  }
  SetText(CurLevelIdText, TextFormat(C_CurLevelFmt, wave));
  if (wave > data->HisMaxLevel()) data->SetHisMaxLevel(wave);
  // Comes after both setters, so one write carries the kill and the wave record.
  data->Dump();
  return over.RewardCoinCnt;
}

void UIOverWnd::RefreshRewardText() { SetText(RewardText, TextFormat(C_RewardFmt, RewardCoinCnt())); }

}  // namespace game
