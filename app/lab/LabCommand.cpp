// `duckbrawl lab [--weapon ID] [--level N] [--ducks COUNT] [--duck-weapon CODE]
//  [--boss CHAPTER] [--bot] [--headless] [--frames N | --seconds S]
//  [--fixed-dt DT] [--seed N] [--screenshot FILE]`: the combat lab. The
// player (weapon ID at level N, default 101 at 1) and COUNT ducks (default
// 10, duck weapon code default 101001) on an arena with a drop into the
// water all around, the camera following the player, the HUD, effects and
// sounds; --boss adds the chapter's boss (its PveBossCfg row) in a corner.
// The joystick (drag anywhere, a gamepad stick or WASD) walks; letting go
// strikes the nearest duck in reach. --bot plays with a finger on that
// joystick (--auto-strike is the old name of it). The run ends 2 s after the
// fight is decided, or when the time is up. Then exactly one line goes to
// standard output (boss_hp only with --boss):
//   {"lab":{"seconds":S,"kills":K,"damage_dealt":D,"damage_taken":T,"player_hp":H,"ducks_left":L,"boss_hp":B}}
// With --fixed-dt the same seed prints the same line.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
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

constexpr float C_ArenaHalf = 7.f;        // the floor is 14 x 14
constexpr int C_PlayerActorRow = 101001;  // actor 101 at character level 1
constexpr int C_DuckRow = 1001;           // the first chapter's duck

struct LabArgs {
  int Weapon = 101;
  int Level = 1;
  int Ducks = 10;
  int DuckWeapon = 101001;
  int Boss = 0;  // chapter, 0 = none
  bool Bot = false;
};

bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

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

void BuildArena() {
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->FieldOfView = 36;
  Color::FromHex("#9fd3f5", cam->BackgroundColor);
  auto* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({52, -35, 0});
  sun->AddComponent<Light>()->ShadowDistance = 26;

  const int ground = Layers::NameToLayer("Ground");
  Box("Floor", {0, -0.25f, 0}, {C_ArenaHalf * 2, 0.5f, C_ArenaHalf * 2}, "#b4c4d4", ground, true);
  // A paler border so the edge reads before a duck goes over it.
  for (int s : {-1, 1}) {
    Box("EdgeX", {static_cast<float>(s) * (C_ArenaHalf - 0.2f), 0.005f, 0}, {0.4f, 0.01f, C_ArenaHalf * 2}, "#8fa5bb",
        0, false);
    Box("EdgeZ", {0, 0.005f, static_cast<float>(s) * (C_ArenaHalf - 0.2f)}, {C_ArenaHalf * 2, 0.01f, 0.4f}, "#8fa5bb",
        0, false);
  }
  Box("Water", {0, -2.4f, 0}, {80, 0.1f, 80}, "#3d8fd1", 0, false);
  // The fall-out area: whatever drops off the floor dies in it.
  GameObject* area = GameObject::Create("DieArea");
  area->SetLayer(Layers::NameToLayer("Trigger"));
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
  rb->Constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
  auto* cap = go->AddComponent<CapsuleCollider>();
  cap->Radius = 0.3f;
  cap->Height = 0.9f;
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
  if (const auto* row = cfg->GetEntry<game::ActorCfgEntry>(C_PlayerActorRow)) {
    root->MaxHp = root->CurHp = row->MaxHp;
    root->CurAtk = row->Atk;
    root->MoveSpeed = row->MoveSpeed;
    root->TurnSpeed = row->TurnSpeed;
    root->AttackSpeed = row->AttackSpeed;
  }
  root->PId = C_PlayerActorRow;
  root->CurLv = C_PlayerActorRow % 1000;
  root->SwitchSkin(C_PlayerActorRow / 1000, false, 1);
  root->SwitchWeapon(a.Weapon, a.Level);
  mode->Player = Ref<game::ActorRoot>(root);
  root->Born("玩家");
  return root;
}

