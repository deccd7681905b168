#include "game/modes/chapter/UIPveMainWnd.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/BuffTextUtil.h"
#include "game/actors/GDUtils.h"
#include "game/actors/ModeController.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/modes/chapter/PveFlowCalls.h"
#include "game/modes/chapter/PveText.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPveMainWnd);

void UIPveMainWnd::Reflect(eng::TypeInfo& t) {
  t.Field("InfoPanelGo", &UIPveMainWnd::InfoPanelGo)
      .Field("LevelInfoText", &UIPveMainWnd::LevelInfoText)
      .Field("RemainInfoText", &UIPveMainWnd::RemainInfoText)
      .Field("BeginTipPanelGo", &UIPveMainWnd::BeginTipPanelGo)
      .Field("BeginTipText", &UIPveMainWnd::BeginTipText)
      .Field("BeginTipText2", &UIPveMainWnd::BeginTipText2)
      .Field("SelBuffPanelGo", &UIPveMainWnd::SelBuffPanelGo)
      .Field("B1IconImage", &UIPveMainWnd::B1IconImage)
      .Field("B1DescText", &UIPveMainWnd::B1DescText)
      .Field("B1SelBtn", &UIPveMainWnd::B1SelBtn)
      .Field("B2IconImage", &UIPveMainWnd::B2IconImage)
      .Field("B2DescText", &UIPveMainWnd::B2DescText)
      .Field("B2SelBtn", &UIPveMainWnd::B2SelBtn)
      .Field("B3IconImage", &UIPveMainWnd::B3IconImage)
      .Field("B3DescText", &UIPveMainWnd::B3DescText)
      .Field("B3SelBtn", &UIPveMainWnd::B3SelBtn)
      .Field("SelBuffMultPanelGo", &UIPveMainWnd::SelBuffMultPanelGo)
      .Field("MultBuffIcon", &UIPveMainWnd::MultBuffIcon)
      .Field("MultBuffText", &UIPveMainWnd::MultBuffText)
      .Field("NoMultBtn", &UIPveMainWnd::NoMultBtn)
      .Field("MultAdBtn", &UIPveMainWnd::MultAdBtn)
      .Field("BuffTipPanelGo", &UIPveMainWnd::BuffTipPanelGo)
      .Field("BuffTipText", &UIPveMainWnd::BuffTipText)
      .Field("OverTipPanelGo", &UIPveMainWnd::OverTipPanelGo)
      .Field("OverTipText", &UIPveMainWnd::OverTipText)
      .Field("GuidPanelGo", &UIPveMainWnd::GuidPanelGo)
      .Field("KillBossTipGo", &UIPveMainWnd::KillBossTipGo)
      .Field("PauseBtn", &UIPveMainWnd::PauseBtn)
      .Field("SelWeaponBtn", &UIPveMainWnd::SelWeaponBtn)
      .Field("_guideClickSelWeaponBtn", &UIPveMainWnd::_guideClickSelWeaponBtn)
      .Field("_guideClickSelWeaponBtnIntervalIfNotSwitched", &UIPveMainWnd::_guideClickSelWeaponBtnIntervalIfNotSwitched)
      .Field("_guideClickSelWeaponBtnInterval", &UIPveMainWnd::_guideClickSelWeaponBtnInterval);
}

void UIPveMainWnd::SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
  if (eng::GameObject* g = go.Get()) g->SetActive(active);
}

namespace {
void SetText(const eng::Ref<eng::Text>& t, std::string s) {
  if (eng::Text* text = t.Get()) text->SetText(std::move(s));
}
int MasterMaxHp() {
  ModeController* mode = ModeController::Chapter();
  ActorRoot* master = mode ? mode->Master() : nullptr;
  return master ? master->MaxHp : 0;
}
}  // namespace

