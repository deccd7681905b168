// `duckbrawl preview RESOURCE_PATH... [--state NAME] [--at T] [--weapon ID]
//  [--spin DEG_PER_S] [--yaw DEG]`: shows templates side by side on a
// turntable, each playing an animation state; effects replay when they end.
// Works headless with --screenshot FILE --frames N.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"

namespace app {
namespace {

using namespace eng;

// Spins its object and keeps the model's animation and effects going.
class PreviewTurntable : public Component {
 public:
  // Replaced by --spin, whose own default is 30.
  float DegreesPerSecond = 45;
  std::string State;
  float At = -1;  // >= 0: hold the state at this normalized time
  std::vector<Ref<GameObject>> Models;

  // Reads fields that RunPreview fills in after AddComponent returns, so it must not run before
  // they are set. Models without an Animator are passed over.
  void Start() override {
    for (auto& m : Models)
      if (GameObject* go = m.Get())
        if (auto* a = go->GetComponentInChildren<Animator>()) {
          if (!State.empty()) a->Play(State, -1, At >= 0 ? At : 0.f);
          // Speed 0 keeps the pose that Play has just set at time At.
          if (At >= 0) a->Speed = 0;
          // The handler takes copies of State and At plus the animator pointer. It restarts the
          // state only when the one that ended is the requested one and no time is held.
          _loops.push_back(a->StateEndEvent.Subscribe(this, [a, st = State, at = At](int, const std::string& s) {
            if (s == st && at < 0) a->Play(st, -1, 0.f);
          }));
        }
  }
  void Update() override {
    // Scaling by the frame time makes the speed degrees per second, whatever the frame rate.
    GetTransform()->Rotate({0, DegreesPerSecond * Time::DeltaTime(), 0});
    for (auto& m : Models) {
      GameObject* go = m.Get();
      if (!go) continue;
      auto systems = go->GetComponentsInChildren<ParticleSystem>();
      bool alive = false;
      for (auto* p : systems) alive = alive || p->IsAlive();
      // An effect counts as over when none of its particle systems is alive; switching the object
      // off and on then starts it again. The empty test matters: without it a plain mesh model
      // would be toggled on each update.
      if (!systems.empty() && !alive) {
        go->SetActive(false);
        go->SetActive(true);
      }
    }
  }

