#pragma once
// One outfit row of the skin window: its name, and what the character has
// of it: worn now (marked), got with a level already, or locked until the
// level that brings it (with a lock).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UISkinItem : public eng::Component {
 public:
  static constexpr const char* C_WornText = "穿戴中";
  static constexpr const char* C_OwnedText = "已获得";
  static constexpr const char* C_LockedText = "LV{0} 解锁";

  eng::Ref<eng::Text> _nameText;
  eng::Ref<eng::Text> _stateText;
  eng::Ref<eng::GameObject> _wornGo;
  eng::Ref<eng::GameObject> _lockGo;

  static void Reflect(eng::TypeInfo& t);
  void Set(const std::string& name, int needLv, bool unlocked, bool worn);
};

}  // namespace game
