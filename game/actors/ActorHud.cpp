#include "game/actors/ActorHud.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/HpBarAgent.h"
#include "game/actors/TemplateLink.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/ui/HudService.h"

namespace game {

DB_REGISTER_COMPONENT(ActorHud);

void ActorHud::Reflect(eng::TypeInfo& t) {
  t.Field("HpBarYOffset", &ActorHud::HpBarYOffset)
      .Field("NameBarYOffset", &ActorHud::NameBarYOffset)
      .Field("_nameBarMoveSpeed", &ActorHud::_nameBarMoveSpeed);
}

void ActorHud::Awake() {
  Owner = eng::Ref<ActorRoot>(GetComponent<ActorRoot>());
  if (ActorRoot* o = Owner.Get()) o->HudCtr = eng::Ref<ActorHud>(this);
}

// A template that lists the HUD before the actor record still pairs them.
void ActorHud::Start() {
  if (!Owner) Awake();
}

namespace {

void Destroy(eng::Ref<eng::RectTransform>& rt) {
  if (eng::RectTransform* r = rt.Get()) eng::World::Destroy(r->GetGameObject());
  rt.Reset();
}

void SetShown(eng::RectTransform* rt, bool on) {
  if (rt && rt->GetGameObject()->ActiveSelf() != on) rt->GetGameObject()->SetActive(on);
}

void SetLocal(eng::RectTransform* rt, eng::Vec2 p) { rt->GetTransform()->SetLocalPosition({p.x, p.y, 0}); }

}  // namespace

eng::RectTransform* ActorHud::Create(eng::GameObject* tpl) {
  HudService* hud = HudService::Instance();
  eng::RectTransform* root = hud ? hud->HudRootRTf.Get() : nullptr;
  if (!tpl || !root) return nullptr;
  eng::GameObject* go = eng::World::Instantiate(tpl, root->GetTransform());
  eng::Transform* t = go->GetTransform();
  t->SetLocalRotation(eng::Quat(1, 0, 0, 0));
  t->SetLocalScale(eng::Vec3(1));
  go->SetActive(false);
  return go->GetComponent<eng::RectTransform>();
}

bool ActorHud::ToHud(eng::Vec3 world, eng::Vec2& local) const {
  HudService* hud = HudService::Instance();
  return hud && hud->WorldToHudLocal(world, hud->HudRootRTf.Get(), local, _viewLaidOut);
}

void ActorHud::ShowName(const std::string& name) {
  if (!_nameBarRTf) {
    HudService* hud = HudService::Instance();
    _nameBarRTf = eng::Ref<eng::RectTransform>(Create(hud ? hud->NameBarTemplate.Get() : nullptr));
    if (!_nameBarRTf) return;
    FitToSkin();
    PlaceNameBar(true);
  }
  if (auto* t = _nameBarRTf->GetGameObject()->GetComponentInChildren<eng::Text>(true)) t->SetText(name);
  SetShown(_nameBarRTf.Get(), !_hiddenByFall);
}

void ActorHud::SetNameColor(eng::Color c) {
  if (!_nameBarRTf) return;
  if (auto* t = _nameBarRTf->GetGameObject()->GetComponentInChildren<eng::Text>(true)) t->Tint = c;
}

void ActorHud::ShowHp() {
  if (!ShowsHpBar) return;
  if (!_hpBarRTf) {
    HudService* hud = HudService::Instance();
    ActorRoot* o = Owner.Get();
    bool enemy = o && (o->AType == ActorType::NPC || o->AType == ActorType::Boss || o->AType == ActorType::Unit);
    eng::GameObject* tpl = hud ? (enemy ? hud->NPCHpBarTemplate.Get() : hud->HpBarTemplate.Get()) : nullptr;
    _hpBarRTf = eng::Ref<eng::RectTransform>(Create(tpl));
    if (!_hpBarRTf) return;
    _hpBarAgent = eng::Ref<HpBarAgent>(_hpBarRTf->GetGameObject()->GetComponentInChildren<HpBarAgent>(true));
    FitToSkin();
    PlaceHpBar(ViewRevision());
    _viewLaidOut = false;
  }
  SetShown(_hpBarRTf.Get(), !_hiddenByFall);
  if (HpBarAgent* a = _hpBarAgent.Get()) a->ResetProgress(1);
  _hpShowTime = C_HpShowSeconds;
}

void ActorHud::SyncHpProgress(float pp) {
  if (!ShowsHpBar) return;
  if (!_hpBarRTf) ShowHp();
  if (HpBarAgent* a = _hpBarAgent.Get()) a->ChangeProgress(std::max(pp, 0.f));
  SetShown(_hpBarRTf.Get(), !_hiddenByFall);
  _hpShowTime = C_HpShowSeconds;
}

void ActorHud::ShowPosCursor() {
  if (!_posCursorRTf) {
    HudService* hud = HudService::Instance();
    _posCursorRTf = eng::Ref<eng::RectTransform>(Create(hud ? hud->PosCursorTemplate.Get() : nullptr));
  }
  PlaceCursor(ViewRevision());
  _viewLaidOut = false;
}

void ActorHud::ShowDialog(const std::string& info) {
  if (!_dialogRTf) {
    HudService* hud = HudService::Instance();
    _dialogRTf = eng::Ref<eng::RectTransform>(Create(hud ? hud->DialogTemplate.Get() : nullptr));
    if (!_dialogRTf) return;
    FitToSkin();
    PlaceDialog();
  }
  SetShown(_dialogRTf.Get(), !_hiddenByFall);
  if (auto* t = _dialogRTf->GetGameObject()->GetComponentInChildren<eng::Text>(true)) t->SetText(info);
  // Each call closes the bubble it showed, in real time; a bubble made
  // later by another call is not touched.
  eng::Ref<eng::GameObject> bubble(_dialogRTf->GetGameObject());
  DelayCallUtil::DelayCall(
      C_DialogSeconds,
      [bubble] {
        if (eng::GameObject* g = bubble.Get()) eng::World::Destroy(g);
      },
      true);
}

void ActorHud::CloseDialog() { Destroy(_dialogRTf); }

void ActorHud::CloseAll() {
  Destroy(_nameBarRTf);
  Destroy(_posCursorRTf);
  Destroy(_hpBarRTf);
  Destroy(_dialogRTf);
  _hpBarAgent.Reset();
}

void ActorHud::OnDestroy() { CloseAll(); }

void ActorHud::FitToSkin() {
  ActorRoot* o = Owner.Get();
  TemplateLink* link = o ? o->SkinLink.Get() : nullptr;
  if (!link || link->GetGameObject()->InstanceId() == _fittedSkinId) return;
  const eng::Vec3 root = o->Position();
  // The weapon is not the body: a raised pole would lift the bars.
  const eng::Transform* hook = o->CurWeaponHookTf.Get();
  if (hook == o->GetTransform()) hook = nullptr;
  float top = 0, radius = 0;
  bool any = false;
  for (eng::MeshRenderer* mr : link->GetGameObject()->GetComponentsInChildren<eng::MeshRenderer>()) {
    if (hook && mr->GetTransform()->IsChildOf(hook)) continue;
    const eng::Mat4 m = mr->MeshMatrix();
    for (int i = 0; i < 8; ++i) {
      const eng::Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      const eng::Vec3 w = eng::Vec3(m * eng::Vec4(corner, 1)) - root;
      top = std::max(top, w.y);
      radius = std::max(radius, std::sqrt(w.x * w.x + w.z * w.z));
      any = true;
    }
  }
  // A skin with nothing drawn yet is measured again on the next step.
  if (!any) return;
  _fittedSkinId = link->GetGameObject()->InstanceId();
  // The name keeps its authored height over the bar.
  const float nameOverBar = NameBarYOffset - HpBarYOffset;
  _bodyTop = top;
  _bodyRadius = radius;
  HpBarYOffset = top + C_HeadGap;
  NameBarYOffset = HpBarYOffset + nameOverBar;
}

bool ActorHud::SkinMeasured() const {
  ActorRoot* o = Owner.Get();
  TemplateLink* link = o ? o->SkinLink.Get() : nullptr;
  return !link || link->GetGameObject()->InstanceId() == _fittedSkinId;
}

eng::Vec3 ActorHud::DigitPoint() {
  FitToSkin();
  ActorRoot* o = Owner.Get();
  if (!o) return GetTransform()->Position();
  // The templates lift each number clear of what hangs at this point.
  const bool named = static_cast<bool>(_nameBarRTf);
  return o->Position() + eng::Vec3(0, named ? NameBarYOffset : HpBarYOffset, 0);
}

bool ActorHud::BodyOnScreen(eng::Vec2 area) const {
  ActorRoot* o = Owner.Get();
  if (!o) return false;
  const eng::Vec3 pos = o->Position();
  const eng::Vec2 half = area * 0.5f;
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Most of a crowd is either well inside the picture or wholly past one of
  // its edges; both show from the corners' outline on the screen, with the
  // main camera's own projection, before anything is taken to the HUD.
  // Inside: with every corner in front of the camera and near the picture,
  // the foot point lies inside the corners' outline on the HUD, so a foot
  // clear of the edges answers. Past an edge: the HUD is a canvas facing its
  // camera (its x follows the screen's x, its y the screen's y), so the
  // outline's two extreme points taken to the HUD bound every corner's.
  // Anything else is measured corner by corner.
  if (const eng::Camera* cam = eng::Camera::Main()) {
    eng::Vec2 slo(inf), shi(-inf);
    bool front = true;
    for (int i = 0; i < 8 && front; ++i) {
      const eng::Vec3 corner((i & 1) ? _bodyRadius : -_bodyRadius, (i & 2) ? _bodyTop : 0.f,
                             (i & 4) ? _bodyRadius : -_bodyRadius);
      const eng::Vec3 s = cam->WorldToScreenPoint(pos + corner);
      front = s.z > 1e-3f;
      slo = glm::min(slo, eng::Vec2(s.x, s.y));
      shi = glm::max(shi, eng::Vec2(s.x, s.y));
    }
    constexpr float margin = 2;  // HUD units, far above the rounding of either way
    const float sw = static_cast<float>(cam->PixelWidth()), sh = static_cast<float>(cam->PixelHeight());
    HudService* hud = HudService::Instance();
    eng::RectTransform* root = hud ? hud->HudRootRTf.Get() : nullptr;
    if (front && root) {
      const bool near = slo.x >= -0.5f * sw && shi.x <= 1.5f * sw && slo.y >= -0.5f * sh && shi.y <= 1.5f * sh;
      eng::Vec2 foot;
      if (near && ToHud(pos, foot) && std::abs(foot.x) <= half.x - margin && std::abs(foot.y) <= half.y - margin)
        return true;
      eng::Vec2 a, b;
      if (hud->ScreenToHudLocal(slo, root, a, _viewLaidOut) && hud->ScreenToHudLocal(shi, root, b, _viewLaidOut) &&
          a.x < b.x && a.y < b.y &&
          (a.x > half.x + margin || b.x < -half.x - margin || a.y > half.y + margin || b.y < -half.y - margin))
        return false;
    }
  }
  eng::Vec2 lo(inf), hi(-inf);
  bool any = false;
  for (int i = 0; i < 8; ++i) {
    const eng::Vec3 corner((i & 1) ? _bodyRadius : -_bodyRadius, (i & 2) ? _bodyTop : 0.f,
                           (i & 4) ? _bodyRadius : -_bodyRadius);
    eng::Vec2 q;
    if (!ToHud(pos + corner, q)) continue;
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
    any = true;
  }
  return any && hi.x >= -half.x && lo.x <= half.x && hi.y >= -half.y && lo.y <= half.y;
}

void ActorHud::PlaceNameBar(bool snap) {
  ActorRoot* o = Owner.Get();
  eng::RectTransform* rt = _nameBarRTf.Get();
  eng::Vec2 target;
  if (!o || !rt || !ToHud(o->Position() + eng::Vec3(0, NameBarYOffset, 0), target)) return;
  eng::Vec3 cur = rt->GetTransform()->LocalPosition();
  float k = snap ? 1.f : std::clamp(eng::Time::FixedDeltaTime() * _nameBarMoveSpeed, 0.f, 1.f);
  SetLocal(rt, eng::Vec2(cur.x, cur.y) + (target - eng::Vec2(cur.x, cur.y)) * k);
}

uint64_t ActorHud::ViewRevision() {
  HudService* hud = HudService::Instance();
  const uint64_t revision = hud ? hud->ViewRevision() : 0;
  // It laid the HUD root out with a main camera; placing this actor's own
  // elements moves nothing of that chain.
  _viewLaidOut = revision != 0 && eng::Camera::Main();
  return revision;
}

void ActorHud::PlaceHpBar(uint64_t viewRevision) {
  ActorRoot* o = Owner.Get();
  eng::RectTransform* rt = _hpBarRTf.Get();
  HudService* hud = HudService::Instance();
  if (!o || !rt || !hud) return;
  const eng::Vec3 point = o->Position() + eng::Vec3(0, HpBarYOffset, 0);
  // The boss's bar also follows its own size and the HUD's: always placed.
  const bool boss = o->AType == ActorType::Boss;
  const uint64_t revision = boss ? 0 : viewRevision;
  BarPlace& last = _hpBarPlace;
  if (revision != 0 && last.Revision == revision && eng::math::SameBits(last.Point, point)) {
    if (last.Placed) SetLocal(rt, last.At);
    return;
  }
  eng::Vec2 p;
  last = {revision, point, ToHud(point, p), {}};
  if (!last.Placed) return;
  // The boss's bar is the one a player reads all fight long, and the boss
  // keeps to the top of the arena: it stays on screen and below the fight
  // window's top controls instead of going under them or out of sight.
  if (boss) {
    eng::RectTransform* root = rt->ParentRect();
    if (root) p = KeepInside(p, rt->Size(), rt->Pivot(), root->Size(), hud->TopClearance);
  }
  last.At = p;
  SetLocal(rt, p);
}

eng::Vec2 ActorHud::KeepInside(eng::Vec2 p, eng::Vec2 size, eng::Vec2 pivot, eng::Vec2 area, float topClearance) {
  const eng::Vec2 half = area * 0.5f;
  const float minX = -half.x + size.x * pivot.x, maxX = half.x - size.x * (1 - pivot.x);
  const float minY = -half.y + size.y * pivot.y, maxY = half.y - topClearance - size.y * (1 - pivot.y);
  // An area too small for the bar keeps it centred on that axis.
  p.x = minX <= maxX ? std::clamp(p.x, minX, maxX) : 0.5f * (minX + maxX);
  p.y = minY <= maxY ? std::clamp(p.y, minY, maxY) : 0.5f * (minY + maxY);
  return p;
}

void ActorHud::PlaceDialog() {
  ActorRoot* o = Owner.Get();
  eng::RectTransform* rt = _dialogRTf.Get();
  eng::Vec2 p;
  // At the name's height (0.8 before the skin is measured): the bubble's
  // template stacks it over the name and the bar.
  if (o && rt && ToHud(o->Position() + eng::Vec3(0, NameBarYOffset, 0), p)) SetLocal(rt, p);
}

bool ActorHud::ClampToEdge(eng::Vec2 p, float hx, float hy, eng::Vec2& out) {
  bool outX = std::abs(p.x) > hx, outY = std::abs(p.y) > hy;
  if (!outX && !outY) return false;
  // A zero coordinate counts as negative.
  out.x = outX ? (p.x > 0 ? hx : -hx) : p.x;
  out.y = outY ? (p.y > 0 ? hy : -hy) : p.y;
  return true;
}

void ActorHud::PlaceCursor(uint64_t viewRevision) {
  ActorRoot* o = Owner.Get();
  eng::RectTransform* rt = _posCursorRTf.Get();
  if (!o || !rt) return;
  eng::Vec3 pos = o->Position();
  // With the skin measured, what follows depends only on these.
  const uint64_t revision = SkinMeasured() ? viewRevision : 0;
  CursorPlace& last = _cursorPlace;
  if (revision != 0 && last.Revision == revision && eng::math::SameBits(last.Pos, pos) &&
      eng::math::SameBits(last.BodyTop, _bodyTop) && eng::math::SameBits(last.BodyRadius, _bodyRadius)) {
    if (last.Placed) ShowCursorAt(rt, last.Off, last.At, last.Angle);
    return;
  }
  last = {revision, pos, _bodyTop, _bodyRadius, false, false, {}, 0};
  eng::Vec2 p;
  if (!ToHud({pos.x, 1.2f, pos.z}, p)) return;
  // The HUD's size is read each time the view changed: a resized screen
  // moves the edges the cursor keeps inside.
  eng::RectTransform* parent = rt->ParentRect();
  eng::Vec2 size = parent ? parent->Size()
                          : eng::Vec2(static_cast<float>(eng::Window::ScreenWidth()) * 0.5f,
                                      static_cast<float>(eng::Window::ScreenHeight()) * 0.5f);
  _maxX = size.x;
  _maxY = size.y;
  // Only a duck wholly out of sight gets a cursor; one still partly in view
  // near an edge is seen for itself.
  FitToSkin();
  const float hx = _maxX * 0.5f - C_CursorInset, hy = _maxY * 0.5f - C_CursorInset;
  eng::Vec2 at, mid;
  bool off = !BodyOnScreen({_maxX, _maxY});
  // A body just past the bottom edge may have its marker point still inside:
  // its middle then gives the direction.
  if (off && !ClampToEdge(p, hx, hy, at))
    off = ToHud(pos + eng::Vec3(0, _bodyTop * 0.5f, 0), mid) && ClampToEdge(mid, hx, hy, at);
  // Remembered as they are now that the skin and the HUD's size are known.
  last = {revision, pos, _bodyTop, _bodyRadius, true, off, at, off ? PointerAngle(p) : 0.f};
  ShowCursorAt(rt, off, at, last.Angle);
}

void ActorHud::ShowCursorAt(eng::RectTransform* rt, bool off, eng::Vec2 at, float angle) {
  if (off) {
    SetLocal(rt, at);
    if (!_cursorPointer || _cursorPointer->Parent() != rt->GetTransform())
      _cursorPointer = eng::Ref<eng::Transform>(rt->GetTransform()->Find(C_CursorPointer));
    if (eng::Transform* pointer = _cursorPointer.Get()) pointer->SetLocalEulerAngles({0, 0, angle});
  }
  SetShown(rt, off);
}

float ActorHud::PointerAngle(eng::Vec2 p) {
  if (p.x == 0 && p.y == 0) return 0;
  return glm::degrees(std::atan2(p.y, p.x)) - 90.f;
}

bool ActorHud::Fallen() const {
  ActorRoot* o = Owner.Get();
  return o && o->Position().y < C_FloorY - C_FallenDepth;
}

// Over the edge the name, bar and bubble hide; back on the floor (a revived
// player) the name and a bar still in its time come back.
void ActorHud::FollowFall() {
  const bool fallen = Fallen();
  if (fallen == _hiddenByFall) return;
  _hiddenByFall = fallen;
  ActorRoot* o = Owner.Get();
  const bool npc = o && o->AType == ActorType::NPC;
  SetShown(_nameBarRTf.Get(), !fallen);
  SetShown(_hpBarRTf.Get(), !fallen && (!npc || _hpShowTime > 0));
  if (fallen) SetShown(_dialogRTf.Get(), false);
}

void ActorHud::FixedUpdate() {
  ActorRoot* o = Owner.Get();
  if (!o || !eng::Camera::Main()) return;
  FitToSkin();
  FollowFall();
  const uint64_t view = _posCursorRTf || _hpBarRTf ? ViewRevision() : 0;
  PlaceAll(view);
  _viewLaidOut = false;
}

void ActorHud::PlaceAll(uint64_t view) {
  ActorRoot* o = Owner.Get();
  if (_hiddenByFall) {
    if (_posCursorRTf) PlaceCursor(view);
    return;
  }
  if (_nameBarRTf) PlaceNameBar(false);
  if (_hpBarRTf) {
    bool shown = true;
    if (o->AType == ActorType::NPC) {
      _hpShowTime -= eng::Time::FixedDeltaTime();  // this runs once per physics step
      if (_hpShowTime <= 0) {
        SetShown(_hpBarRTf.Get(), false);
        shown = false;
      }
    }
    if (shown) PlaceHpBar(view);
  }
  if (_dialogRTf) PlaceDialog();
  if (_posCursorRTf) PlaceCursor(view);
}

}  // namespace game
