/*
 * Fills one row that compares a weapon level with the next. UpdateUI picks a title and a getter by
 * attribute kind and runs the same getter on both entries, so the two values are read and
 * formatted alike.
 */
#include "game/home/UIWeaponAttrItem.h"

#include <cstdio>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/config/WeaponLvCfgEntry.h"

namespace game {

DB_REGISTER_COMPONENT(UIWeaponAttrItem);

void UIWeaponAttrItem::Reflect(eng::TypeInfo& t) {
  t.Field("AttrTitle", &UIWeaponAttrItem::AttrTitle)
      .Field("NowValueText", &UIWeaponAttrItem::NowValueText)
      .Field("ArrowGo", &UIWeaponAttrItem::ArrowGo)
      .Field("NextValueText", &UIWeaponAttrItem::NextValueText);
}

namespace {
std::string Decimal(float v) {
  char buf[32];
  // %g drops trailing zeros: 2.5 gives "2.5" and 3 gives "3", where std::to_string would give
  // "3.000000".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

void UIWeaponAttrItem::UpdateUI(AttrType type, const WeaponLvCfgEntry& now, const WeaponLvCfgEntry* next) {
  const char* title = nullptr;
  // A plain function pointer is enough as long as the lambdas below capture nothing.
  std::string (*value)(const WeaponLvCfgEntry&) = nullptr;
  switch (type) {
    case AttrType::Atk:
      title = "攻击力";
      value = [](const WeaponLvCfgEntry& e) { return std::to_string(e.Atk); };
      break;
    case AttrType::AttackInterval:
      title = "攻击间隔";
      value = [](const WeaponLvCfgEntry& e) { return std::to_string(e.AttackInterval); };
      break;
    case AttrType::PunchXZForce:
      title = "击退水平力";
      value = [](const WeaponLvCfgEntry& e) { return Decimal(e.PunchXZForce); };
      break;
    case AttrType::PunchYForce:
      title = "击退高度";
      value = [](const WeaponLvCfgEntry& e) { return Decimal(e.PunchYForce); };
      break;
    default: return;
  }
  if (eng::Text* t = AttrTitle.Get()) t->SetText(title);
  if (eng::Text* t = NowValueText.Get()) t->SetText(value(now));
  // Emptied rather than left alone, since the row may still hold the value of an earlier call.
  if (eng::Text* t = NextValueText.Get()) t->SetText(next ? value(*next) : std::string());
  if (eng::GameObject* a = ArrowGo.Get()) a->SetActive(next != nullptr);
}

}  // namespace game
