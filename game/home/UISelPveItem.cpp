/*
 * Draws one chapter row and decides what a click on it does. SetUp fills in the entry, icon, name
 * and level count once, but works out lock, progress and placement on each call, so a row set up
 * again shows progress made meanwhile. A click starts the chapter through StartHandler or opens a
 * tip, which the next SetUp hides.
 */
#include "game/home/UISelPveItem.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/PveCfgEntry.h"
#include "game/foundation/TextFormat.h"
#include "game/persistence/PveData.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UISelPveItem);

void UISelPveItem::Reflect(eng::TypeInfo& t) {
  t.Field("DefaultSize", &UISelPveItem::DefaultSize)
      .Field("_iconImg", &UISelPveItem::_iconImg)
      .Field("_progressGo", &UISelPveItem::_progressGo)
      .Field("_progressText", &UISelPveItem::_progressText)
      .Field("_bgGo", &UISelPveItem::_bgGo)
      .Field("_lockGo", &UISelPveItem::_lockGo)
      .Field("_btn", &UISelPveItem::_btn)
      .Field("_comingSoonGo", &UISelPveItem::_comingSoonGo)
      .Field("_tipsGo", &UISelPveItem::_tipsGo)
      .Field("_tipsText", &UISelPveItem::_tipsText)
      .Field("_nameText", &UISelPveItem::_nameText);
}

void UISelPveItem::Awake() {
  if (UIButton* b = _btn.Get()) _btnSub = b->OnClickEvent.Subscribe(this, [this] { OnClick(); });
}

void UISelPveItem::SetUp(const PveCfgEntry* entry, bool isLast) {
  // Once an entry is held, later calls ignore both arguments, so an item has to stay with its row.
  if (!_entry) {
    _entry = entry;
    if (!entry) return;
    if (eng::Image* i = _iconImg.Get()) i->SetSpritePath(TextFormat(C_IconFmt, entry->Id));
    if (eng::Text* t = _nameText.Get()) t->SetText(entry->Name);
    // The count is one below GetPveMaxLvId: 21 gives 20 levels. A result of 0 or less becomes
    // C_NoLevelsCnt, so the total shown is at least 1.
    const int lvCnt = PveData::Instance()->GetPveMaxLvId(entry->Id) - 1;
    _lvCnt = lvCnt > 0 ? lvCnt : C_NoLevelsCnt;
    _isLastPveId = isLast;
  }
  if (!_entry) return;
  PveData* pve = PveData::Instance();
  // An empty CanPlayPveIdArray means the chapter is open from the start; otherwise its first id
  // alone decides.
  _isLocked = !_entry->CanPlayPveIdArray.empty() && !pve->CheckPveIsFinished(_entry->CanPlayPveIdArray.front());
  auto set = [](const eng::Ref<eng::GameObject>& g, bool on) {
    if (eng::GameObject* go = g.Get()) go->SetActive(on);
  };
  set(_bgGo, !_isLocked);
  set(_progressGo, !_isLocked);
  set(_lockGo, _isLocked);
  // The record is capped at the count: with 20 levels a record of 21 shows as 20/20.
  if (!_isLocked)
    if (eng::Text* t = _progressText.Get())
      t->SetText(TextFormat(C_ProgressFmt, std::min(pve->GetPveHisMaxLvId(_entry->Id), _lvCnt), _lvCnt));
  set(_comingSoonGo, _isLastPveId && !_isLocked);
  eng::Transform* tf = GetTransform();
  eng::Vec3 p = tf->LocalPosition();
  // The open values are written too, because a row that was locked on an earlier call has to lose
  // its shift and smaller scale.
  p.x = _isLocked ? _lockedTransPosX : 0;
  tf->SetLocalPosition(p);
  tf->SetLocalScale(eng::Vec3(_isLocked ? _lockedTransScale : 1));
  set(_tipsGo, false);
}

void UISelPveItem::ShowTip(const char* tip) {
  if (eng::GameObject* g = _tipsGo.Get()) g->SetActive(true);
  if (eng::Text* t = _tipsText.Get()) t->SetText(tip);
}

void UISelPveItem::OnClick() {
  if (!_entry) return;
  // Tested before the lock, so the last chapter cannot reach StartHandler even when it is open.
  if (_isLastPveId) {
    ShowTip(_isLocked ? C_LockedTip : C_ComingSoonTip);
  } else if (_isLocked) {
    ShowTip(C_LockedTip);
  } else if (StartHandler) {
    StartHandler(_entry->Id);
  }
}

}  // namespace game
