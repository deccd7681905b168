#pragma once
// The scene's end of the fly-to-counter coins: the coin template (hidden;
// its parent holds the flying coins), the target (the coin counter), the
// canvas, and a pool of idle coins.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"

namespace eng {
class Camera;
class Canvas;
class RectTransform;
class TypeInfo;
}  // namespace eng

namespace game {

class UIFlyElementController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> _coinTemplateGo;
  eng::Ref<eng::RectTransform> _endPosTrans;
  std::vector<eng::Ref<eng::GameObject>> _coinGos;
  eng::Ref<eng::Canvas> _canvas;

  static void Reflect(eng::TypeInfo& t);

  void Init();
  eng::GameObject* GetCoinGo();
  void RecyleCoinGo(eng::GameObject* go);
  eng::Transform* GetCoinGoParent() const;
  eng::Vec3 EndPos() const;
  eng::Canvas* Canvas() const { return _canvas.Get(); }
  eng::Camera* Camera() const { return _cam; }
  int CreatedCoinCount() const { return _created; }

 private:
  eng::Camera* _cam = nullptr;
  int _created = 0;
};

}  // namespace game
