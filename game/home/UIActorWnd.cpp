/*
 * Shows the character's current level from the config table and sells the next one for coins.
 * SetUpOnce clones the attribute rows and finds the top level; Refresh then redraws texts, price
 * and outfit tip for one level, and serves set-up, showing and level-up alike. While shown, the
 * window owns a spinning copy of the home character, made in OnShow and destroyed in OnHide.
 * OnLvUp stores the new level and takes the price, redraws, then dresses both the copy and the
 * home character through FollowSkin.
 */
#include "game/home/UIActorWnd.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorRoot.h"
#include "game/behaviour/MasterAgent.h"
#include "game/config/ActorCfgCategory.h"
#include "game/config/CfgMgr.h"
#include "game/config/SkinCfgCategory.h"
#include "game/foundation/TextFormat.h"
#include "game/home/HomeFlowCalls.h"
#include "game/home/UIActorAttr.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/SaveBatch.h"
#include "game/ui/EffectService.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIRTImage.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(UIActorWnd);

void UIActorWnd::Reflect(eng::TypeInfo& t) {
  t.Field("CloseBtn", &UIActorWnd::CloseBtn)
      .Field("_attrTemplate", &UIActorWnd::_attrTemplate)
      .Field("_lvText", &UIActorWnd::_lvText)
      .Field("_lvNameText", &UIActorWnd::_lvNameText)
      .Field("_lvUpBtn", &UIActorWnd::_lvUpBtn)
      .Field("_lvUpNeedCoinCntText", &UIActorWnd::_lvUpNeedCoinCntText)
      .Field("_rtImg", &UIActorWnd::_rtImg)
      .Field("_maxLvSignGo", &UIActorWnd::_maxLvSignGo)
      .Field("SkinTipText", &UIActorWnd::SkinTipText)
      .Field("_upLvEffectPath", &UIActorWnd::_upLvEffectPath);
}

namespace {
// A row's id is the character id times 1000 plus the level: level 7 of 101 is 101007. Refresh
// checks the result for null before it draws.
const ActorCfgEntry* ActorRow(int lv) {
  return CfgMgr::Instance()->GetEntry<ActorCfgEntry>(UIActorWnd::C_ShownActorId * 1000 + lv);
}
// The skin a level brings: the last row in table order the level reaches, else 1.
int SkinOfLevel(int lv) {
  int skin = 1;
  // The loop has no early exit: with needs of 1, 5 and 10, level 7 ends on the second row. A low
  // NeedLv placed late in the table would win over a higher one before it.
  if (const auto* table = CfgMgr::Instance()->GetCategory<SkinCfgCategory>())
    for (const SkinCfgEntry& e : table->GetAll())
      if (e.NeedLv <= lv) skin = e.Id;
  return skin;
}
void SetLayerRecursive(eng::GameObject* go, int layer) {
  go->SetLayer(layer);
  for (eng::Transform* c : go->GetTransform()->Children()) SetLayerRecursive(c->GetGameObject(), layer);
}
// An actor whose agent is missing or of another type keeps the state it has.
void EnterHome(ActorRoot* a) {
  if (auto* agent = dynamic_cast<MasterAgent*>(a->MasterAgent.Get())) agent->SwitchState(MasterStateType::Home);
}
}  // namespace

const char* UIActorWnd::AttrLabel(ActorAttr a) {
  switch (a) {
    case ActorAttr::Hp: return "血量";
    case ActorAttr::Atk: return "攻击";
    case ActorAttr::MoveSpeed: return "移速";
    case ActorAttr::TurnSpeed: return "转速";
    case ActorAttr::AttackSpeed: return "攻速";
    default: return "属性类型";
  }
}

