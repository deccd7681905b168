/*
 * Builds the lab's whole scene in one call and returns the LabMode that keeps track of it.
 * BuildLabFight puts up sound, HUD, effects and input first, then the arena, then the mode, and
 * last the fighters, which are handed to that mode as they are made. The config tables must be
 * loaded beforehand, because health, attack and speeds come from their rows. The player is put
 * together component by component, while ducks and boss are instantiated from templates; a missing
 * template is logged and those fighters are left out.
 */
#include "app/lab/LabFight.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/lab/LabMode.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VariableJoystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/DieArea.h"
#include "game/actors/SkillCfg.h"
#include "game/behaviour/BossAgent.h"
#include "game/behaviour/MasterAgent.h"
#include "game/bot/FightBot.h"
#include "game/config/ActorCfgCategory.h"
#include "game/config/CfgMgr.h"
#include "game/config/NPCCfgCategory.h"
#include "game/config/PveBossCfgCategory.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/config/WeaponLvCfgCategory.h"
#include "game/ui/AudioService.h"
#include "game/ui/EffectService.h"
#include "game/ui/InputService.h"

namespace app {
namespace {

using namespace eng;

constexpr int C_PlayerActorRow = 101001;  // actor 101 at character level 1
constexpr int C_DuckRow = 1001;           // the first chapter's duck

// pos is the middle of the box, and the collider, when wanted, gets the same size as the visible
// mesh.
GameObject* Box(const std::string& name, Vec3 pos, Vec3 size, const char* color, int layer, bool collider) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(pos);
  auto* mr = go->AddComponent<MeshRenderer>();
  mr->Mesh = "box";
  mr->Size = size;
  Color::FromHex(color, mr->Color);
  if (collider) go->AddComponent<BoxCollider>()->Size = size;
  return go;
}

void BuildArena(const LabArgs& a) {
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->FieldOfView = 36;
  Color::FromHex("#9fd3f5", cam->BackgroundColor);
  auto* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({52, -35, 0});
  sun->AddComponent<Light>()->ShadowDistance = 26;

  const int ground = Layers::NameToLayer("Ground");
  // Centred at -0.25 and 0.5 thick, the floor has its top at y = 0, the height at which the
  // fighters are placed.
  Box("Floor", {0, -0.25f, 0}, {a.ArenaHalf * 2, 0.5f, a.ArenaHalf * 2}, "#b4c4d4", ground, true);
  // A paler border so the edge reads before a duck goes over it.
  for (int s : {-1, 1}) {
    // Each strip is 0.4 wide and centred 0.2 inside the edge, so its outer side is flush with the
    // floor: with ArenaHalf 10 it spans 9.6 to 10. Its underside lies at y = 0, and it has no
    // collider to trip over.
    Box("EdgeX", {static_cast<float>(s) * (a.ArenaHalf - 0.2f), 0.005f, 0}, {0.4f, 0.01f, a.ArenaHalf * 2}, "#8fa5bb",
        0, false);
    Box("EdgeZ", {0, 0.005f, static_cast<float>(s) * (a.ArenaHalf - 0.2f)}, {a.ArenaHalf * 2, 0.01f, 0.4f}, "#8fa5bb",
        0, false);
  }
  // No collider, so a falling body passes through the surface and reaches the area below.
  Box("Water", {0, -2.4f, 0}, {80, 0.1f, 80}, "#3d8fd1", 0, false);
  // The fall-out area: whatever drops off the floor dies in it.
  GameObject* area = GameObject::Create("DieArea");
  area->SetLayer(Layers::NameToLayer("Trigger"));
  // Two units high around y = -4, the trigger spans -5 to -3. That is wholly under the water, so a
  // body has sunk out of sight before it touches it.
  area->GetTransform()->SetPosition({0, -4, 0});
  auto* box = area->AddComponent<BoxCollider>();
  box->IsTrigger = true;
  box->Size = {80, 2, 80};
  area->AddComponent<game::DieArea>();
}

// The actor body every fighter of the lab has, as in the duck template.
void AddBody(GameObject* go) {
  go->SetLayer(Layers::NameToLayer("Player"));
  auto* rb = go->AddComponent<Rigidbody>();
  rb->Mass = 100;
  rb->Drag = 2.5f;
  rb->AngularDrag = 5;
  // With X and Z locked the body can turn only about the vertical, so a push can't tip a fighter
  // over.
  rb->Constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
  auto* cap = go->AddComponent<CapsuleCollider>();
  cap->Radius = 0.3f;
  cap->Height = 0.9f;
  // Half the height, which puts the capsule's bottom at the object's origin; position y = 0
  // therefore means standing on the floor.
  cap->Center = {0, 0.45f, 0};
}

game::ActorRoot* MakePlayer(LabMode* mode, const LabArgs& a) {
  GameObject* go = GameObject::Create("Player");
  go->GetTransform()->SetPosition({0, 0, 0});
  AddBody(go);
  auto* src = go->AddComponent<AudioSource>();
  auto* root = go->AddComponent<game::ActorRoot>();
  go->AddComponent<game::MasterAgent>();
  go->AddComponent<game::ActorSkill>();
  go->AddComponent<game::ActorHud>();
  go->AddComponent<game::ActorAudio>()->Source = Ref<AudioSource>(src);
  auto* cfg = game::CfgMgr::GetInstance();
  // Without the row the root keeps the values it was created with.
  if (const auto* row = cfg->GetEntry<game::ActorCfgEntry>(C_PlayerActorRow)) {
    root->MaxHp = root->CurHp = row->MaxHp;
    root->CurAtk = row->Atk;
    root->MoveSpeed = row->MoveSpeed;
    root->TurnSpeed = row->TurnSpeed;
    root->AttackSpeed = row->AttackSpeed;
  }
  root->PId = C_PlayerActorRow;
  // The row number packs actor and level: 101001 % 1000 gives level 1, and 101001 / 1000 below
  // gives skin 101.
  root->CurLv = C_PlayerActorRow % 1000;
  root->SwitchSkin(C_PlayerActorRow / 1000, false, 1);
  root->SwitchWeapon(a.Weapon, a.Level);
  mode->Player = Ref<game::ActorRoot>(root);
  // Born comes last, once health, skin, weapon and the mode's Player are in place.
  root->Born("玩家");
  return root;
}

float RingRadius(int ring) { return 3.f + 1.1f * static_cast<float>(ring); }
// Ducks stand about 1.05 apart along the circle. Ring 0 has radius 3 and a circumference of 18.85,
// which holds 17; ring 1 has radius 4.1 and holds 24.
int RingCapacity(int ring) { return std::max(12, static_cast<int>(RingRadius(ring) * 6.2831853f / 1.05f)); }

void MakeDucks(LabMode* mode, const LabArgs& a) {
  const auto* row = game::CfgMgr::GetInstance()->GetEntry<game::NPCCfgEntry>(C_DuckRow);
  // ringFirst is the index of the first duck on the current ring. Duck 17 no longer fits ring 0,
  // so ringFirst becomes 17 and ring 1 takes ducks 17 to 40.
  int ring = 0, ringFirst = 0, ringCount = RingCapacity(0);
  for (int i = 0; i < a.Ducks; ++i) {
    // Rings around the middle, a duck about every metre of each, a little
    // jitter so no two stand alike.
    while (i >= ringFirst + ringCount) {
      ringFirst += ringCount;
      ++ring;
      ringCount = RingCapacity(ring);
    }
    // The slot's share of a full turn, plus 0.26 radians per ring so that the first slots of
    // neighbouring rings don't line up.
    const float angle = static_cast<float>(i - ringFirst) / static_cast<float>(ringCount) * 6.2831853f +
                        static_cast<float>(ring) * 0.26f + Random::Range(-0.12f, 0.12f);
    // The cap keeps every duck at least 0.8 inside the edge. With ArenaHalf 10 that is 9.2, so
    // ring 6, nominally at 9.6, and those beyond it are squeezed onto the same circle.
    const float radius =
        std::min(RingRadius(ring) + Random::Range(-0.2f, 0.2f), a.ArenaHalf - 0.8f);
    // Angle 0 points along +Z and grows towards +X.
    const Vec3 pos(std::sin(angle) * radius, 0, std::cos(angle) * radius);
    GameObject* go = Resources::Instantiate("NPCS/NPC");
    if (!go) {
      Log::Error("lab: no duck template NPCS/NPC");
      // Gives up instead of trying the next duck, which would ask for the same template.
      return;
    }
    go->GetTransform()->SetPosition(pos);
    auto* root = go->GetComponent<game::ActorRoot>();
    if (!root) continue;
    if (row) {
      root->MaxHp = root->CurHp = row->MaxHp;
      root->CurAtk = row->Atk;
      root->MoveSpeed = row->MoveSpeed;
      root->TurnSpeed = row->TurnSpeed;
      root->AttackSpeed = row->AttackSpeed;
    }
    // Numbers run up from 10010, so each duck has its own id: the thirteenth, i = 12, gets 10022.
    root->PId = i + C_DuckRow * 10;
    root->SwitchSkin(C_DuckRow / 1000, true, 1);
    root->SwitchWeaponByWIdAndLvId(a.DuckWeapon);
    // From its place on the ring, the way to the origin is -pos, so each duck starts out facing
    // the player in the middle.
    Vec3 face = -pos;
    face.y = 0;
    go->GetTransform()->SetRotation(math::LookRotation(glm::normalize(face)));
    mode->AddDuck(root);
    root->Born("");
  }
}

// The chapter's boss guards the far corner; its patrol ground is the corner
// square and it may chase over the whole floor.
void MakeBoss(LabMode* mode, const LabArgs& a, const game::PveBossCfgEntry& row) {
  GameObject* go = Resources::Instantiate("NPCS/Boss");
  auto* root = go ? go->GetComponent<game::ActorRoot>() : nullptr;
  auto* agent = go ? go->GetComponent<game::BossAgent>() : nullptr;
  if (!root || !agent) {
    Log::Error("lab: no boss template NPCS/Boss");
    return;
  }
  // Stands 1.6 in from both edges. With ArenaHalf 10 the boss starts at 8.4 on X and Z and patrols
  // from 5.9 to 8.4 on each.
  const float corner = a.ArenaHalf - 1.6f;
  go->GetTransform()->SetPosition({corner, 0, corner});
  go->GetTransform()->SetRotation(math::LookRotation(glm::normalize(Vec3(-1, 0, -1))));
  root->Name = row.Name;
  root->MaxHp = root->CurHp = row.MaxHp;
  root->CurAtk = row.Atk;
  agent->AttackCd = row.AttackCd;
  agent->PatroXRange = {corner - 2.5f, corner};
  agent->PatroZRang = {corner - 2.5f, corner};
  agent->ChaseZRang = -a.ArenaHalf;
  mode->Chapter = static_cast<int>(row.Id);
  mode->SetBoss(root);
}

}  // namespace

