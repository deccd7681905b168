#pragma once
// The boot scene's wait made visible: fills a bar with the boot's progress
// (the wait, then the loading steps) and writes it as a percentage.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Image;
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class BootScene;

class BootProgressView : public eng::Component {
 public:
  eng::Ref<BootScene> Boot;
  eng::Ref<eng::Image> Fill;       // a filled image
  eng::Ref<eng::Text> PercentText;  // may be empty

  static void Reflect(eng::TypeInfo& t);
  void Update() override;
};

}  // namespace game
