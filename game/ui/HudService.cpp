/*
 * Shows floating numbers over world points and converts world or screen points into HUD
 * coordinates. The Show...FloatDigit methods choose a kind and a text and pass them to Show, which
 * takes an object from that kind's pool or creates one and adds it to the live list. Update moves
 * each live number along with the camera and returns it to the pool when its time is up. Pools,
 * live lists and creation counts are all indexed by DigitKind. ViewRevision lets callers tell
 * whether earlier conversions still hold.
 */
#include "game/ui/HudService.h"

#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(HudService);

void HudService::Reflect(eng::TypeInfo& t) {
  t.Field("HudCamera", &HudService::HudCamera)
      .Field("HudRootRTf", &HudService::HudRootRTf)
      .Field("NumberRootRTf", &HudService::NumberRootRTf)
      .Field("NPCDamageDigitTemplate", &HudService::NPCDamageDigitTemplate)
      .Field("NPCDamageCritDigitTemplate", &HudService::NPCDamageCritDigitTemplate)
      .Field("PlayerDamageDigitTemplate", &HudService::PlayerDamageDigitTemplate)
      .Field("PlayerDamageCritDigitTemplate", &HudService::PlayerDamageCritDigitTemplate)
      .Field("SuckBloodDigitTemplate", &HudService::SuckBloodDigitTemplate)
      .Field("NameBarTemplate", &HudService::NameBarTemplate)
      .Field("HpBarTemplate", &HudService::HpBarTemplate)
      .Field("NPCHpBarTemplate", &HudService::NPCHpBarTemplate)
      .Field("PosCursorTemplate", &HudService::PosCursorTemplate)
      .Field("DialogTemplate", &HudService::DialogTemplate)
      .Field("TopClearance", &HudService::TopClearance);
}

void HudService::OnDestroy() {
  for (auto& p : _pools) p.clear();
  for (auto& l : _live) l.clear();
}

bool HudService::WorldCovered() {
  // No UI service means nothing covers the world, but one whose object is inactive counts as
  // covering it.
  UIService* ui = UIService::Instance();
  if (!ui) return false;
  return !ui->GetGameObject()->ActiveInHierarchy() || ui->AnyShownWindowCoversWorld();
}