std::string UIActorWnd::PercentText(int value, int normal) {
  // A normal of zero cannot be divided by, so the bare number is shown, without a percent sign.
  if (normal <= 0) return std::to_string(value);
  // Tenths of a percent, rounded; a whole percent drops its ".0".
  const long long tenths = (static_cast<long long>(value) * 1000 + normal / 2) / normal;
  // For 10550 against 10000 the tenths are (10550000 + 5000) / 10000 = 1055, so this gives "105"
  // and the next step adds ".5". The 64-bit product keeps large values from overflowing.
  std::string s = std::to_string(tenths / 10);
  if (tenths % 10 != 0) s += "." + std::to_string(tenths % 10);
  return s + "%";
}

// Speeds read as shares of a normal speed: attack speed of the actor model's
// 10000, move speed of the first level's, so no row reads as a bare offset
// (or as 0 at the start).
std::string UIActorWnd::AttrText(ActorAttr a, const ActorCfgEntry& row, const ActorCfgEntry* firstRow) {
  switch (a) {
    // A speed of 16500 against a first level of 15000 reads 110%. Without a first row the speed is
    // measured against itself.
    case ActorAttr::MoveSpeed: return PercentText(row.MoveSpeed, firstRow ? firstRow->MoveSpeed : row.MoveSpeed);
    case ActorAttr::AttackSpeed: return PercentText(row.AttackSpeed, C_NormalAttackSpeed);
    default: return std::to_string(AttrValue(a, row));
  }
}

// Gives the plain number, for the two speeds an offset: a MoveSpeed of 15600 yields 600. AttrText
// answers those two itself and comes here for the rest.
int UIActorWnd::AttrValue(ActorAttr a, const ActorCfgEntry& row) {
  switch (a) {
    case ActorAttr::Hp: return row.MaxHp;
    case ActorAttr::Atk: return row.Atk;
    case ActorAttr::MoveSpeed: return row.MoveSpeed - 15000;
    case ActorAttr::TurnSpeed: return row.TurnSpeed;
    case ActorAttr::AttackSpeed: return row.AttackSpeed - 10000;
    default: return 0;
  }
}

void UIActorWnd::OnCreate() { SetUpOnce(); }

void UIActorWnd::SetUpOnce() {
  // OnCreate and OnShow both call this; whichever comes first does the work. A second pass would
  // clone the rows again.
  if (_setUp) return;
  _setUp = true;
  // Whether a level is affordable depends on the balance, so a coin change judges the button
  // again. The subscription is held until OnDestroy, not just while the window is shown.
  _coinSub = DataMgr::Instance()->ChangeCoinCntEvent.Subscribe(this, [this](int, int) { RefreshLvUpBtn(); });
  if (UIButton* b = _lvUpBtn.Get()) _lvUpSub = b->OnClickEvent.Subscribe(this, [this] { OnLvUp(); });
  if (UIActorAttr* tpl = _attrTemplate.Get()) {
    // The template only lends its look and place; the clones are shown one by one below.
    tpl->Hide();
    auto* tplRt = tpl->GetComponent<eng::RectTransform>();
    int k = 0;
    for (ActorAttr a : {ActorAttr::Hp, ActorAttr::Atk, ActorAttr::MoveSpeed, ActorAttr::AttackSpeed}) {
      eng::GameObject* go = eng::World::Instantiate(tpl->GetGameObject(), tpl->GetTransform()->Parent());
      auto* row = go ? go->GetComponent<UIActorAttr>() : nullptr;
      // k grows only when a row is placed, so a failed clone leaves no gap. With a height of 40
      // and the gap of 12, the rows sit 0, 52, 104 and 156 below the template.
      if (!row) continue;
      // Stacked down from where the template sits.
      if (auto* rt = go->GetComponent<eng::RectTransform>(); rt && tplRt)
        rt->SetAnchoredPosition(tplRt->AnchoredPosition() -
                                eng::Vec2(0, static_cast<float>(k++) * (tplRt->SizeDelta().y + C_AttrRowGap)));
      row->Init(AttrLabel(a));
      row->Show();
      _attrDict.emplace_back(a, eng::Ref<UIActorAttr>(row));
    }
  }
  // The last three digits of the largest id are taken as the top level: 101030 gives 30. That id
  // must therefore belong to the character shown. With an empty table _maxLv stays -1, which hides
  // the level-up button.
  if (const auto* actors = CfgMgr::Instance()->GetCategory<ActorCfgCategory>(); actors && actors->GetEntryCnt() > 0)
    _maxLv = actors->GetMaxId() % 1000;
  if (const auto* skins = CfgMgr::Instance()->GetCategory<SkinCfgCategory>(); skins && skins->GetEntryCnt() > 0)
    _maxSkinId = skins->GetMaxId();
  Refresh(DataMgr::Instance()->UsingActorLevel());
}

