#include "game/bot/BotView.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"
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
  // A ray almost level with the ground would meet it extremely far off or not at all.
  if (std::abs(ray.Direction.y) < 1e-4f) return false;
  // From height 10 with a downward slope of -0.5, t is 20. Zero or less means the ground lies
  // behind the ray's start.
  const float t = -ray.Origin.y / ray.Direction.y;
  if (t <= 0) return false;
  out = ray.GetPoint(t);
  out.y = 0;
  return true;
}

// A blow's warning as the boss draws it: an unlit red patch flat on the
// floor. The boss's own ring is violet, the floor's shades green.
bool LooksLikeWarning(const eng::MeshRenderer& mr) {
  if (mr.Lit || (mr.Mesh != "box" && mr.Mesh != "cylinder")) return false;
  const eng::Color& c = mr.Color;
  if (c.r < 0.8f || c.g > 0.35f || c.b > 0.35f) return false;
  const eng::Mat4 m = mr.MeshMatrix();
  // Flat, on the floor, and grown enough to show (a fill starts at nothing).
  const float height = glm::length(eng::Vec3(m[1]));
  const float x = glm::length(eng::Vec3(m[0])), z = glm::length(eng::Vec3(m[2]));
  return height < 0.05f && std::abs(m[3].y) < 0.2f && x > 0.05f && z > 0.05f;
}

}  // namespace

BotPatch BotPatch::Of(const eng::Mat4& meshMatrix, bool round) {
  BotPatch p;
  p.FromPatch = meshMatrix;
  p.ToPatch = glm::inverse(meshMatrix);
  p.Round = round;
  p.Centre = eng::Vec3(meshMatrix[3].x, 0, meshMatrix[3].z);
  return p;
}

BotPatch BotPatch::Grown(float margin) const {
  eng::Mat4 m = FromPatch;
  for (int axis : {0, 2}) {
    const float len = glm::length(eng::Vec3(m[axis]));
    if (len > 0) m[axis] *= (len + 2 * margin) / len;
  }
  return Of(m, Round);
}

bool BotPatch::Contains(eng::Vec3 world) const {
  const eng::Vec3 l(ToPatch * eng::Vec4(world.x, FromPatch[3].y, world.z, 1));
  if (Round) return l.x * l.x + l.z * l.z <= 0.25f;
  return std::abs(l.x) <= 0.5f && std::abs(l.z) <= 0.5f;
}

eng::Vec3 BotPatch::WayOut(eng::Vec3 world) const {
  if (!Contains(world)) return eng::Vec3(0);
  eng::Vec3 l(ToPatch * eng::Vec4(world.x, FromPatch[3].y, world.z, 1));
  if (Round) {
    const float r = std::sqrt(l.x * l.x + l.z * l.z);
    if (r < 1e-5f) l.x = 0.5f, l.z = 0;
    else l.x *= 0.5f / r, l.z *= 0.5f / r;
  } else if ((0.5f - std::abs(l.x)) * glm::length(eng::Vec3(FromPatch[0])) <
             (0.5f - std::abs(l.z)) * glm::length(eng::Vec3(FromPatch[2]))) {
    // The nearer edge on the ground, not in the patch's own stretched units.
    l.x = l.x < 0 ? -0.5f : 0.5f;
  } else {
    l.z = l.z < 0 ? -0.5f : 0.5f;
  }
  const eng::Vec3 edge(FromPatch * eng::Vec4(l, 1));
  return eng::Vec3(edge.x - world.x, 0, edge.z - world.z);
}

bool BotView::OnScreen(const eng::Camera& camera, eng::Vec3 world) {
  const eng::Vec4 clip = camera.ViewProjectionMatrix() * eng::Vec4(world, 1);
  // Comparing with w saves the division and rejects points behind the camera, where w is not
  // positive. Depth is not tested.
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
  bool bossUp = false;
  eng::RectTransform* laidOut = nullptr;
  // Placing cursors moves them but changes no rectangle's size: each
  // rectangle is worked out once for the whole look.
  eng::RectTransform::BeginLayoutCache();
  for (ActorRoot* other : ActorRoot::Awoken()) {
    const eng::GameObject* go = other->GetGameObject();
    if (other == self || !go->ActiveInHierarchy() || go->IsPendingDestroy() || go->GetComponent<ActorRoot>() != other)
      continue;
    bossUp = bossUp || other->AType == ActorType::Boss;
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
    // The cursors share their parent: its chain is brought up to date once
    // a look (nothing here moves it), then each cursor is placed alone.
    if (eng::RectTransform* parent = cursor->ParentRect(); parent != laidOut) {
      if (parent) parent->RefreshChain();
      laidOut = parent;
    }
    cursor->RefreshOwn();
    const eng::UiRect r = cursor->Rect();
    const eng::Transform* ct = cursor->GetTransform();
    const eng::Vec3 lowLeft = ct->TransformPoint({r.X, r.Y, 0});
    const eng::Vec3 upRight = ct->TransformPoint({r.X + r.Width, r.Y + r.Height, 0});
    const eng::Vec3 mid = (lowLeft + upRight) * 0.5f;
    eng::Vec3 ground;
    if (GroundUnder(*camera, {mid.x, mid.y}, ground)) v.Cursors.push_back(ground);
  }
  eng::RectTransform::EndLayoutCache();
  // Only a boss winds up a blow with a patch: without one, the draw list is
  // not looked through at all.
  if (!bossUp) return v;
  for (eng::MeshRenderer* mr : eng::MeshRenderer::All()) {
    if (!LooksLikeWarning(*mr)) continue;
    const eng::Mat4 m = mr->MeshMatrix();
    if (OnScreen(*camera, eng::Vec3(m[3]))) v.Patches.push_back(BotPatch::Of(m, mr->Mesh == "cylinder"));
  }
  return v;
}

}  // namespace game
