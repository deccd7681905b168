/*
 * Builds the boss bar in code and animates it each frame. Create lays out an always active holder
 * with a panel under it that starts hidden; LateUpdate shows the panel once the fight is engaged,
 * sets the red fill to the boss's health and lets the pale trail follow it down. The component
 * must sit on the holder, not on the panel, or hiding the panel would stop the updates that bring
 * it back.
 */
#include "game/modes/chapter/UIBossBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/ui/HudService.h"

namespace game {
namespace {

// The size is relative to the anchors: where they stretch, it is added to the parent's span, so 0
// fills the parent and -8 leaves 4 units free on either side.
eng::RectTransform* BossBarNode(const char* name, eng::GameObject* parent, eng::Vec2 amin, eng::Vec2 amax,
                                eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size) {
  eng::GameObject* go = eng::GameObject::Create(name, parent->GetTransform());
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->SetAnchors(amin, amax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

eng::Image* BossBarImage(eng::RectTransform* rt, eng::Color c, bool filled) {
  auto* img = rt->GetGameObject()->AddComponent<eng::Image>();
  img->Tint = c;
  img->RaycastTarget = false;
  if (filled) {
    img->Type = eng::ImageType::Filled;
    img->Method = eng::FillMethod::Horizontal;
  }
  return img;
}

}  // namespace

UIBossBar* UIBossBar::CreateOnHud(ActorRoot* boss, const std::string& name) {
  HideHeadBar(boss);
  HudService* hud = HudService::Instance();
  return hud ? Create(boss, name, hud->HudRootRTf.Get(), hud->TopClearance) : nullptr;
}

void UIBossBar::HideHeadBar(ActorRoot* boss) {
  if (ActorHud* hud = boss ? boss->HudCtr.Get() : nullptr) {
    // Closing alone would not be enough if the HUD opened its bar again, so the flag is switched
    // off first.
    hud->ShowsHpBar = false;
    hud->CloseAll();
  }
}

UIBossBar* UIBossBar::Create(ActorRoot* boss, const std::string& name, eng::RectTransform* root, float topClearance) {
  if (!boss || !root) return nullptr;
  eng::GameObject* holder = root->GetGameObject();
  // Anchored to the top edge, centred, the width a share of the HUD's.
  const float side = (1 - C_WidthShare) * 0.5f;
  // With a width share of 0.84 the side margin is 0.08, so the anchors run from 0.08 to 0.92. The
  // height is 46 + 6 + 40 = 92, hanging down from the top pivot.
  eng::RectTransform* node = BossBarNode("BossBar", holder, {side, 1}, {1 - side, 1}, {0.5f, 1},
                                         {0, -(topClearance + C_Gap)}, {0, C_NameSize + 6 + C_BarHeight});
  // The component stays on an active node; the picture under it comes and goes.
  auto* bar = node->GetGameObject()->AddComponent<UIBossBar>();
  eng::RectTransform* panel = BossBarNode("Panel", node->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  bar->Boss = eng::Ref<ActorRoot>(boss);
  bar->_panel = eng::Ref<eng::GameObject>(panel->GetGameObject());

  eng::RectTransform* label = BossBarNode("Name", panel->GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                                          {0, C_NameSize + 4});
  auto* text = label->GetGameObject()->AddComponent<eng::Text>();
  text->SetText(name);
  text->FontSize = static_cast<int>(C_NameSize);
  text->Alignment = eng::TextAnchor::MiddleCenter;
  text->Tint = eng::Color(1, 0.86f, 0.35f, 1);
  text->Outline = true;
  text->RaycastTarget = false;
  bar->_name = eng::Ref<eng::Text>(text);

  // A dark frame, the pale trail, the red fill.
  eng::RectTransform* frame = BossBarNode("Frame", panel->GetGameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0},
                                          {0, C_BarHeight});
  BossBarImage(frame, eng::Color(0.08f, 0.05f, 0.1f, 0.9f), false);
  eng::RectTransform* trail = BossBarNode("Trail", frame->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  bar->_trailImage = eng::Ref<eng::Image>(BossBarImage(trail, eng::Color(1, 0.85f, 0.75f, 1), true));
  // Created after the trail under the same frame, so it is drawn over it and only the lost part of
  // the trail stays visible.
  eng::RectTransform* fill = BossBarNode("Fill", frame->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  bar->_fill = eng::Ref<eng::Image>(BossBarImage(fill, eng::Color(0.86f, 0.12f, 0.16f, 1), true));
  // All start at the boss's present health, so a boss that is already hurt does not open with a
  // false trail.
  bar->_shown = bar->_trail = bar->Fill();
  panel->GetGameObject()->SetActive(false);
  return bar;
}

float UIBossBar::Fill() const {
  const ActorRoot* b = Boss.Get();
  // No boss or no maximum health reads as empty, which also avoids a division by zero.
  if (!b || b->MaxHp <= 0) return 0;
  return std::clamp(static_cast<float>(b->CurHp) / static_cast<float>(b->MaxHp), 0.f, 1.f);
}

bool UIBossBar::Showing() const { return _panel && _panel->ActiveSelf(); }

void UIBossBar::LateUpdate() {
  ActorRoot* b = Boss.Get();
  eng::GameObject* panel = _panel.Get();
  if (!panel) return;
  if (!b || b->IsPendingDestroy()) {
    panel->SetActive(false);
    return;
  }
  const float fill = Fill();
  // Engaging is one way: the first damage sets it, and healing back to full does not hide the bar
  // again.
  if (!_engaged && fill < 1) _engaged = true;
  if (panel->ActiveSelf() != _engaged) panel->SetActive(_engaged);
  // Unscaled time keeps the trail moving while the game is paused.
  const float dt = eng::Time::UnscaledDeltaTime();
  // Each new loss restarts the hold, so quick hits gather into one long trail before it shrinks.
  if (fill < _shown) _hold = C_TrailHold;
  _shown = fill;
  if (_trail < fill) _trail = fill;  // healed
  // A drop from 1 to 0.65 holds for 0.4 seconds, then shrinks by 0.35 per second and meets the
  // fill about a second later. The max stops it from passing below the fill.
  if (_hold > 0) _hold -= dt;
  else _trail = std::max(fill, _trail - C_TrailPerSecond * dt);
  if (auto* f = _fill.Get()) f->SetFillAmount(fill);
  if (auto* t = _trailImage.Get()) t->SetFillAmount(_trail);
}

}  // namespace game
