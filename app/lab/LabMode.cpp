#include "app/lab/LabMode.h"

#include <cmath>

#include "app/lab/LabAgents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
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

void LabMode::Strike(game::ActorRoot* target) {
  game::ActorRoot* p = Player.Get();
  game::ActorSkill* skill = p ? p->SkillCtr.Get() : nullptr;
  if (!skill || skill->IsRunning() || _restLeft > 0) return;
  eng::Vec3 aim = p->Position() + p->Forward() * p->CurAttackDis;
  if (target) {
    aim = target->Position();
    eng::Vec3 to = Flat(aim - p->Position());
    if (!eng::math::IsZero(to)) {
      eng::Quat face = eng::math::LookRotation(glm::normalize(to));
      if (p->RootRb) p->RootRb->SetRotation(face);
      p->GetTransform()->SetRotation(face);
    }
  }
  _attacking = true;
  skill->ExeAttack(
      [this] {
        _attacking = false;
        if (auto* pl = Player.Get()) _restLeft = static_cast<float>(pl->AttackInterval) / 10000.f;
      },
      aim);
}

void LabMode::Update() {
  game::ActorRoot* p = Player.Get();
  LabPlayerAgent* agent = PlayerAgent.Get();
  if (!p || !agent) return;
  _restLeft -= eng::Time::DeltaTime();
  if (p->SkillCtr && !p->SkillCtr->IsRunning()) _attacking = false;
  if (!agent->CanAct() || _attacking) return;

  game::ActorRoot* nearest = NearestDuck();
  const bool inReach = nearest && glm::length(Flat(nearest->Position() - p->Position())) < p->CurAttackDis;
  if (AutoStrike) {
    if (!nearest) return agent->Walk(eng::Vec3(0));
    if (inReach) return Strike(nearest);
    agent->Walk(glm::normalize(Flat(nearest->Position() - p->Position())));
    return;
  }
  // The steering of the input service: the joystick (a finger or the mouse
  // dragged anywhere, a gamepad stick, or WASD); J or the gamepad's south
  // button strikes the nearest duck in reach, or straight ahead.
  eng::Vec3 dir(0);
  if (auto* in = game::InputService::Instance()) dir = in->CurInput();
  if (_strikeAsked) {
    _strikeAsked = false;
    return Strike(inReach ? nearest : nullptr);
  }
  agent->Walk(eng::math::IsZero(dir) ? dir : glm::normalize(dir));
}

void LabMode::Start() {
  if (auto* in = game::InputService::Instance())
    in->KeyCodeOpHandler = [this](game::KeyCodeInputParam p) {
      if (p.KC == eng::KeyCode::J && p.TouchFlag == game::InputService::C_Pressed) _strikeAsked = true;
    };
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
