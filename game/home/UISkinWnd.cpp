/*
 * Rebuilds the outfit rows on each show. Refresh destroys the old copies, then walks the skin
 * config, comparing each row with the level and worn skin of the character in use, and keeps the
 * new copies in _items.
 */
#include "game/home/UISkinWnd.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/config/CfgMgr.h"
#include "game/config/SkinCfgCategory.h"
#include "game/home/UISkinItem.h"
#include "game/persistence/DataMgr.h"

namespace game {

DB_REGISTER_COMPONENT(UISkinWnd);

void UISkinWnd::Reflect(eng::TypeInfo& t) {
  UIBackWnd::Reflect(t);
  t.Field("_itemTemplate", &UISkinWnd::_itemTemplate);
}

std::vector<UISkinItem*> UISkinWnd::Items() const {
  std::vector<UISkinItem*> out;
  for (const auto& r : _items)
    if (UISkinItem* i = r.Get()) out.push_back(i);
  return out;
}

void UISkinWnd::OnShow() {
  UIBackWnd::OnShow();
  Refresh();
}

void UISkinWnd::Refresh() {
  for (auto& r : _items)
    if (UISkinItem* i = r.Get()) eng::World::Destroy(i->GetGameObject());
  _items.clear();
  UISkinItem* tpl = _itemTemplate.Get();
  const auto* skins = CfgMgr::Instance()->GetCategory<SkinCfgCategory>();
  if (!tpl || !skins) return;
  // Copies are made from this hidden object, so each one is switched on explicitly once it is
  // filled.
  tpl->GetGameObject()->SetActive(false);
  auto* tplRt = tpl->GetComponent<eng::RectTransform>();
  const DataMgr* data = DataMgr::Instance();
  const int level = data->UsingActorLevel();
  const int worn = data->UsingActorSkinId();
  float y = 0;
  for (const SkinCfgEntry& row : skins->GetAll()) {
    eng::GameObject* go = eng::World::Instantiate(tpl->GetGameObject(), tpl->GetTransform()->Parent());
    auto* item = go ? go->GetComponent<UISkinItem>() : nullptr;
    if (!item) continue;
    if (auto* rt = go->GetComponent<eng::RectTransform>(); rt && tplRt) {
      // Offsets run from the template's own place: with a height of 100 and the gap of 24, rows
      // sit 0, 124 and 248 below it. A failed copy leaves no hole.
      rt->SetAnchoredPosition(tplRt->AnchoredPosition() - eng::Vec2(0, y));
      y += tplRt->SizeDelta().y + C_RowGap;
    }
    item->Set(row.Name, row.NeedLv, row.NeedLv <= level, row.Id == worn);
    go->SetActive(true);
    _items.emplace_back(item);
  }
}

}  // namespace game
