#include "game/home/HomeFlowCalls.h"

#include <memory>

#include "engine/core/Object.h"
#include "game/actors/ActorRoot.h"
#include "game/behaviour/MasterAgent.h"

namespace game {

namespace {
struct Installed {
  std::weak_ptr<void> Life;
  bool HasOwner = false;
  HomeFlowHandlers H;
};
Installed& S() {
  static Installed s;
  return s;
}
const HomeFlowHandlers* Live() {
  Installed& s = S();
  if (s.HasOwner && s.Life.expired()) return nullptr;
  return &s.H;
}
}  // namespace

void HomeFlowCalls::Install(const eng::Object* owner, HomeFlowHandlers handlers) {
  Installed& s = S();
  s.Life = owner ? owner->LifeToken() : std::weak_ptr<void>{};
  s.HasOwner = owner != nullptr;
  s.H = std::move(handlers);
}

void HomeFlowCalls::OnHomeToPve() {
  if (auto* h = Live(); h && h->OnHomeToPve) h->OnHomeToPve();
}

void HomeFlowCalls::ToPve(int tryWeaponId) {
  if (auto* h = Live(); h && h->ToPve) h->ToPve(tryWeaponId);
}

void HomeFlowCalls::DoGoToPve(int pveId) {
  if (auto* h = Live(); h && h->DoGoToPve) h->DoGoToPve(pveId);
}

ActorRoot* HomeFlowCalls::HomeMaster() {
  auto* h = Live();
  return h && h->HomeMaster ? h->HomeMaster() : nullptr;
}

void HomeFlowCalls::ShowWeaponOnMaster(int wId) {
  ActorRoot* m = HomeMaster();
  if (!m) return;
  m->SwitchWeapon(wId, 1);
  if (auto* agent = dynamic_cast<MasterAgent*>(m->MasterAgent.Get())) agent->SwitchState(MasterStateType::Home);
}

}  // namespace game
