/*
 * Runs the shared fight HUD: timed panels, counters, the move hint and the buff choice. An offer
 * goes from the three-buff panel through ShowBuffMultPanel to the doubling panel, and both
 * TakeOnce and TakeDouble end in Choose, which closes the offer and answers the handler. _multIdx
 * tells which of the two panels is current, and _offerPending keeps the choice alive when the
 * window is shown again. Delayed and ad callbacks hold a Ref to the window and test it before
 * touching any state.
 */
#include "game/modes/common/UIFightHudWnd.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/BuffTextUtil.h"
#include "game/actors/ModeController.h"
#include "game/actors/WeaponType.h"
#include "game/config/CfgMgr.h"
#include "game/config/WeaponCfgEntry.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/foundation/TextFormat.h"
#include "game/modes/common/FightScene.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/UIButton.h"

namespace game {

namespace {
ActorRoot* FightMaster() {
  ModeController* mode = ModeController::Current();
  return mode ? mode->Master() : nullptr;
}

// Without a mode or a player the maximum reads as 0, so buff texts can still be asked for.
int MasterMaxHp() {
  ActorRoot* master = FightMaster();
  return master ? master->MaxHp : 0;
}
}  // namespace

void UIFightHudWnd::SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
  if (eng::GameObject* g = go.Get()) g->SetActive(active);
}

void UIFightHudWnd::SetText(const eng::Ref<eng::Text>& t, std::string s) {
  if (eng::Text* text = t.Get()) text->SetText(std::move(s));
}

void UIFightHudWnd::ShowShared() {
  for (auto* go : {&InfoPanelGo, &BeginTipPanelGo, &OverTipPanelGo, &GuidPanelGo, &SelBuffPanelGo, &SelBuffMultPanelGo,
                   &BuffTipPanelGo})
    SetActive(*go, false);
  if (_offerPending) {
    // With _multIdx at 1 the doubling panel returns, described from _offer[1]; at -1 nothing has
    // been picked and the three-buff panel returns.
    SetActive(_multIdx >= 0 ? SelBuffMultPanelGo : SelBuffPanelGo, true);
    if (_multIdx >= 0) Describe(_offer[static_cast<size_t>(_multIdx)], MultBuffText, MultBuffIcon);
  }
  const eng::Ref<UIButton>* picks[] = {&B1SelBtn, &B2SelBtn, &B3SelBtn};
  // k is captured by value, so the buttons report 0, 1 and 2; a reference would outlive the loop
  // variable.
  for (int k = 0; k < 3; ++k)
    if (UIButton* b = picks[k]->Get()) Hook(b->OnClickEvent, [this, k] { ShowBuffMultPanel(k); });
  if (UIButton* b = NoMultBtn.Get()) Hook(b->OnClickEvent, [this] { TakeOnce(); });
  if (UIButton* b = MultAdBtn.Get()) Hook(b->OnClickEvent, [this] { TakeDouble(); });
  if (UIButton* b = PauseBtn.Get()) Hook(b->OnClickEvent, [this] {
      if (FightScene* s = Scene.Get()) s->OnPause();
    });
  if (UIButton* b = SelWeaponBtn.Get()) Hook(b->OnClickEvent, [this] {
      if (FightScene* s = Scene.Get()) s->OnSelWeapon();
    });
}

void UIFightHudWnd::ShowFor(const eng::Ref<eng::GameObject>& go, float d, int& serial) {
  SetActive(go, true);
  // Each show takes a new number. Shown twice, a panel hands out 1 and then 2; when the first
  // timer ends the counter reads 2, so only the second timer hides the panel.
  const int mine = ++serial;
  eng::Ref<UIFightHudWnd> self(this);
  // Points into this window, so the callback must test self before it reads the counter.
  int* counter = &serial;
  DelayCallUtil::DelayCall(
      d,
      [self, go, mine, counter] {
        // A later show of the same panel owns its hiding.
        if (!self.Get() || *counter != mine) return;
        SetActive(go, false);
      },
      true);
}

void UIFightHudWnd::ShowLevelInfoPanel(bool show) { SetActive(InfoPanelGo, show); }

void UIFightHudWnd::UpdateRemainInfo(int remain, int total) {
  if (eng::GameObject* g = InfoPanelGo.Get(); g && !g->ActiveSelf()) g->SetActive(true);
  SetText(RemainInfoText, TextFormat(C_RemainInfoFmt, remain, total));
}

void UIFightHudWnd::ShowBeginTip() { ShowFor(BeginTipPanelGo, C_BeginTipSeconds, _beginTipSerial); }

void UIFightHudWnd::ShowOverTipPanel(const std::string& tip) {
  SetText(OverTipText, tip);
  ShowFor(OverTipPanelGo, C_OverTipSeconds, _overTipSerial);
}

std::string UIFightHudWnd::MoveHintText(int weaponId) {
  // Weapons are compared by family, so every id in the glove family reads as a punch, even without
  // a config row. The others need the row for their name and fall back to a plain attack.
  auto familyOf = [](WeaponType w) { return WeaponFamily(static_cast<int>(w)); };
  const int family = WeaponFamily(weaponId);
  const WeaponCfgEntry* row = CfgMgr::Instance()->GetEntry<WeaponCfgEntry>(weaponId);
  std::string strike;
  if (family == familyOf(WeaponType::Boxglove)) strike = "出拳";
  else if (!row) strike = "攻击";
  else if (family == familyOf(WeaponType::Brick) || family == familyOf(WeaponType::Watermelon)) strike = "扔出" + row->Name;
  else strike = "挥动" + row->Name;
  return TextFormat(C_MoveHintFmt, strike);
}

