/*
 * Runs a lab fight by two routes: handlers set in Awake, AddDuck and SetBoss record hits and
 * deaths as they happen, while Update polls the actors, feeds the player its stick and counts down
 * to the end. Score and Ducks are what both share, and ResultLine reads them out afterwards.
 * Actors are held through Refs that can go empty, hence the null tests throughout.
 */
#include "app/lab/LabMode.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorRoot.h"
#include "game/ui/InputService.h"

namespace app {

namespace {
eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void LabMode::Awake() {
  Publish(game::ModeKind::Chapter);
  _hits = game::ActorRoot::HitLandedEvent().Subscribe(this, [this](const game::ActorHitLanded& h) {
    // The player as target is tested first, so a hit on itself counts as taken, not dealt. Blows
    // between other actors fit neither branch and are left out of the score.
    if (h.Target && h.Target == Player.Get()) Score.DamageTaken += h.Damage;
    else if (h.AttakerType == game::ActorType::Master) Score.DamageDealt += h.Damage;
  });
}

void LabMode::AddDuck(game::ActorRoot* duck) {
  Ducks.push_back(eng::Ref<game::ActorRoot>(duck));
  // The kill counts when dying begins, whatever the cause; the duck stays in Ducks until
  // DieHandler runs.
  duck->WillDieHandler = [this](game::ActorRoot*) { ++Score.Kills; };
  duck->DieHandler = [this](game::ActorRoot* d) {
    std::erase_if(Ducks, [d](const eng::Ref<game::ActorRoot>& r) { return !r || r.Get() == d; });
    // The list is updated first because clearing the handler can destroy this lambda and its
    // captured this; after that only the parameter d is used.
    d->DieHandler = nullptr;
    d->OnDied();
  };
}

void LabMode::SetBoss(game::ActorRoot* boss) {
  BossActor = eng::Ref<game::ActorRoot>(boss);
  _hadBoss = true;
  // Told every frame once the death has played: once is enough here.
  boss->DieHandler = [](game::ActorRoot* b) {
    b->DieHandler = nullptr;
    b->OnDied();
  };
}

int LabMode::DucksLeft() const {
  int n = 0;
  for (auto& d : Ducks)
    if (d && !d->IsDying) ++n;
  return n;
}

// A missing actor counts as beaten, so a fight with no ducks and no boss is decided at once.
bool LabMode::Decided() const {
  const game::ActorRoot* p = Player.Get();
  if (!p || p->IsDying) return true;
  const game::ActorRoot* b = BossActor.Get();
  return DucksLeft() == 0 && (!b || b->IsDying);
}

void LabMode::Start() {
  if (auto* in = game::InputService::Instance())
    in->KeyCodeOpHandler = [this](game::KeyCodeInputParam p) {
      if (p.KC == eng::KeyCode::J) _letGo = p.TouchFlag != game::InputService::C_Released;
    };
}

void LabMode::Update() {
  // The stick of this frame, normalised, or zero when it is let go (holding
  // J lets go too).
  if (game::ActorRoot* p = Player.Get())
    if (game::ActorAgent* agent = p->MasterAgent.Get()) {
      eng::Vec3 dir(0);
      if (auto* in = game::InputService::Instance(); in && !_letGo) dir = in->CurInput();
      dir.y = 0;
      // Zero is passed on as it is, since normalising it would divide by zero.
      agent->RecvJoystickInput(eng::math::IsZero(dir) ? eng::Vec3(0) : glm::normalize(dir));
    }
  if (const game::ActorRoot* b = BossActor.Get()) _bossHp = b->CurHp;
  // Negative means undecided. Once set, the countdown runs on without asking Decided again: 2 s is
  // about 80 frames of 0.025 s.
  if (_endLeft < 0 && Decided()) _endLeft = C_EndDelay;
  if (_endLeft >= 0) {
    _endLeft -= eng::Time::DeltaTime();
    if (_endLeft <= 0) eng::Application::Quit();
  }
}

void LabMode::SnapCamera() {
  eng::Camera* cam = Cam.Get();
  game::ActorRoot* p = Player.Get();
  if (!cam || !p) return;
  eng::Transform* t = cam->GetTransform();
  t->SetPosition(Flat(p->Position()) + C_CameraOffset);
  // LateUpdate only moves the camera, so the angle set here is the one it keeps.
  t->LookAt(Flat(p->Position()) + eng::Vec3(0, 0.6f, 0.8f));
}

void LabMode::LateUpdate() {
  eng::Camera* cam = Cam.Get();
  game::ActorRoot* p = Player.Get();
  if (!cam || !p) return;
  // Follow on the ground plane with a short lag; the view angle stays.
  eng::Transform* t = cam->GetTransform();
  const eng::Vec3 want = Flat(p->Position()) + C_CameraOffset;
  // The exponential makes the lag independent of frame rate: 0.025 s closes about 14% of the gap,
  // and two frames of half that length close the same. A zero delta leaves the camera still.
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
  // Where the player ended up on the ground (x, z), to a centimetre.
  if (Player) {
    const auto p = Player->GetGameObject()->GetTransform()->Position();
    lab["player_at"] = {std::round(p.x * 100.0) / 100.0, std::round(p.z * 100.0) / 100.0};
  }
  // Tests _hadBoss rather than the Ref, so the key stays after the boss object is gone, with the
  // health Update last saw.
  if (_hadBoss) lab["boss_hp"] = BossActor ? BossActor->CurHp : _bossHp;
  eng::OrderedJson root = eng::OrderedJson::object();
  root["lab"] = lab;
  return root.dump();
}

}  // namespace app
