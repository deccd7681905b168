#pragma once
// What the boss shows before a blow lands: a red patch on the ground where
// it will hit, filling from its middle as the wind-up runs out, so the
// player can see where and when and step out of it. Also marks the boss
// apart from the player: a violet tint over its skin and a ring at its feet.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class MeshRenderer;
}  // namespace eng

namespace game {

class ActorRoot;

class BossTelegraph {
 public:
  static constexpr float C_GroundLift = 0.03f;  // over the floor, under the fighters' feet
  static constexpr float C_StartAlpha = 0.45f;
  static constexpr float C_EndAlpha = 0.8f;

  // A patch around centre (on the ground) of extent size (x, z); round is a
  // disc of diameter size.x.
  void Show(eng::Vec3 centre, eng::Vec2 size, bool round);
  // progress 0..1 of the wind-up: the inner patch grows and everything reddens.
  void Progress(float t);
  void Hide();
  bool Shown() const { return _outer.Get() != nullptr; }
  eng::Vec3 Centre() const { return _centre; }

  // Tints the boss's skin and hangs the ring at its feet (once).
  static void MarkBoss(ActorRoot* boss);

 private:
  eng::Ref<eng::GameObject> _outer;
  eng::Ref<eng::MeshRenderer> _outerMesh;
  eng::Ref<eng::MeshRenderer> _innerMesh;
  eng::Vec2 _size{0};
  eng::Vec3 _centre{0};
};

}  // namespace game
