/*
 * Plays a burst of coins that scatter from one UI point and then fly to another. UIFlyElementSys
 * finds the controller, converts both points to the coins' parent frame and builds one staggered
 * sequence of tweens. The controller lends coins from its pool and takes each one back through a
 * callback at the end of its flight. The play methods return at once with the planned duration,
 * even when nothing can be shown, so a caller can time what follows the same way.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UIFlyElementController.h"
#include "game/ui/UIFlyElementSys.h"

namespace game {

DB_REGISTER_COMPONENT(UIFlyElementController);

void UIFlyElementController::Reflect(eng::TypeInfo& t) {
  t.Field("_coinTemplateGo", &UIFlyElementController::_coinTemplateGo)
      .Field("_endPosTrans", &UIFlyElementController::_endPosTrans)
      .Field("_canvas", &UIFlyElementController::_canvas);
}

void UIFlyElementController::Init() {
  _cam = _canvas ? _canvas->EventCamera() : nullptr;
  if (_coinTemplateGo) _coinTemplateGo->SetActive(false);
  // Forgets pooled coins without destroying them.
  _coinGos.clear();
  // Controller also finds inactive controllers, so the object is switched on here.
  GetGameObject()->SetActive(true);
}

eng::Transform* UIFlyElementController::GetCoinGoParent() const {
  return _coinTemplateGo ? _coinTemplateGo->GetTransform()->Parent() : nullptr;
}

eng::Vec3 UIFlyElementController::EndPos() const {
  // Without a target the coins head for the world origin.
  if (!_endPosTrans) return eng::Vec3(0);
  _endPosTrans->RefreshChain();
  return _endPosTrans->GetTransform()->Position();
}

// Takes the oldest pooled coin and discards entries whose object is gone; a new one is made only
// when the pool runs dry. The caller must activate the coin and place it.
eng::GameObject* UIFlyElementController::GetCoinGo() {
  while (!_coinGos.empty()) {
    eng::GameObject* go = _coinGos.front().Get();
    _coinGos.erase(_coinGos.begin());
    if (go) return go;
  }
  if (!_coinTemplateGo) return nullptr;
  ++_created;
  return eng::World::Instantiate(_coinTemplateGo.Get(), GetCoinGoParent());
}

void UIFlyElementController::RecyleCoinGo(eng::GameObject* go) {
  if (!go) return;
  // Tweens are killed before the pose is reset, since the endless spin would go on turning a
  // pooled coin. The scale also needs resetting, because a flight ends at 0.5.
  eng::Tweens::KillTarget(go);
  go->SetActive(false);
  eng::Transform* t = go->GetTransform();
  t->SetParent(GetCoinGoParent(), false);
  t->SetLocalPosition(eng::Vec3(0));
  t->SetLocalRotation(eng::Quat(1, 0, 0, 0));
  t->SetLocalScale(eng::Vec3(1));
  _coinGos.emplace_back(go);
}

UIFlyElementController* UIFlyElementSys::Controller() {
  // The controller is kept until it is destroyed; the next call then searches again and runs Init
  // on what it finds.
  if (UIFlyElementController* c = _uiFlyElementController.Get(); c && !c->IsPendingDestroy()) return c;
  UIFlyElementController* c = eng::World::FindObjectOfType<UIFlyElementController>(true);
  _uiFlyElementController = eng::Ref<UIFlyElementController>(c);
  if (c) c->Init();
  return c;
}

// One coin takes 0.1 s to scatter, 0.01 s to pause and 0.6 s to fly, 0.71 s in all. Each further
// coin starts 0.01 s later, so a clamped count of 11 gives 0.81 s.
float UIFlyElementSys::EffectDuration(int coins) {
  int n = std::clamp(coins, C_MinCoins, C_MaxCoins);
  return static_cast<float>(n - 1) * 0.01f + 0.71f;
}

float UIFlyElementSys::PlayFlyCoinEffect(eng::Vec3 beginPos) {
  UIFlyElementController* c = Controller();
  if (!c) return EffectDuration(C_MinCoins);
  return PlayFlyCoinEffect(beginPos, c->EndPos(), C_MinCoins);
}

float UIFlyElementSys::PlayFlyCoinEffect(eng::Vec3 beginPos, eng::Vec3 endPos, int cnt) {
  int n = std::clamp(cnt, C_MinCoins, C_MaxCoins);
  float duration = EffectDuration(n);
  UIFlyElementController* c = Controller();
  eng::Transform* parent = c ? c->GetCoinGoParent() : nullptr;
  if (!c || !parent) return duration;
  // World points of the UI to the coins' own frame, through the screen.
  auto toLocal = [&](eng::Vec3 world) {
    eng::Vec2 screen = eng::RectTransformUtility::WorldToScreenPoint(c->Camera(), world);
    auto* rt = parent->GetGameObject()->GetComponent<eng::RectTransform>();
    // The world x and y serve as the local point when the parent has no RectTransform.
    eng::Vec2 local(world.x, world.y);
    if (rt) eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, c->Camera(), local);
    return local;
  };
  eng::Vec2 B = toLocal(beginPos), E = toLocal(endPos);
  auto all = eng::Tweens::NewSequence();
  eng::Ref<UIFlyElementController> ctl(c);
  for (int i = 0; i < n; ++i) {
    eng::GameObject* coin = c->GetCoinGo();
    // If no coin can be had, those already prepared still fly and the returned duration stays the
    // same.
    if (!coin) break;
    eng::Transform* t = coin->GetTransform();
    t->SetParent(parent, false);
    coin->SetActive(true);
    t->SetLocalPosition({B.x, B.y, -100});
    float r = eng::Random::Range(-0.2f, 0.2f);
    eng::Vec3 b3(B.x, B.y, -100), e3(E.x, E.y, -100);
    // Bends the path by moving its midpoint sideways by at most 0.2 * 5.4 = 1.08 units of the
    // parent's frame.
    eng::Vec3 mid = (b3 + e3) * 0.5f + eng::Vec3(1, 0, 0) * (r * 5.4f);
    eng::Vec2 u;
    // Redraws until the point falls inside the unit circle, which spreads the scatter evenly
    // instead of favouring the corners of the square.
    do {
      u = {eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f)};
    } while (glm::dot(u, u) > 1);
    // Stretches the circle into an ellipse centred 50 above the start: x varies by up to 500
    // either way, y from 150 below the start to 250 above.
    eng::Vec3 burst(B.x + u.x * 500, B.y + 50 + u.y * 200, -100);
    eng::Ref<eng::GameObject> ref(coin);
    auto seq = eng::Tweens::NewSequence();
    seq->Append(eng::Tweens::LocalMove(t, burst, 0.1f)->SetTarget(coin));
    seq->AppendInterval(0.01f);
    // The curve is given in world points: its waypoints are in the coins' frame.
    auto path = eng::Tweens::Path(t, {parent->TransformPoint(mid), parent->TransformPoint(e3)}, 0.6f, true);
    path->SetEase(eng::Ease::InSine)->SetTarget(coin);
    seq->Append(path);
    // Joined to the path, so the coin shrinks to half size during the flight and not after it.
    seq->Join(eng::Tweens::Scale(t, 0.5f, 0.6f)->SetEase(eng::Ease::InBack)->SetTarget(coin));
    // The coin or the controller may be destroyed during the flight, so both are held as Refs and
    // checked before recycling.
    seq->AppendCallback([ref, ctl] {
      if (UIFlyElementController* cc = ctl.Get())
        if (eng::GameObject* g = ref.Get()) cc->RecyleCoinGo(g);
    });
    // The spin repeats for ever beside the flight; recycling stops it.
    eng::Tweens::LocalRotateEuler(t, {0, 360, 0}, 0.25f)
        ->SetEase(eng::Ease::Linear)
        ->SetLoops(-1, eng::LoopType::Restart)
        ->SetRelative(true)
        ->SetUpdate(true)
        ->SetTarget(coin);
    // Coin i starts i * 0.01 s into the whole sequence, the same stagger EffectDuration counts.
    all->Insert(static_cast<float>(i) * 0.01f, seq);
  }
  all->SetUpdate(true);
  return duration;
}

}  // namespace game
