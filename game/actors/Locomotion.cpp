/*
 * Measures how far the object moved since the previous frame and passes a value based on it to an
 * animator found on the object or its children. Without an animator it only keeps the position up
 * to date.
 */
#include "game/actors/Locomotion.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

DB_REGISTER_COMPONENT(Locomotion);

void Locomotion::Awake() { _animator = eng::Ref<eng::Animator>(GetGameObject()->GetComponentInChildren<eng::Animator>(true)); }

// Taken before the first Update, so that the first distance is not measured from the world origin.
void Locomotion::Start() { _prevPos = GetTransform()->Position(); }

void Locomotion::Update() {
  const eng::Vec3 p = GetTransform()->Position();
  if (auto* a = _animator.Get()) a->SetFloat(C_MoveSpeedParam, glm::distance(p, _prevPos) * eng::Time::DeltaTime());
  _prevPos = p;
}

}  // namespace game