void UIFightHudWnd::ShowGuidPanel(bool show) {
  // With no player or no text the panel still opens, with the text it already had.
  if (show)
    if (ActorRoot* m = FightMaster(); m && GuidText) SetText(GuidText, MoveHintText(m->CurWeaponId));
  SetActive(GuidPanelGo, show);
}

void UIFightHudWnd::ShowBuffTipPanel(const std::string& tip) {
  SetText(BuffTipText, tip);
  ShowFor(BuffTipPanelGo, C_BuffTipSeconds, _buffTipSerial);
}

std::string UIFightHudWnd::GetBuffDescString(const BuffCfgEntry& row) {
  const int maxHp = MasterMaxHp();
  // Kept for the confirmation tip, which is written after the buff was handed over: the tip then
  // names the amount worked out for the offer, even if the player's maximum has changed since.
  if (row.BType == BuffType::HealHp) _realHealMaxHp = BuffTextUtil::HealAmount(row.BIntValue, maxHp);
  return BuffTextUtil::OfferText(row, maxHp);
}

std::string UIFightHudWnd::GetBuffDescTipString(const BuffCfgEntry& row, int mult) const {
  return BuffTextUtil::ConfirmText(row, mult, _realHealMaxHp);
}

std::string UIFightHudWnd::GetBuffIconSprite(const BuffCfgEntry& row) { return BuffTextUtil::IconPath(row.BType); }

void UIFightHudWnd::Describe(const BuffCfgEntry& row, const eng::Ref<eng::Text>& text,
                             const eng::Ref<eng::Image>& icon) {
  SetText(text, GetBuffDescString(row));
  if (eng::Image* img = icon.Get()) img->SetSpritePath(GetBuffIconSprite(row));
}

void UIFightHudWnd::ShowBuffChoice(const std::vector<BuffCfgEntry>& offer, SelEndHandler handler) {
  // An offer of another size is refused before any state changes, so a choice already open stays
  // as it was and the new handler is not called.
  if (offer.size() != 3) {
    eng::Log::Error("UIFightHudWnd: a buff offer needs three buffs, got " + std::to_string(offer.size()));
    return;
  }
  _offer = offer;
  _selEndHandler = std::move(handler);
  // Marks the offer as not yet picked from; ShowBuffMultPanel accepts a pick only in this state.
  _multIdx = -1;
  _adPending = false;
  _offerPending = true;
  SetActive(SelBuffMultPanelGo, false);
  SetActive(SelBuffPanelGo, true);
  Describe(_offer[0], B1DescText, B1IconImage);
  Describe(_offer[1], B2DescText, B2IconImage);
  Describe(_offer[2], B3DescText, B3IconImage);
}

void UIFightHudWnd::ShowBuffMultPanel(int idx) {
  // A second tap finds _multIdx already set and is ignored, so the first pick stands.
  if (!_offerPending || _multIdx >= 0 || idx < 0 || idx >= static_cast<int>(_offer.size())) return;
  SetActive(SelBuffPanelGo, false);
  _multIdx = idx;
  SetActive(SelBuffMultPanelGo, true);
  Describe(_offer[static_cast<size_t>(idx)], MultBuffText, MultBuffIcon);
}

void UIFightHudWnd::Choose(int mult) {
  const int k = _multIdx;
  // The choice is closed before the handler runs, and the row and handler are moved into locals,
  // because a handler that opens the next offer at once replaces _offer and _selEndHandler.
  // Clearing afterwards would wipe out that new offer.
  _multIdx = -1;
  _offerPending = false;
  SetActive(SelBuffMultPanelGo, false);
  const BuffCfgEntry row = _offer[static_cast<size_t>(k)];
  SelEndHandler handler = std::move(_selEndHandler);
  _selEndHandler = nullptr;
  if (handler) handler(k, mult);
  const std::string tip = GetBuffDescTipString(row, mult);
  eng::Ref<UIFightHudWnd> self(this);
  DelayCallUtil::DelayCall(
      C_BuffTipDelay,
      [self, tip] {
        // The tip is dropped if the window has gone or been hidden during the delay.
        if (UIFightHudWnd* w = self.Get(); w && w->GetGameObject()->ActiveInHierarchy()) w->ShowBuffTipPanel(tip);
      },
      true);
}

void UIFightHudWnd::TakeOnce() {
  // While a video is pending the single take is blocked too, so one offer cannot be answered both
  // ways.
  if (_multIdx < 0 || _adPending) return;
  Choose(1);
}

void UIFightHudWnd::TakeDouble() {
  if (_multIdx < 0 || _adPending) return;
  AdMgr* ads = AdMgr::Instance();
  if (!ads) {
    // With no ad service the buff is taken once, so the run still gets its answer.
    Choose(1);
    return;
  }
  _adPending = true;
  eng::Ref<UIFightHudWnd> self(this);
  ads->ShowAd(
      AdType::RewardVideo, "",
      [self](const AdSessionResult& r) {
        UIFightHudWnd* w = self.Get();
        // _adPending is cleared by the first answer and by a new offer, so a repeated or late
        // callback stops here.
        if (!w || !w->_adPending) return;
        w->_adPending = false;
        if (w->_multIdx < 0) return;
        if (r.IsRewardEfftive) {
          eng::Log::Info(C_MultBuffOkLog);
          // Read before Choose, which resets _multIdx to -1 and may lead to a new _offer.
          const int id = w->_offer[static_cast<size_t>(w->_multIdx)].Id;
          w->Choose(2);
          GASys::Instance()->MultBuff(id);
        } else {
          w->Choose(1);
        }
      },
      "tag");
}

}  // namespace game