void MakeDucks(LabMode* mode, const LabArgs& a) {
  const auto* row = game::CfgMgr::GetInstance()->GetEntry<game::NPCCfgEntry>(C_DuckRow);
  for (int i = 0; i < a.Ducks; ++i) {
    // Rings around the middle, a little jitter so no two stand alike.
    const int ring = i / 12;
    const float angle = static_cast<float>(i % 12) / 12.f * 6.2831853f + static_cast<float>(ring) * 0.26f +
                        Random::Range(-0.12f, 0.12f);
    const float radius = std::min(3.0f + 1.3f * static_cast<float>(ring) + Random::Range(-0.2f, 0.2f), C_ArenaHalf - 0.8f);
    const Vec3 pos(std::sin(angle) * radius, 0, std::cos(angle) * radius);
    GameObject* go = Resources::Instantiate("NPCS/NPC");
    if (!go) {
      Log::Error("lab: no duck template NPCS/NPC");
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
    root->PId = i + C_DuckRow * 10;
    root->SwitchSkin(C_DuckRow / 1000, true, 1);
    root->SwitchWeaponByWIdAndLvId(a.DuckWeapon);
    Vec3 face = -pos;
    face.y = 0;
    go->GetTransform()->SetRotation(math::LookRotation(glm::normalize(face)));
    mode->AddDuck(root);
    root->Born("");
  }
}

// The chapter's boss guards the far corner; its patrol ground is the corner
// square and it may chase over the whole floor.
void MakeBoss(LabMode* mode, const game::PveBossCfgEntry& row) {
  GameObject* go = Resources::Instantiate("NPCS/Boss");
  auto* root = go ? go->GetComponent<game::ActorRoot>() : nullptr;
  auto* agent = go ? go->GetComponent<game::BossAgent>() : nullptr;
  if (!root || !agent) {
    Log::Error("lab: no boss template NPCS/Boss");
    return;
  }
  const float corner = C_ArenaHalf - 1.6f;
  go->GetTransform()->SetPosition({corner, 0, corner});
  go->GetTransform()->SetRotation(math::LookRotation(glm::normalize(Vec3(-1, 0, -1))));
  root->Name = row.Name;
  root->MaxHp = root->CurHp = row.MaxHp;
  root->CurAtk = row.Atk;
  agent->AttackCd = row.AttackCd;
  agent->PatroXRange = {corner - 2.5f, corner};
  agent->PatroZRang = {corner - 2.5f, corner};
  agent->ChaseZRang = -C_ArenaHalf;
  mode->Chapter = static_cast<int>(row.Id);
  mode->SetBoss(root);
}

int RunLab(const AppOptions& o, const LabArgs& a) {
  if (!StartEngine(o)) return 1;
  Application::SetTargetFrameRate(40);
  auto* cfg = game::CfgMgr::GetInstance();
  cfg->LoadAllCfgSync(nullptr);
  if (!cfg->GetEntry<game::WeaponCfgEntry>(a.Weapon) ||
      !cfg->GetEntry<game::WeaponLvCfgEntry>(static_cast<int64_t>(a.Weapon) * 1000 + a.Level) ||
      !cfg->GetEntry<game::WeaponLvCfgEntry>(a.DuckWeapon)) {
    std::fprintf(stderr, "duckbrawl lab: no weapon %d at level %d, or no duck weapon %d\n", a.Weapon, a.Level,
                 a.DuckWeapon);
    StopEngine(o);
    return 2;
  }
  const auto* bossRow = a.Boss ? cfg->GetEntry<game::PveBossCfgEntry>(a.Boss) : nullptr;
  if (a.Boss && !bossRow) {
    std::fprintf(stderr, "duckbrawl lab: no boss for chapter %d\n", a.Boss);
    StopEngine(o);
    return 2;
  }
  game::AudioService::Instance();
  Resources::Instantiate("Hud/Hud");
  GameObject::Create("Effects")->AddComponent<game::EffectService>();
  game::SkillCfg::Ensure();
  auto* inputGo = GameObject::Create("Input");
  auto* stick = inputGo->AddComponent<VariableJoystick>();
  stick->Type = JoystickType::Floating;  // anywhere on the screen
  inputGo->AddComponent<game::InputService>()->Joystick = Ref<VariableJoystick>(stick);
  BuildArena();

  auto* mode = GameObject::Create("LabMode")->AddComponent<LabMode>();
  mode->Cam = Ref<Camera>(Camera::Main());
  game::ActorRoot* player = MakePlayer(mode, a);
  MakeDucks(mode, a);
  if (bossRow) MakeBoss(mode, *bossRow);
  if (a.Bot) {
    auto* bot = GameObject::Create("Bot")->AddComponent<game::FightBot>();
    bot->Player = Ref<game::ActorRoot>(player);
    // The reach the weapon screen shows.
    if (const auto* lv = cfg->GetEntry<game::WeaponLvCfgEntry>(static_cast<int64_t>(a.Weapon) * 1000 + a.Level))
      bot->Settings.Reach = lv->AttackDis;
    bot->Settings.FloorHalf = C_ArenaHalf;
  }
  mode->SnapCamera();

  const double t0 = Time::TimeSinceStart();
  Engine::Run(o.Frames, o.Seconds);
  std::string line = mode->ResultLine(Time::TimeSinceStart() - t0);
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
  StopEngine(o);
  return 0;
}

int RunLabCommand(const AppOptions& o) {
  LabArgs a;
  bool ok = ParseInt(o.Value("--weapon", "101"), 101, 799, a.Weapon) &&
            ParseInt(o.Value("--level", "1"), 1, 50, a.Level) && ParseInt(o.Value("--ducks", "10"), 0, 200, a.Ducks) &&
            ParseInt(o.Value("--duck-weapon", "101001"), 101001, 799999, a.DuckWeapon) &&
            ParseInt(o.Value("--boss", "0"), 0, 999, a.Boss);
  if (!ok) {
    std::fprintf(stderr,
                 "duckbrawl lab: --weapon 101..701, --level 1..50, --ducks 0..200, --duck-weapon like 101001, "
                 "--boss like 101\n");
    return 2;
  }
  a.Bot = o.Has("--bot");
  return RunLab(o, a);
}

// --bot (and its old name --auto-strike) takes no value; the command line
// gives every flag of a sub-command one, so it is read here first.
int RunLabRaw(int argc, char** argv) {
  std::vector<char*> args;
  bool bot = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--bot" || arg == "--auto-strike") bot = true;
    else args.push_back(argv[i]);
  }
  AppOptions o;
  std::string error;
  if (!ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) {
    std::fprintf(stderr, "duckbrawl: %s\n", error.c_str());
    PrintUsage(stderr);
    return 2;
  }
  if (bot) o.Extra.push_back({"--bot", "1"});
  return RunLabCommand(o);
}

const char* C_Usage =
    "lab [--weapon ID] [--level N] [--ducks COUNT] [--duck-weapon CODE] [--boss CHAPTER] [--bot] "
    "[--headless] [--frames N | --seconds S] [--fixed-dt DT] [--seed N] [--screenshot FILE]";

[[maybe_unused]] const bool S_Registered = [] {
  AddCommand("lab", {"--weapon", "--level", "--ducks", "--duck-weapon", "--boss"}, RunLabCommand, C_Usage);
  AddRawCommand("lab", RunLabRaw, C_Usage);
  return true;
}();

}  // namespace
}  // namespace app
