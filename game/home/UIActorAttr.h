#pragma once
// One attribute row of the character window: label, value now and, while
// there is a next level, an arrow with the value there.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIActorAttr : public eng::Component {
 public:
  eng::Ref<eng::Text> _typeText;
  eng::Ref<eng::Text> _curText;
  eng::Ref<eng::GameObject> _nextGo;
  eng::Ref<eng::Text> _nextText;

  static void Reflect(eng::TypeInfo& t);
  void Init(const std::string& label);
  void SetValue(const std::string& cur, const std::string& next);
  void SetNextGoActive(bool active);
  void Show();
  void Hide();
  void Destroy();
};

}  // namespace game