void UIActorWnd::OnDestroy() {
  for (auto& [a, row] : _attrDict)
    if (UIActorAttr* r = row.Get()) r->Destroy();
  _attrDict.clear();
  _maxLv = -1;
  _lvUpSub.Reset();
  _coinSub.Reset();
}

void UIActorWnd::OnShow() {
  SetUpOnce();
  if (UIButton* b = CloseBtn.Get()) Hook(b->OnClickEvent, [] {
      if (UIService* ui = UIService::Instance()) ui->BackDefault();
    });
  ActorRoot* master = HomeFlowCalls::HomeMaster();
  UIRTImage* rt = _rtImg.Get();
  if (master && rt) {
    // A copy is posed and turned, so the character standing in the home scene keeps its own place
    // and facing.
    eng::GameObject* copy = eng::World::Instantiate(master->GetGameObject(), nullptr);
    _playerGo = eng::Ref<eng::GameObject>(copy);
    if (auto* actor = copy->GetComponent<ActorRoot>()) EnterHome(actor);
    if (auto* raw = rt->GetComponent<eng::RawImage>()) raw->SetEnabled(true);
    // Feet below the middle so the whole duck stands in the picture, far
    // enough from the camera that its turning never cuts the near plane.
    rt->SetShowModelGo(copy->GetTransform(), C_ModelPos, eng::Vec3(0, 135, 0), 1);
    // One turn ends at 495 degrees, the same facing as 135, so the restart does not jump, and the
    // linear ease keeps the speed even across the seam. Eight seconds a turn is 45 degrees a
    // second.
    eng::Tweens::LocalRotateEuler(copy->GetTransform(), {0, 135 + 360, 0}, C_TurnSeconds)
        ->SetEase(eng::Ease::Linear)
        ->SetLoops(-1, eng::LoopType::Restart)
        ->SetUpdate(true);
  }
  Refresh(DataMgr::Instance()->UsingActorLevel());
}

void UIActorWnd::OnHide() {
  // Without this, each showing would leave one more copy in the world. The reference is empty if
  // OnShow found no home character or picture.
  if (eng::GameObject* go = _playerGo.Get()) eng::World::Destroy(go);
  _playerGo.Reset();
}

ActorRoot* UIActorWnd::PlayerCopy() const {
  eng::GameObject* go = _playerGo.Get();
  return go ? go->GetComponent<ActorRoot>() : nullptr;
}

UIActorAttr* UIActorWnd::AttrRow(ActorAttr a) const {
  for (auto& [k, row] : _attrDict)
    if (k == a) return row.Get();
  return nullptr;
}

void UIActorWnd::SetLvUpNeedCoinCnt(int coins) {
  _lvUpNeedCoinCnt = coins;
  if (eng::Text* t = _lvUpNeedCoinCntText.Get()) t->SetText(std::to_string(coins));
}