void UIPveMainWnd::OnShow() {
  for (auto* go : {&InfoPanelGo, &BeginTipPanelGo, &SelBuffPanelGo, &OverTipPanelGo, &BuffTipPanelGo, &GuidPanelGo,
                   &SelBuffMultPanelGo, &KillBossTipGo, &_guideClickSelWeaponBtn})
    SetActive(*go, false);
  // The run waits for the choice, so an offer still open when the HUD was
  // switched off comes back where the player left it.
  if (_offerPending) {
    SetActive(_multIdx >= 0 ? SelBuffMultPanelGo : SelBuffPanelGo, true);
    if (_multIdx >= 0) Describe(_offer[_multIdx], MultBuffText, MultBuffIcon);
  }
  if (UIButton* b = PauseBtn.Get()) Hook(b->OnClickEvent, [] { PveFlowCalls::OnPause(); });
  if (UIButton* b = SelWeaponBtn.Get()) Hook(b->OnClickEvent, [] { PveFlowCalls::OnSelWeapon(); });
  const eng::Ref<UIButton>* rowBtns[] = {&B1SelBtn, &B2SelBtn, &B3SelBtn};
  for (int k = 0; k < 3; ++k)
    if (UIButton* b = rowBtns[k]->Get()) Hook(b->OnClickEvent, [this, k] { OnSelRow(k); });
  if (UIButton* b = NoMultBtn.Get()) Hook(b->OnClickEvent, [this] { TakeOnce(); });
  if (UIButton* b = MultAdBtn.Get()) Hook(b->OnClickEvent, [this] { TakeDouble(); });
  if (eng::Event<>* e = PveFlowCalls::ShowUseRecommendWeaponGuideEvent())
    Hook(*e, [this] { OnShowUseRecommendWeaponGuide(); });
  if (eng::Event<int>* e = PveFlowCalls::LevelEndEvent()) Hook(*e, [this](int lv) { OnLevelEnd(lv); });
}

void UIPveMainWnd::OnHide() {
  // Routines of this window end with its object; forget their handles.
  _showGuideClickSelWeaponBtnRoutine = {};
  _showGuideClickSelWeaponBtnSingleRoutine = {};
}

// --- counters and tips ---

void UIPveMainWnd::ShowLevelInfoPanel(bool show) { SetActive(InfoPanelGo, show); }

void UIPveMainWnd::UpdateLevelInfo(int level, int total) { SetText(LevelInfoText, PveFormat(C_LevelInfoFmt, level, total)); }

void UIPveMainWnd::UpdateRemainInfo(int remain, int total) {
  if (eng::GameObject* g = InfoPanelGo.Get(); g && !g->ActiveSelf()) g->SetActive(true);
  SetText(RemainInfoText, PveFormat(C_RemainInfoFmt, remain, total));
}

void UIPveMainWnd::ShowFor(const eng::Ref<eng::GameObject>& go, float d, int& serial) {
  SetActive(go, true);
  int mine = ++serial;
  eng::Ref<UIPveMainWnd> self(this);
  int* counter = &serial;
  DelayCallUtil::DelayCall(d, [self, go, mine, counter] {
    if (!self.Get() || *counter != mine) return;
    SetActive(go, false);
  }, true);
}

void UIPveMainWnd::ShowBeginTipPanel(const std::string& text, const std::string& text2) {
  SetText(BeginTipText, text);
  SetText(BeginTipText2, text2);
  ShowFor(BeginTipPanelGo, C_BeginTipSeconds, _beginTipSerial);
}

void UIPveMainWnd::ShowOverTipPanel(const std::string& text) {
  SetText(OverTipText, text);
  ShowFor(OverTipPanelGo, C_OverTipSeconds, _overTipSerial);
}

void UIPveMainWnd::ShowBuffTipPanel(const std::string& text) {
  SetText(BuffTipText, text);
  ShowFor(BuffTipPanelGo, C_BuffTipSeconds, _buffTipSerial);
}

void UIPveMainWnd::ShowKillBossTipPanel() { ShowFor(KillBossTipGo, C_KillBossTipSeconds, _killBossSerial); }

void UIPveMainWnd::ShowGuidPanel(bool show) { SetActive(GuidPanelGo, show); }

// --- the buff offer ---

void UIPveMainWnd::Describe(const BuffCfgEntry& row, const eng::Ref<eng::Text>& text, const eng::Ref<eng::Image>& icon) {
  int maxHp = MasterMaxHp();
  if (row.BType == BuffType::HealHp) _realHealMaxHp = BuffTextUtil::HealAmount(row.BIntValue, maxHp);
  SetText(text, BuffTextUtil::OfferText(row, maxHp));
  if (eng::Image* img = icon.Get()) img->SetSpritePath(BuffTextUtil::IconPath(row.BType));
}

void UIPveMainWnd::ShowSelBuffPanel(const std::vector<BuffCfgEntry>& rows, SelBuffHandler handler) {
  if (rows.size() != 3) {
    eng::Log::Error("UIPveMainWnd: a buff offer needs three rows, got " + std::to_string(rows.size()));
    return;
  }
  _offer = rows;
  _selHandler = std::move(handler);
  _multIdx = -1;
  _adPending = false;
  _offerPending = true;
  SetActive(SelBuffMultPanelGo, false);
  SetActive(SelBuffPanelGo, true);
  Describe(_offer[0], B1DescText, B1IconImage);
  Describe(_offer[1], B2DescText, B2IconImage);
  Describe(_offer[2], B3DescText, B3IconImage);
}