 private:
  std::vector<Subscription> _loops;  // restart each model's state when it ends
};

// Depth-first search that tests t itself before its children and returns the first match, or null
// when the name is nowhere below.
Transform* FindDeep(Transform* t, const std::string& name) {
  if (t->GetGameObject()->Name() == name) return t;
  for (Transform* c : t->Children())
    if (Transform* f = FindDeep(c, name)) return f;
  return nullptr;
}

int RunPreview(const AppOptions& o) {
  // Positional[0] is the command word, so the resource paths start one later.
  std::vector<std::string> paths(o.Positional.begin() + 1, o.Positional.end());
  if (paths.empty()) {
    std::fprintf(stderr, "usage: duckbrawl preview RESOURCE_PATH... [--state NAME] [--at T] [--weapon ID]\n");
    return 2;
  }
  if (!StartEngine(o)) return 1;
  Application::SetTargetFrameRate(60);

  auto* camGo = GameObject::Create("PreviewCamera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->FieldOfView = 35;
  cam->BackgroundColor = Color(0.55f, 0.78f, 0.95f, 1);
  auto* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->ShadowDistance = 12;
  auto* ground = GameObject::Create("Ground");
  auto* g = ground->AddComponent<MeshRenderer>();
  g->Mesh = "cylinder";
  g->Segments = 48;
  // The depth follows the number of rows, rounded up: 4 paths give (4 + 2) / 3 = 2 rows and 1.8 *
  // 2 + 3.5 = 7.1. The offset below moves the ground back by 0.9 for each row behind the first, to
  // keep it under the middle of the group.
  g->Size = Vec3(1.6f * 3 + 2.5f, 0.1f, 1.8f * static_cast<float>((paths.size() + 2) / 3) + 3.5f);
  g->Offset = Vec3(0, -0.05f, 0.9f * static_cast<float>((paths.size() - 1) / 3));
  g->Color = Color::FromVec4({0.56f, 0.8f, 0.42f, 1});

  // Up to three models a row; further rows stand behind (portrait framing).
  float spacing = 1.6f;
  const size_t cols = std::min<size_t>(paths.size(), 3);
  // Rounds up, so 5 paths in 3 columns make (5 + 2) / 3 = 2 rows.
  const size_t rows = (paths.size() + cols - 1) / cols;
  std::vector<Ref<GameObject>> models;
  int failed = 0;
  float top = 1.2f;
  for (size_t i = 0; i < paths.size(); ++i) {
    auto* stand = GameObject::Create("Stand" + std::to_string(i));
    size_t row = i / cols, col = i % cols;
    // The last row may be shorter and is centred by its own count: with 5 paths it holds 2, which
    // stand at x = -0.8 and 0.8.
    size_t inRow = std::min(cols, paths.size() - row * cols);
    float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * spacing;
    stand->GetTransform()->SetPosition({x, 0, static_cast<float>(row) * spacing * 1.1f});
    // The half turn faces models towards the camera on the negative z side; --yaw is added to it.
    stand->GetTransform()->SetEulerAngles({0, 180 + std::strtof(o.Value("--yaw", "0").c_str(), nullptr), 0});
    GameObject* model = Resources::Instantiate(paths[i], stand->GetTransform());
    // A missing template leaves its place in the row empty and makes the exit code 1, but the
    // others are still shown.
    if (!model) {
      Log::Error("preview: no template " + paths[i]);
      ++failed;
      continue;
    }
    // Effects play where a blow lands, about chest high.
    bool effect = paths[i].rfind("Effects/", 0) == 0;
    model->GetTransform()->SetLocalPosition({0, effect ? 0.6f : 0.f, 0});
    if (std::string w = o.Value("--weapon"); !w.empty()) {
      int id = std::atoi(w.c_str());
      if (Transform* hook = FindDeep(model->GetTransform(), "HookR")) {
        // A weapon that cannot be loaded is logged and does not count towards failed.
        if (!Resources::Instantiate("Weapons/" + w, hook)) Log::Error("preview: no weapon Weapons/" + w);
      }
      if (auto* a = model->GetComponentInChildren<Animator>())
        a->SetController("Weapons/AC_" + std::to_string(id / 100 * 100));
    }
    // Estimates the highest point from position plus half the height, never below the starting
    // 1.2. It runs after the weapon is attached, so a raised weapon is measured too.
    for (auto* mr : model->GetComponentsInChildren<MeshRenderer>()) {
      Vec3 p = mr->GetTransform()->Position();
      top = std::max(top, p.y + mr->Size.y * 0.5f);
    }
    models.push_back(model);
  }
  if (models.empty()) {
    StopEngine(o);
    return 1;
  }
  auto* table = GameObject::Create("Turntable");
  auto* tt = table->AddComponent<PreviewTurntable>();
  tt->DegreesPerSecond = std::strtof(o.Value("--spin", "30").c_str(), nullptr);
  tt->State = o.Value("--state");
  // 0 is a valid time to hold, so the flag's presence decides, and -1 stands for normal playback.
  tt->At = o.Has("--at") ? std::strtof(o.Value("--at").c_str(), nullptr) : -1.f;
  tt->Models = models;
  // The stands, not the models, go under the turntable, so the whole group turns about the table
  // while offsets within a stand stay as they are.
  if (tt->DegreesPerSecond != 0)
    for (auto& m : models) m->GetTransform()->Parent()->SetParent(table->GetTransform());

  // Frame the row: far enough for its width (portrait) and its height.
  float width = spacing * static_cast<float>(cols) + 0.6f;
  float aspect = 540.f / 960.f;
  float halfFovV = glm::radians(cam->FieldOfView) * 0.5f;
  float halfFovH = std::atan(std::tan(halfFovV) * aspect);
  // Takes the larger of the distances needed for width and for height. Three columns are 5.4 wide
  // and need 2.7 / 0.177, about 15.2; at the minimum top of 1.2 the height needs only 1.6 / 0.315,
  // about 5.1, so width decides.
  float dist = std::max(width * 0.5f / std::tan(halfFovH), (top + 0.4f) / std::tan(halfFovV));
  Vec3 lookAt(0, top * 0.45f, static_cast<float>(rows - 1) * spacing * 0.55f);
  // With several rows the camera climbs higher, 0.8 of the distance instead of 0.35, to look over
  // the front row at those behind.
  camGo->GetTransform()->SetPosition(lookAt + Vec3(0, dist * (rows > 1 ? 0.8f : 0.35f), -dist));
  camGo->GetTransform()->LookAt(lookAt);

  Engine::Run(o.Frames, o.Seconds);
  StopEngine(o);
  return failed ? 1 : 0;
}

// Runs during static initialisation, which is how the command gets into the table without being
// named elsewhere in this code.
const bool S_PreviewCommandRegistered = [] {
  ComponentRegistry::Register<PreviewTurntable>("PreviewTurntable");
  AddCommand("preview", {"--state", "--at", "--weapon", "--spin", "--yaw"}, RunPreview,
             "preview RESOURCE_PATH... [--state NAME] [--at T] [--weapon ID] [--spin DEG_PER_S] [--yaw DEG]");
  return true;
}();

}  // namespace
}  // namespace app
