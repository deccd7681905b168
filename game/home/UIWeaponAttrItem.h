#pragma once
// One attribute row of the weapon window: its title, the value now, an arrow
// and the value after the next level (empty and no arrow at the top).
#include "engine/core/GameObject.h"
#include "game/config/AttrType.h"
#include "engine/core/Component.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class WeaponLvCfgEntry;

class UIWeaponAttrItem : public eng::Component {
 public:
  eng::Ref<eng::Text> AttrTitle;
  eng::Ref<eng::Text> NowValueText;
  eng::Ref<eng::GameObject> ArrowGo;
  eng::Ref<eng::Text> NextValueText;

  static void Reflect(eng::TypeInfo& t);
  // Kinds other than Atk, AttackInterval, PunchXZForce, PunchYForce leave it.
  void UpdateUI(AttrType type, const WeaponLvCfgEntry& now, const WeaponLvCfgEntry* next);
};

}  // namespace game