void HudService::Update() {
  const bool covered = WorldCovered();
  // ActiveSelf equal to covered means the root is in the wrong state, for example active while
  // covered. SetActive is therefore called only on a change.
  for (eng::RectTransform* root : {HudRootRTf.Get(), NumberRootRTf.Get()})
    if (root && root->GetGameObject()->ActiveSelf() == covered) root->GetGameObject()->SetActive(!covered);
  // Unscaled time lets the numbers run out even while the time scale is 0. The countdown also goes
  // on while the roots are hidden.
  const float dt = eng::Time::UnscaledDeltaTime();
  for (int k = 0; k < static_cast<int>(DigitKind::Count); ++k) {
    auto& live = _live[k];
    // The index moves on only when an item stays; after an erase the next item has slid into slot
    // i.
    for (size_t i = 0; i < live.size();) {
      FloatDigitItem& item = live[i];
      item.LifeTime -= dt;
      if (item.LifeTime > 0) {
        if (eng::GameObject* g = item.ItemGo.Get()) Place(g, item.WorldPos);
        ++i;
        continue;
      }
      if (eng::GameObject* g = item.ItemGo.Get()) {
        g->SetActive(false);
        // Parked under the HUD's own transform while pooled; Show moves it back under the number
        // root.
        g->GetTransform()->SetParent(GetTransform(), false);
        _pools[k].push_back(item.ItemGo);
      }
      // item refers into this list, so the erase comes after its last use. An item whose object is
      // gone is dropped without being pooled.
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// A damage of 120 gives "-120", or ">-120" as a critical hit; 35 of sucked blood gives "<+35".
std::string HudService::DamageText(int damage, bool crit) { return (crit ? ">-" : "-") + std::to_string(damage); }
std::string HudService::SuckBloodText(int amount) { return "<+" + std::to_string(amount); }

eng::GameObject* HudService::Template(DigitKind k) const {
  switch (k) {
    case DigitKind::NpcDamage: return NPCDamageDigitTemplate.Get();
    case DigitKind::NpcDamageCrit: return NPCDamageCritDigitTemplate.Get();
    case DigitKind::PlayerDamage: return PlayerDamageDigitTemplate.Get();
    case DigitKind::PlayerDamageCrit: return PlayerDamageCritDigitTemplate.Get();
    case DigitKind::SuckBlood: return SuckBloodDigitTemplate.Get();
    default: return nullptr;
  }
}

void HudService::ShowNPCDamageFloatDigit(eng::Vec3 p, int damage, bool crit, float life) {
  Show(crit ? DigitKind::NpcDamageCrit : DigitKind::NpcDamage, p, DamageText(damage, crit), life);
}

void HudService::ShowPlayerDamageFloatDigit(eng::Vec3 p, int damage, bool crit, float life) {
  Show(crit ? DigitKind::PlayerDamageCrit : DigitKind::PlayerDamage, p, DamageText(damage, crit), life);
}

void HudService::ShowSuckBloodFloatDigit(eng::Vec3 p, int amount, float life) {
  Show(DigitKind::SuckBlood, p, SuckBloodText(amount), life);
}

bool HudService::WorldToHudLocal(eng::Vec3 world, eng::RectTransform* root, eng::Vec2& local, bool rootLaidOut) const {
  eng::Camera* main = eng::Camera::Main();
  // On failure local is left unwritten, so callers must check the result before using it.
  if (!main || !root) return false;
  eng::Vec3 s = main->WorldToScreenPoint(world);
  return ScreenToHudLocal({s.x, s.y}, root, local, rootLaidOut);
}

bool HudService::ScreenToHudLocal(eng::Vec2 screen, eng::RectTransform* root, eng::Vec2& local, bool rootLaidOut) const {
  if (!root) return false;
  // rootLaidOut is the caller's promise that the root's chain is already up to date, as it is
  // after RefreshChain. With it set, many points can be converted without repeating the layout.
  if (!rootLaidOut) return eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(root, screen, HudCamera.Get(), local);
  // The same steps without laying the chain out again.
  eng::Vec3 world;
  if (!eng::UiSystem::ScreenToWorldOnPlane(root, screen, HudCamera.Get(), world)) return false;
  local = root->WorldToLocal(world);
  return true;
}

// Gathers what a conversion depends on (both cameras and the HUD root with its parents) and
// compares it with the last call's values. The same number means that a point converted earlier
// still lands in the same place, so a caller can keep its result.
uint64_t HudService::ViewRevision() {
  ViewKey k;
  k.Main = eng::Camera::Main();
  if (k.Main) {
    k.MainView = k.Main->ViewMatrix();
    k.MainProjection = k.Main->ProjectionMatrix();
    k.MainWidth = k.Main->PixelWidth();
    k.MainHeight = k.Main->PixelHeight();
  }
  k.Root = HudRootRTf.Get();
  _chainScratch.clear();
  // Without a main camera nothing is placed, and the root is left as it is.
  if (eng::RectTransform* root = HudRootRTf.Get(); root && k.Main) {
    root->RefreshChain();  // as a conversion does before it reads the root
    for (const eng::Transform* t = root->GetTransform(); t; t = t->Parent()) {
      const eng::Vec3 p = t->LocalPosition(), sc = t->LocalScale();
      const eng::Quat q = t->LocalRotation();
      // Ten floats per transform: three for position, four for rotation, three for scale. A root
      // with two ancestors gives 30, so a chain that grows or shrinks already differs in size.
      _chainScratch.insert(_chainScratch.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, sc.x, sc.y, sc.z});
    }
  }
  k.Hud = HudCamera.Get();
  if (k.Hud) {
    k.HudView = k.Hud->ViewMatrix();
    k.HudProjection = k.Hud->ProjectionMatrix();
    k.HudWidth = k.Hud->PixelWidth();
    k.HudHeight = k.Hud->PixelHeight();
  }
  // The chain is compared as raw bytes, so the smallest change counts, and a NaN matches itself
  // instead of forcing a new number on every call. The empty test keeps memcmp away from vectors
  // without data.
  const bool same = k.Main == _viewKey.Main && eng::math::SameBits(k.MainView, _viewKey.MainView) &&
                    eng::math::SameBits(k.MainProjection, _viewKey.MainProjection) && k.MainWidth == _viewKey.MainWidth &&
                    k.MainHeight == _viewKey.MainHeight && k.Root == _viewKey.Root &&
                    _chainScratch.size() == _rootChain.size() &&
                    (_rootChain.empty() ||
                     std::memcmp(_chainScratch.data(), _rootChain.data(), _rootChain.size() * sizeof(float)) == 0) &&
                    k.Hud == _viewKey.Hud &&
                    eng::math::SameBits(k.HudView, _viewKey.HudView) &&
                    eng::math::SameBits(k.HudProjection, _viewKey.HudProjection) && k.HudWidth == _viewKey.HudWidth &&
                    k.HudHeight == _viewKey.HudHeight;
  // A revision of 0 means none has been given yet, so the first call takes a number even if the
  // key matches its initial values.
  if (!same || _viewRevision == 0) {
    // Numbered across HUDs, so a new one never answers an old one's number.
    static uint64_t S_revisions = 0;
    _viewKey = k;
    // Swapping keeps the storage of both vectors for the next call.
    _rootChain.swap(_chainScratch);
    _viewRevision = ++S_revisions;
  }
  return _viewRevision;
}

// Without a main camera the number keeps its last place.
void HudService::Place(eng::GameObject* go, eng::Vec3 worldPos) const {
  eng::Vec2 local;
  if (WorldToHudLocal(worldPos, NumberRootRTf.Get(), local)) go->GetTransform()->SetLocalPosition({local.x, local.y, 0});
}

void HudService::Show(DigitKind kind, eng::Vec3 worldPos, const std::string& text, float lifeTime) {
  auto& pool = _pools[static_cast<int>(kind)];
  eng::GameObject* go = nullptr;
  // Pooled references whose object has been destroyed are discarded until a live one is found.
  while (!go && !pool.empty()) {
    go = pool.front().Get();
    pool.erase(pool.begin());
  }
  eng::RectTransform* root = NumberRootRTf.Get();
  if (!go) {
    eng::GameObject* tpl = Template(kind);
    // Only a new object needs the template and the root; without either, the number is silently
    // not shown.
    if (!tpl || !root) return;
    go = eng::World::Instantiate(tpl, root->GetTransform());
    // Counts objects made, not numbers shown; reuse from the pool leaves it unchanged.
    ++_created[static_cast<int>(kind)];
  }
  if (auto* t = go->GetComponentInChildren<eng::Text>(true)) t->SetText(text);
  eng::Transform* tf = go->GetTransform();
  if (root) tf->SetParent(root->GetTransform(), false);
  go->SetActive(true);
  // A reused object may still carry the rotation and scale its last animation left.
  tf->SetLocalRotation(eng::Quat(1, 0, 0, 0));
  tf->SetLocalScale(eng::Vec3(1));
  // The origin is where the number stays if Place cannot convert the point.
  tf->SetLocalPosition(eng::Vec3(0));
  Place(go, worldPos);
  // A number reused from the pool plays its template's rise from the start.
  if (auto* anim = go->GetComponentInChildren<eng::Animator>(true)) {
    std::string state = anim->GetCurrentStateInfo(0).Name;
    if (!state.empty()) anim->Play(state, 0, 0);
  }
  // A lifetime of zero or less is still added here, and the next Update retires it.
  _live[static_cast<int>(kind)].push_back({lifeTime, eng::Ref<eng::GameObject>(go), worldPos});
}

}  // namespace game
