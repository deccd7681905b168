/*
 * Runs a destructible unit next to the ActorRoot on the same object; Awake ties the two together.
 * A hit restarts a cooldown that Update must run down before it heals at intervals, and death
 * plays a fracture whose end calls the die handler and then OnDied.
 */
#include "game/actors/UnitAgent.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "game/actors/ActorRoot.h"

namespace game {

DB_REGISTER_COMPONENT(UnitAgent);

void UnitAgent::Reflect(eng::TypeInfo& t) {
  t.Field("UType", &UnitAgent::UType)
      .Field("HealCDTime", &UnitAgent::HealCDTime)
      .Field("TakeHitRatioByMaster", &UnitAgent::TakeHitRatioByMaster)
      .Field("HealInterval", &UnitAgent::HealInterval)
      .Field("HealMaxHpRatio", &UnitAgent::HealMaxHpRatio);
}

void UnitAgent::Awake() {
  _healIntervalWaitedTime = HealInterval;
  // A new unit owes no cooldown, so its first heal comes after one interval.
  _healCdWaitedTime = 0;
  if (auto* owner = GetComponent<ActorRoot>()) {
    Owner = eng::Ref<ActorRoot>(owner);
    owner->UnitAgent = eng::Ref<UnitAgent>(this);
    owner->AType = ActorType::Unit;
  }
}

void UnitAgent::Update() {
  ActorRoot* owner = Owner.Get();
  if (!owner || owner->IsDying || UType != UnitType::Home) return;
  const float dt = eng::Time::DeltaTime();
  _healCdWaitedTime -= dt;
  // The interval timer stands still during the cooldown and a hit does not refill it, so healing
  // resumes with what was left.
  if (_healCdWaitedTime > 0) return;
  _healIntervalWaitedTime -= dt;
  if (_healIntervalWaitedTime <= 0) {
    // The cast rounds down: 250 max HP at ratio 0.01 heals 2.
    owner->OnHealHp(static_cast<int>(HealMaxHpRatio * static_cast<float>(owner->MaxHp)));
    _healIntervalWaitedTime = HealInterval;
  }
}

void UnitAgent::OnTakeHit(const ActorHit&, int&) { _healCdWaitedTime = HealCDTime; }

void UnitAgent::OnWillDie() {
  eng::Ref<UnitAgent> self(this);
  // The callback goes through a checked Ref because it runs later, while the fracture plays.
  eng::MeshFracture::Instance()->Explode(GetGameObject(), [self](float elapsed, eng::FractureState state) {
    if (UnitAgent* u = self.Get()) u->OnExplosion(elapsed, state);
  });
}

void UnitAgent::OnExplosion(float, eng::FractureState state) {
  if (state != eng::FractureState::Finished) return;
  ActorRoot* owner = Owner.Get();
  if (!owner) return;
  if (auto h = std::move(owner->DieHandler)) {
    // Cleared before the call, so the same handler is not left in place for a second run.
    owner->DieHandler = nullptr;
    h(owner);
  }
  owner->OnDied();
}

}  // namespace game
