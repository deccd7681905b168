#pragma once
// How an actor shows that a blow landed, on its own model only: a white
// flash for a frame or two and a short hold of its animation (hit-stop).
// Nothing here touches gameplay: the actor keeps moving and its skill
// timers keep running; only the pose and the colours pause.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class MeshRenderer;
}  // namespace eng

namespace game {

class HitReaction : public eng::Component {
 public:
  // Whitens every mesh of the actor for this many rendered frames,
  // counting the current one. A flash during a flash only extends it.
  void Flash(int frames);
  // Stops the actor's animations for this many frames, counting the
  // current one. A hold during a hold only extends it.
  void Hold(int frames);

  bool IsFlashing() const { return _flashUntil != 0; }
  bool IsHolding() const { return _holdUntil != 0; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct SavedMesh {
    eng::Ref<eng::MeshRenderer> Renderer;
    eng::Color Color;
    float Emission;
  };
  struct SavedAnimator {
    eng::Ref<eng::Animator> Animator;
    float Speed;
  };
  void EndFlash();
  void EndHold();
  std::vector<SavedMesh> _meshes;
  std::vector<SavedAnimator> _animators;
  uint64_t _flashUntil = 0;  // first frame that shows the own colours again
  uint64_t _holdUntil = 0;   // first frame that plays on
};

}  // namespace game
