#pragma once
// A 3D figure in a picture of the death stage or the intro: while its object
// shows, a copy of the player's skin (body, outfit and weapon in hand), or of
// the template ModelPath names (the ducks), stands in the render-texture
// image on the same object, playing one animation state in real time (the
// stage plays while the game is paused); the copy goes when the object hides.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"

namespace eng {
class TypeInfo;
}

namespace game {

class PveStageModel : public eng::Component {
 public:
  std::string ModelPath;  // empty: the player's own skin
  std::string State = "idle";
  eng::Vec3 ModelPos{0, -0.75f, 3};
  eng::Vec3 ModelRotate{0, 160, 0};
  float CameraSize = 0.9f;

  static void Reflect(eng::TypeInfo& t);
  void OnEnable() override;
  void OnDisable() override;

  eng::GameObject* ModelCopy() const { return _copy.Get(); }

 private:
  eng::Ref<eng::GameObject> _copy;
};

}  // namespace game