// The order matters: BuildArena creates the camera that Camera::Main() is asked for, and the mode
// must exist before the fighters, since MakePlayer, MakeDucks and MakeBoss write to it.
LabMode* BuildLabFight(const LabArgs& a) {
  auto* cfg = game::CfgMgr::GetInstance();
  game::AudioService::Instance();
  Resources::Instantiate("Hud/Hud");
  GameObject::Create("Effects")->AddComponent<game::EffectService>();
  game::SkillCfg::Ensure();
  auto* inputGo = GameObject::Create("Input");
  auto* stick = inputGo->AddComponent<VariableJoystick>();
  stick->Type = JoystickType::Floating;  // anywhere on the screen
  // A finger resting near where it went down counts as let go, so stopping
  // the drag strikes as surely as lifting the finger.
  stick->DeadZone = 0.15f;
  inputGo->AddComponent<game::InputService>()->Joystick = Ref<VariableJoystick>(stick);
  BuildArena(a);

  auto* mode = GameObject::Create("LabMode")->AddComponent<LabMode>();
  mode->Cam = Ref<Camera>(Camera::Main());
  game::ActorRoot* player = MakePlayer(mode, a);
  MakeDucks(mode, a);
  if (const auto* bossRow = a.Boss ? cfg->GetEntry<game::PveBossCfgEntry>(a.Boss) : nullptr)
    MakeBoss(mode, a, *bossRow);
  if (a.Bot) {
    auto* bot = GameObject::Create("Bot")->AddComponent<game::FightBot>();
    // The bot gets the player's root directly. Its reach comes from the row weapon * 1000 + level,
    // so weapon 101 at level 1 reads row 101001; if there is no such row, Reach keeps its default.
    bot->Player = Ref<game::ActorRoot>(player);
    // The reach the weapon screen shows.
    if (const auto* lv = cfg->GetEntry<game::WeaponLvCfgEntry>(static_cast<int64_t>(a.Weapon) * 1000 + a.Level))
      bot->Settings.Reach = lv->AttackDis;
    bot->Settings.FloorHalf = {a.ArenaHalf, a.ArenaHalf};
  }
  // Left until Cam and Player are both set.
  mode->SnapCamera();
  return mode;
}

}  // namespace app
