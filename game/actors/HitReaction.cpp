/*
 * Whitens an actor's meshes and freezes its animators for a counted number of frames, then puts
 * the saved values back. Flash and Hold run on separate deadlines, where zero means inactive, and
 * LateUpdate ends each one when its frame arrives.
 */
#include "game/actors/HitReaction.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace game {

DB_REGISTER_COMPONENT(HitReaction);

void HitReaction::Flash(int frames) {
  if (frames <= 0) return;
  // Flash(2) on frame 100 sets 102: frames 100 and 101 are white, and LateUpdate of 102 restores
  // the colours.
  uint64_t until = eng::Time::FrameCount() + static_cast<uint64_t>(frames);
  if (_flashUntil == 0) {
    // Colours are saved only when no flash is showing, so a second blow
    // never saves white as the actor's own colour.
    for (eng::MeshRenderer* m : GetGameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) {
      _meshes.push_back({eng::Ref<eng::MeshRenderer>(m), m->Color, m->Emission});
      // Alpha is kept, so a see-through mesh does not turn opaque while it flashes.
      m->Color = eng::Color(1, 1, 1, m->Color.a);
      m->Emission = 1;
    }
  }
  _flashUntil = std::max(_flashUntil, until);
}

void HitReaction::Hold(int frames) {
  if (frames <= 0) return;
  uint64_t until = eng::Time::FrameCount() + static_cast<uint64_t>(frames);
  // Speeds are saved only when no hold is running; otherwise a second blow would save the 0 set
  // here and the animation would stay frozen.
  if (_holdUntil == 0) {
    for (eng::Animator* a : GetGameObject()->GetComponentsInChildren<eng::Animator>(true)) {
      _animators.push_back({eng::Ref<eng::Animator>(a), a->Speed});
      a->Speed = 0;
    }
  }
  // A shorter hold never cuts a longer one: with 106 pending, a new deadline of 104 changes
  // nothing.
  _holdUntil = std::max(_holdUntil, until);
}

void HitReaction::EndFlash() {
  // Renderers can be destroyed during the flash, so each reference is checked before it is
  // written.
  for (const SavedMesh& s : _meshes)
    if (eng::MeshRenderer* m = s.Renderer.Get()) {
      m->Color = s.Color;
      m->Emission = s.Emission;
    }
  _meshes.clear();
  _flashUntil = 0;
}

void HitReaction::EndHold() {
  for (const SavedAnimator& s : _animators)
    if (eng::Animator* a = s.Animator.Get()) {
      // Whoever set a speed meanwhile (an attack's own speed) keeps it.
      if (a->Speed == 0) a->Speed = s.Speed;
    }
  _animators.clear();
  _holdUntil = 0;
}

void HitReaction::LateUpdate() {
  uint64_t now = eng::Time::FrameCount();
  if (_flashUntil != 0 && now >= _flashUntil) EndFlash();
  if (_holdUntil != 0 && now >= _holdUntil) EndHold();
}

// Restores at once, since LateUpdate does not run on a disabled component and the actor would
// otherwise stay white and frozen.
void HitReaction::OnDisable() {
  EndFlash();
  EndHold();
}

}  // namespace game