void UIActorWnd::Refresh(int lv) {
  const ActorCfgEntry* row = ActorRow(lv);
  // A level without a row leaves the earlier texts and price standing.
  if (!row) return;
  if (eng::Text* t = _lvText.Get()) t->SetText("LV" + std::to_string(lv));
  if (eng::Text* t = _lvNameText.Get()) t->SetText(row->Name);
  // At the top level there is no next row: the next value is then empty and the arrow is switched
  // off.
  const ActorCfgEntry* next = lv != _maxLv ? ActorRow(lv + 1) : nullptr;
  const ActorCfgEntry* first = ActorRow(1);
  for (auto& [a, ref] : _attrDict) {
    UIActorAttr* r = ref.Get();
    if (!r) continue;
    r->SetValue(AttrText(a, *row, first), next ? AttrText(a, *next, first) : std::string());
    r->SetNextGoActive(next != nullptr);
  }
  // The price must be stored before the button is refreshed, because RefreshLvUpBtn compares the
  // coins with the stored number and would otherwise judge by the previous level's price.
  SetLvUpNeedCoinCnt(row->UpLvCoinCnt);
  RefreshLvUpBtn();
  std::string tip;
  const int s = DataMgr::Instance()->UsingActorSkinId();
  // The tip looks up the id right after the worn one, so outfit ids are expected to run without
  // gaps. A missing row, an unnamed outfit or the highest id leaves the tip empty.
  if (s < _maxSkinId)
    if (const SkinCfgEntry* nextSkin = CfgMgr::Instance()->GetEntry<SkinCfgEntry>(s + 1); nextSkin && !nextSkin->Name.empty())
      tip = TextFormat(C_SkinTipFmt, nextSkin->NeedLv, nextSkin->Name);
  if (eng::Text* t = SkinTipText.Get()) t->SetText(tip);
}

void UIActorWnd::RefreshLvUpBtn() {
  DataMgr* data = DataMgr::Instance();
  const int lv = data->UsingActorLevel();
  if (UIButton* b = _lvUpBtn.Get()) {
    b->SetIsLogicEnable(data->OwnCoinCnt() >= _lvUpNeedCoinCnt && lv < _maxLv);
    b->GetGameObject()->SetActive(lv < _maxLv);
  }
  if (eng::GameObject* g = _maxLvSignGo.Get()) g->SetActive(lv == _maxLv);
}

void UIActorWnd::FollowSkin(ActorRoot* actor, int lv, bool onStageLayer) {
  if (!actor) return;
  // Set before the outfit test, so the actor learns its new level even when the outfit stays the
  // same.
  actor->CurLv = lv;
  const int skin = SkinOfLevel(lv);
  if (skin == actor->CurSkinId) return;
  actor->SwitchSkin(DataMgr::Instance()->UsingActorId(), false, skin);
  // Applied after the switch, so that whatever now hangs below the actor is on the layer too.
  if (onStageLayer) SetLayerRecursive(actor->GetGameObject(), UIRTImage::C_StageLayer);
  EnterHome(actor);
}

void UIActorWnd::OnLvUp() {
  DataMgr* data = DataMgr::Instance();
  const int lv = data->UsingActorLevel();
  // The same two conditions as the button's, tested again on the data at the moment of the click.
  if (data->OwnCoinCnt() < _lvUpNeedCoinCnt || lv >= _maxLv) return;
  {
    // The level and its price are one write: a kill keeps both or neither.
    SaveBatch one;
    data->SetUsingActorLevel(lv + 1);
    data->ChangeOwnCoin(-_lvUpNeedCoinCnt);
  }
  Refresh(lv + 1);
  ActorRoot* copy = PlayerCopy();
  if (EffectService* fx = EffectService::Instance(); fx && copy)
    fx->PlayFX(_upLvEffectPath, copy->GetTransform()->Position(), 2, 1);
  FollowSkin(copy, lv + 1, true);
  // The home character changes as well, so it matches the copy once the window closes. It keeps
  // its own layer, since it is not drawn in the picture.
  FollowSkin(HomeFlowCalls::HomeMaster(), lv + 1, false);
}

}  // namespace game
