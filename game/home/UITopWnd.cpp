/*
 * Keeps the coin count shown apart from the count owned, so that gains can fly in before the
 * number moves. Start shows the stored count and passes the difference to OnCoinChanged, which
 * afterwards also receives each change event and brings the text and the stored count up to date.
 */
#include "game/home/UITopWnd.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/foundation/BuildConfig.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/persistence/DataMgr.h"
#include "game/ui/UIFlyElementSys.h"

namespace game {

DB_REGISTER_COMPONENT(UITopWnd);

void UITopWnd::Reflect(eng::TypeInfo& t) { t.Field("CoinCntText", &UITopWnd::CoinCntText); }

int UITopWnd::CoinCntView() { return eng::Prefs::GetInt(C_CoinCntViewKey, 0); }

void UITopWnd::Show(int count) {
  if (eng::Text* t = CoinCntText.Get()) t->SetText(std::to_string(count));
}

void UITopWnd::Start() {
  auto cfg = LoadBuildConfig();
  _cheatKeys = cfg && cfg->CoinCheatKeys;
  DataMgr* data = DataMgr::Instance();
  const int view = CoinCntView();
  Show(view);
  // With 100 stored and 250 owned the offset is 150, and those coins fly in now; equal counts give
  // 0 and nothing happens.
  OnCoinChanged(data->OwnCoinCnt() - view, data->OwnCoinCnt());
  _coinSub = data->ChangeCoinCntEvent.Subscribe(this, [this](int offset, int count) { OnCoinChanged(offset, count); });
}

void UITopWnd::OnCoinChanged(int offset, int newCount) {
  if (offset < 0) {
    Show(newCount);
    eng::Prefs::SetInt(C_CoinCntViewKey, newCount);
  } else if (offset > 0) {
    const float delay = UIFlyElementSys::Instance()->PlayFlyCoinEffect(GetTransform()->Position());
    eng::Ref<UITopWnd> self(this);
    DelayCallUtil::DelayCall(delay, [self, newCount] {
      if (UITopWnd* w = self.Get()) w->Show(newCount);
      // Stored even if the bar is gone by then, so the same coins do not fly in again at the next
      // Start.
      eng::Prefs::SetInt(C_CoinCntViewKey, newCount);
    }, true);
  }
}

void UITopWnd::Update() {
  if (!_cheatKeys) return;
  if (eng::Input::GetKeyDown(eng::KeyCode::Space)) DataMgr::Instance()->ChangeOwnCoin(-eng::Random::Range(101, 1001));
  if (eng::Input::GetKeyDown(eng::KeyCode::Q)) DataMgr::Instance()->ChangeOwnCoin(eng::Random::Range(1000, 10000));
}

}  // namespace game
