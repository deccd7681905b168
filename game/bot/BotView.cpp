#include "game/bot/BotView.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"

namespace game {
namespace {

std::string AnimOf(const ActorRoot* a) {
  const eng::Animator* ac = a->SkinAC.Get();
  return ac ? ac->GetCurrentStateInfo(0).Name : std::string();
}

bool IsDeathAnim(const std::string& anim) { return anim == "dying" || anim == "death"; }

// The ground (y = 0) under a screen-space point, along the camera's ray.
bool GroundUnder(const eng::Camera& camera, eng::Vec2 screen, eng::Vec3& out) {
  const eng::Ray ray = camera.ScreenPointToRay(screen);
  if (std::abs(ray.Direction.y) < 1e-4f) return false;
  const float t = -ray.Origin.y / ray.Direction.y;
  if (t <= 0) return false;
  out = ray.GetPoint(t);
  out.y = 0;
  return true;
}

}  // namespace

bool BotView::OnScreen(const eng::Camera& camera, eng::Vec3 world) {
  const eng::Vec4 clip = camera.ViewProjectionMatrix() * eng::Vec4(world, 1);
  return clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w;
}

BotView BotView::Look(const ActorRoot* self, const eng::Camera* camera) {
  BotView v;
  if (!self || !self->GetGameObject()->ActiveInHierarchy()) return v;
  v.HasSelf = true;
  v.Self = self->Position();
  v.SelfAnim = AnimOf(self);
  v.SelfDown = IsDeathAnim(v.SelfAnim);
  v.SelfStriking = v.SelfAnim == "attack";
  if (!camera) return v;
  // The fighters the actors keep, not every object of the world.
  for (ActorRoot* other : ActorRoot::Awoken()) {
    const eng::GameObject* go = other->GetGameObject();
    if (other == self || !go->ActiveInHierarchy() || go->IsPendingDestroy() || go->GetComponent<ActorRoot>() != other)
      continue;
    // Seen when the middle of its body is in the picture.
    if (OnScreen(*camera, other->Position() + eng::Vec3(0, 0.4f, 0))) {
      BotSeen s;
      s.Kind = other->AType;
      s.Position = other->Position();
      s.Anim = AnimOf(other);
      s.Down = IsDeathAnim(s.Anim);
      s.Spinning = s.Anim == "rotate_attack";
      v.Others.push_back(std::move(s));
      continue;
    }
    // Out of the picture: only its cursor at the edge shows, if it has one.
    ActorHud* hud = other->HudCtr.Get();
    eng::RectTransform* cursor = hud ? hud->_posCursorRTf.Get() : nullptr;
    if (!cursor || !cursor->GetGameObject()->ActiveInHierarchy()) continue;
    eng::Vec3 corners[4];
    cursor->GetWorldCorners(corners);
    const eng::Vec3 mid = (corners[0] + corners[2]) * 0.5f;
    eng::Vec3 ground;
    if (GroundUnder(*camera, {mid.x, mid.y}, ground)) v.Cursors.push_back(ground);
  }
  return v;
}

}  // namespace game