void UIPveMainWnd::OnSelRow(int k) {
  eng::GameObject* panel = SelBuffPanelGo.Get();
  if (!panel || !panel->ActiveSelf() || k < 0 || k >= static_cast<int>(_offer.size())) return;
  panel->SetActive(false);
  _multIdx = k;
  SetActive(SelBuffMultPanelGo, true);
  Describe(_offer[k], MultBuffText, MultBuffIcon);
}

void UIPveMainWnd::Choose(int mult) {
  int k = _multIdx;
  _multIdx = -1;
  _offerPending = false;
  SetActive(SelBuffMultPanelGo, false);
  BuffCfgEntry row = _offer[k];
  SelBuffHandler handler = _selHandler;
  if (handler) handler(k, mult);
  std::string tip = BuffTextUtil::ConfirmText(row, mult, _realHealMaxHp);
  eng::Ref<UIPveMainWnd> self(this);
  DelayCallUtil::DelayCall(C_BuffTipDelay, [self, tip] {
    if (UIPveMainWnd* w = self.Get(); w && w->GetGameObject()->ActiveInHierarchy()) w->ShowBuffTipPanel(tip);
  }, true);
}

void UIPveMainWnd::TakeOnce() {
  if (_multIdx < 0 || _adPending) return;
  Choose(1);
}

void UIPveMainWnd::TakeDouble() {
  if (_multIdx < 0 || _adPending) return;
  AdMgr* ads = AdMgr::Instance();
  if (!ads) {
    Choose(1);
    return;
  }
  _adPending = true;
  eng::Ref<UIPveMainWnd> self(this);
  ads->ShowAd(AdType::RewardVideo, "", [self](const AdSessionResult& r) {
    UIPveMainWnd* w = self.Get();
    if (!w || !w->_adPending) return;
    w->_adPending = false;
    if (w->_multIdx < 0) return;
    if (r.IsRewardEfftive) {
      eng::Log::Info(C_MultBuffOkLog);
      int id = w->_offer[w->_multIdx].Id;
      w->Choose(2);
      GASys::Instance()->MultBuff(id);
    } else {
      w->Choose(1);
    }
  }, "tag");
}

// --- the pointer at the weapon button ---

float UIPveMainWnd::PointerInterval() const {
  return C_PointerShowSeconds +
         (GDUtils::HasSwitchedWeaponInBattle() ? _guideClickSelWeaponBtnInterval : _guideClickSelWeaponBtnIntervalIfNotSwitched);
}

void UIPveMainWnd::StopPointerLoop() {
  if (_showGuideClickSelWeaponBtnRoutine.IsRunning()) StopRoutine(_showGuideClickSelWeaponBtnRoutine);
  _showGuideClickSelWeaponBtnRoutine = {};
  if (_showGuideClickSelWeaponBtnSingleRoutine.IsRunning()) StopRoutine(_showGuideClickSelWeaponBtnSingleRoutine);
  _showGuideClickSelWeaponBtnSingleRoutine = {};
  SetActive(_guideClickSelWeaponBtn, false);
}

void UIPveMainWnd::OnShowUseRecommendWeaponGuide() {
  if (!GetGameObject()->ActiveInHierarchy()) return;
  StopPointerLoop();
  _showGuideClickSelWeaponBtnRoutine = StartRoutine(PointerLoop());
}

void UIPveMainWnd::OnLevelEnd(int) { StopPointerLoop(); }

void UIPveMainWnd::ShowPointerOnce(float d) {
  if (_showGuideClickSelWeaponBtnSingleRoutine.IsRunning()) StopRoutine(_showGuideClickSelWeaponBtnSingleRoutine);
  _showGuideClickSelWeaponBtnSingleRoutine = StartRoutine(PointerOnce(d));
}

eng::Routine UIPveMainWnd::PointerOnce(float d) {
  SetActive(_guideClickSelWeaponBtn, false);
  SetActive(_guideClickSelWeaponBtn, true);
  co_await eng::WaitSeconds(d);
  SetActive(_guideClickSelWeaponBtn, false);
}

eng::Routine UIPveMainWnd::PointerLoop() {
  ShowPointerOnce(C_PointerShowSeconds);
  while (true) {
    co_await eng::WaitSeconds(PointerInterval());
    int recommended = 0;
    if (!GDUtils::IsUsingRecommendedWeapon(recommended)) ShowPointerOnce(C_PointerShowSeconds);
  }
}

}  // namespace game
