#include "app/lab/LabMode.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/behaviour/MasterAgent.h"
#include "game/ui/InputService.h"

namespace app {

namespace {
eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void LabMode::Awake() {
  Publish(game::ModeKind::Chapter);
  _hits = game::ActorRoot::HitLandedEvent().Subscribe(this, [this](const game::ActorHitLanded& h) {
    if (h.Target && h.Target == Player.Get()) Score.DamageTaken += h.Damage;
    else if (h.AttakerType == game::ActorType::Master) Score.DamageDealt += h.Damage;
  });
}

void LabMode::AddDuck(game::ActorRoot* duck) {
  Ducks.push_back(eng::Ref<game::ActorRoot>(duck));
  duck->WillDieHandler = [this](game::ActorRoot*) { ++Score.Kills; };
  duck->DieHandler = [this](game::ActorRoot* d) {
    std::erase_if(Ducks, [d](const eng::Ref<game::ActorRoot>& r) { return !r || r.Get() == d; });
    d->OnDied();
  };
}

int LabMode::DucksLeft() const {
  int n = 0;
  for (auto& d : Ducks)
    if (d && !d->IsDying) ++n;
  return n;
}

void LabMode::OnBulletHitOther(int ownerPId) {
  if (auto* p = Player.Get(); p && p->PId == ownerPId) return p->OnHitOther();
  for (auto& d : Ducks)
    if (auto* a = d.Get(); a && a->PId == ownerPId) return a->OnHitOther();
}

game::ActorRoot* LabMode::NearestDuck() const {
  game::ActorRoot* p = Player.Get();
  game::ActorRoot* best = nullptr;
  float bestD = 0;
  for (auto& d : Ducks) {
    game::ActorRoot* a = d.Get();
    if (!a || a->IsDying || !p) continue;
    float dist = glm::length(Flat(a->Position() - p->Position()));
    if (!best || dist < bestD) {
      best = a;
      bestD = dist;
    }
  }
  return best;
}

void LabMode::Start() {
  if (auto* in = game::InputService::Instance())
    in->KeyCodeOpHandler = [this](game::KeyCodeInputParam p) {
      if (p.KC == eng::KeyCode::J) _letGo = p.TouchFlag != game::InputService::C_Released;
    };
}

void LabMode::Update() {
  game::ActorRoot* p = Player.Get();
  game::MasterAgent* agent = PlayerAgent.Get();
  if (!p || !agent || p->IsDying) return;
  eng::Vec3 stick(0);
  if (AutoStrike) {
    // Walk to the nearest duck; in reach the stick is let go, and the player
    // strikes whatever is nearest whenever its attack is ready.
    game::ActorRoot* nearest = NearestDuck();
    if (nearest) {
      eng::Vec3 to = Flat(nearest->Position() - p->Position());
      if (glm::length(to) >= p->CurAttackDis * 0.9f && !eng::math::IsZero(to)) stick = glm::normalize(to);
    }
  } else if (auto* in = game::InputService::Instance()) {
    // The joystick: a finger or the mouse dragged anywhere, a gamepad stick
    // or WASD. Letting go strikes; holding J lets go too.
    stick = _letGo ? eng::Vec3(0) : in->CurInput();
  }
  agent->RecvJoystickInput(stick);
}

void LabMode::SnapCamera() {
  eng::Camera* cam = Cam.Get();
  game::ActorRoot* p = Player.Get();
  if (!cam || !p) return;
  eng::Transform* t = cam->GetTransform();
  t->SetPosition(Flat(p->Position()) + C_CameraOffset);
  t->LookAt(Flat(p->Position()) + eng::Vec3(0, 0.6f, 0.8f));
}

void LabMode::LateUpdate() {
  eng::Camera* cam = Cam.Get();
  game::ActorRoot* p = Player.Get();
  if (!cam || !p) return;
  // Follow on the ground plane with a short lag; the view angle stays.
  eng::Transform* t = cam->GetTransform();
  const eng::Vec3 want = Flat(p->Position()) + C_CameraOffset;
  const float k = 1 - std::exp(-6.f * eng::Time::DeltaTime());
  t->SetPosition(t->Position() + (want - t->Position()) * k);
}

std::string LabMode::ResultLine(double seconds) const {
  eng::OrderedJson lab = eng::OrderedJson::object();
  lab["seconds"] = std::round(seconds * 1000.0) / 1000.0;
  lab["kills"] = Score.Kills;
  lab["damage_dealt"] = Score.DamageDealt;
  lab["damage_taken"] = Score.DamageTaken;
  lab["player_hp"] = Player ? Player->CurHp : 0;
  lab["ducks_left"] = DucksLeft();
  eng::OrderedJson root = eng::OrderedJson::object();
  root["lab"] = lab;
  return root.dump();
}

}  // namespace app
