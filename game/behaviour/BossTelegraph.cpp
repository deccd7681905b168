/*
 * Builds the warning patch from two flat meshes, an outer one at full size and an inner one that
 * grows over it, and marks the boss with a tint and a ring. Show creates the pair, Progress
 * resizes and recolours it, and Hide destroys it; the references are tested before use, so
 * Progress and Hide may be called with nothing shown.
 */
#include "game/behaviour/BossTelegraph.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/ActorRoot.h"

namespace game {
namespace {

// Unlit, glowing and without shadows, so the colour reads the same in any light. The caller still
// has to set Size.
eng::MeshRenderer* GroundPatch(eng::GameObject* go, bool round, eng::Color c) {
  auto* mr = go->AddComponent<eng::MeshRenderer>();
  mr->Mesh = round ? "cylinder" : "box";
  mr->Segments = 32;
  mr->Color = c;
  mr->Lit = false;
  mr->Emission = 1;
  mr->CastShadow = false;
  mr->ReceiveShadow = false;
  return mr;
}

}  // namespace

void BossTelegraph::Show(eng::Vec3 centre, eng::Vec2 size, bool round) {
  // Removes the patch of an earlier Show, whose references are overwritten below.
  Hide();
  _size = size;
  // The given height is dropped: the patch lies just above height 0.
  _centre = eng::Vec3(centre.x, C_GroundLift, centre.z);
  eng::GameObject* outer = eng::GameObject::Create("BossTelegraph");
  outer->GetTransform()->SetPosition(_centre);
  _outer = eng::Ref<eng::GameObject>(outer);
  _outerMesh = eng::Ref<eng::MeshRenderer>(GroundPatch(outer, round, eng::Color(1, 0.2f, 0.1f, C_StartAlpha)));
  _outerMesh->Size = eng::Vec3(size.x, 0.01f, round ? size.x : size.y);
  // Hangs under the outer patch, the one object Hide destroys.
  eng::GameObject* inner = eng::GameObject::Create("Fill", outer->GetTransform());
  inner->GetTransform()->SetLocalPosition(eng::Vec3(0, 0.005f, 0));
  _innerMesh = eng::Ref<eng::MeshRenderer>(GroundPatch(inner, round, eng::Color(1, 0.1f, 0.05f, C_EndAlpha)));
  Progress(0);
}

void BossTelegraph::Progress(float t) {
  t = std::clamp(t, 0.f, 1.f);
  // Halfway through, the alpha is 0.45 + 0.35 * 0.5 = 0.625.
  if (auto* o = _outerMesh.Get()) o->Color.a = C_StartAlpha + (C_EndAlpha - C_StartAlpha) * t;
  if (auto* i = _innerMesh.Get()) {
    const eng::Vec3 full = _outerMesh ? _outerMesh->Size : eng::Vec3(0);
    // A patch 4 wide is filled 2 wide at t = 0.5, and wholly at 1.
    i->Size = eng::Vec3(full.x * t, 0.012f, full.z * t);
  }
}

void BossTelegraph::Hide() {
  if (eng::GameObject* o = _outer.Get()) eng::World::Destroy(o);
  _outer.Reset();
  _outerMesh.Reset();
  _innerMesh.Reset();
}

void BossTelegraph::MarkBoss(ActorRoot* boss) {
  if (!boss) return;
  eng::GameObject* go = boss->GetGameObject();
  // The ring doubles as the sign that the boss is marked; a second pass would blend the violet in
  // again.
  if (go->GetTransform()->Find("BossRing")) return;
  // A violet cast over its colours: not the player's, not a duck's yellow.
  const eng::Color violet(0.62f, 0.25f, 0.85f, 1);
  // Runs before the ring exists, so the ring keeps its own colour. A white part becomes about
  // (0.87, 0.74, 0.95).
  for (eng::MeshRenderer* mr : go->GetComponentsInChildren<eng::MeshRenderer>()) {
    eng::Color& c = mr->Color;
    c = eng::Color(c.r * 0.65f + violet.r * 0.35f, c.g * 0.65f + violet.g * 0.35f, c.b * 0.65f + violet.b * 0.35f, c.a);
  }
  eng::GameObject* ring = eng::GameObject::Create("BossRing", go->GetTransform());
  ring->GetTransform()->SetLocalPosition(eng::Vec3(0, C_GroundLift, 0));
  auto* mr = GroundPatch(ring, true, eng::Color(0.75f, 0.2f, 1, 0.45f));
  mr->Size = eng::Vec3(1.8f, 0.01f, 1.8f);
}

}  // namespace game
