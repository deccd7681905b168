/*
 * Swaps a target for a grid of small rigid boxes and runs each explosion by elapsed time. Explode
 * asks the installed hooks for pieces, spawns and launches the chunks, switches the target's
 * colliders off and queues an Explosion. Update then ages each queued entry through flying and
 * fading, destroys its chunks at the end and reports to its handler. Hooks and the cached instance
 * are shared by the whole process, while running explosions belong to the component.
 */
#include "engine/physics/MeshFracture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

// Fracture state: the hooks the boot installs and the shared instance.
struct FractureGlobals {
  FractureHooks Hooks;
  Ref<MeshFracture> Instance;
};
// Built on first use, so it doesn't depend on the order in which static objects are initialised.
FractureGlobals& G() {
  static FractureGlobals g;
  return g;
}

}  // namespace

void MeshFracture::SetHooks(FractureHooks hooks) { G().Hooks = std::move(hooks); }
const FractureHooks& MeshFracture::Hooks() { return G().Hooks; }

MeshFracture* MeshFracture::Instance() {
  auto& g = G();
  // The cached component is dropped once it or its object is due for destruction; a search
  // follows, then creation.
  if (auto* m = g.Instance.Get(); m && !m->IsPendingDestroy() && !m->GetGameObject()->IsPendingDestroy()) return m;
  MeshFracture* found = World::FindObjectOfType<MeshFracture>();
  if (!found) found = GameObject::Create("MeshFracture")->AddComponent<MeshFracture>();
  g.Instance = found;
  return found;
}

void MeshFracture::Explode(GameObject* target, ProgressHandler progress) {
  if (!target) return;
  auto& hooks = G().Hooks;
  std::vector<FracturePiece> pieces;
  if (hooks.PieceSource) pieces = hooks.PieceSource(target);
  if (pieces.empty()) {
    Log::Info("MeshFracture: nothing to fracture on " + target->Name());
    return;
  }
  // The clamp avoids a division by zero below and caps a piece at 8 x 8 x 8 = 512 chunks.
  const int n = std::clamp(ChunksPerAxis, 1, 8);
  const Vec3 origin = target->GetTransform()->Position();
  auto ex = std::make_unique<Explosion>();
  ex->Progress = std::move(progress);
  for (const auto& piece : pieces) {
    Vec3 chunkHalf = piece.HalfExtents / static_cast<float>(n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
          // Leaves only the k loop, but the test fires again in each later row, so nothing more
          // spawns. At 2 chunks per axis a piece takes 8, so a limit of 64 is used up by eight
          // pieces and later ones get none.
          if (static_cast<int>(ex->Chunks.size()) >= MaxChunks) break;
          // Centre of cell (i,j,k) relative to the piece. For n = 2 the factors are -1 and +1, so
          // a piece of half size 0.5 puts its chunks at -0.25 and +0.25.
          Vec3 local = (Vec3(i, j, k) * 2.f + Vec3(1) - Vec3(static_cast<float>(n))) * chunkHalf;
          Vec3 at = piece.Center + piece.Rotation * local;
          auto* chunk = GameObject::Create("FractureChunk");
          chunk->SetLayer(ChunkLayer);
          chunk->GetTransform()->SetPosition(at);
          chunk->GetTransform()->SetRotation(piece.Rotation);
          chunk->AddComponent<BoxCollider>()->Size = chunkHalf * 2.f;
          auto* rb = chunk->AddComponent<Rigidbody>();
          rb->Mass = ChunkMass;
          Vec3 out = at - origin;
          // The outward push is horizontal; steady lift comes from UpwardSpeed alone.
          out.y = 0;
          // A chunk straight above or below the origin has no outward direction, and normalising a
          // zero vector would give NaN.
          Vec3 dir = math::IsZero(out) ? Vec3(0) : glm::normalize(out);
          Vec3 spread(Random::Range(-SpreadSpeed, SpreadSpeed), Random::Range(-SpreadSpeed, SpreadSpeed),
                      Random::Range(-SpreadSpeed, SpreadSpeed));
          rb->SetVelocity(dir * ExplosionSpeed + Vec3(0, UpwardSpeed, 0) + spread);
          rb->SetAngularVelocity({Random::Range(-SpinSpeed, SpinSpeed), Random::Range(-SpinSpeed, SpinSpeed),
                                  Random::Range(-SpinSpeed, SpinSpeed)});
          if (hooks.DressChunk) hooks.DressChunk(chunk, piece, chunkHalf * 2.f);
          ex->Chunks.emplace_back(chunk);
          // Same index as in Chunks. Read after DressChunk, so a scale set by the dresser is the
          // one fading starts from.
          ex->BaseScales.push_back(chunk->GetTransform()->LocalScale());
        }
  }
  // The chunks stand in for the target, also in the physics world.
  for (auto* c : target->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
  if (hooks.HideTarget) hooks.HideTarget(target);
  // A copy, so the handler stays valid even if the callback leads to _explosions being cleared.
  ProgressHandler cb = ex->Progress;
  _explosions.push_back(std::move(ex));
  if (cb) cb(0, FractureState::Started);
}

void MeshFracture::Update() {
  const float dt = Time::DeltaTime();
  const auto& hooks = G().Hooks;
  // Index loop: a handler may start another explosion.
  for (size_t i = 0; i < _explosions.size();) {
    Explosion& ex = *_explosions[i];
    ex.Elapsed += dt;
    // Negative times count as 0; with both at 0 the first update goes straight to Finished.
    const float fly = std::max(FlyTime, 0.f), fade = std::max(FadeTime, 0.f);
    FractureState state;
    if (ex.Elapsed < fly) {
      state = FractureState::Flying;
    } else if (ex.Elapsed < fly + fade) {
      state = FractureState::Fading;
      // With FlyTime 1.2 and FadeTime 0.6, an elapsed 1.5 s gives alpha 0.5.
      float alpha = 1 - (ex.Elapsed - fly) / std::max(fade, 1e-6f);
      for (size_t c = 0; c < ex.Chunks.size(); ++c) {
        GameObject* chunk = ex.Chunks[c].Get();
        // A chunk may have been destroyed by others in the meantime.
        if (!chunk) continue;
        if (hooks.FadeChunk) hooks.FadeChunk(chunk, alpha);
        else chunk->GetTransform()->SetLocalScale(ex.BaseScales[c] * std::max(alpha, 0.01f));
      }
    } else {
      state = FractureState::Finished;
      for (auto& c : ex.Chunks)
        if (GameObject* chunk = c.Get()) World::Destroy(chunk);
    }
    // Elapsed and handler are copied because the erase below frees ex.
    float elapsed = ex.Elapsed;
    ProgressHandler cb = ex.Progress;
    // Erase before the callback, so ActiveCount no longer includes this explosion when Finished is
    // heard. i stays put because the next entry moves into its place.
    if (state == FractureState::Finished) _explosions.erase(_explosions.begin() + static_cast<long>(i));
    else ++i;
    if (cb) cb(elapsed, state);
  }
}

// Destroys the remaining chunks without reporting Finished to the handlers.
void MeshFracture::OnDestroy() {
  for (auto& ex : _explosions)
    for (auto& c : ex->Chunks)
      if (GameObject* chunk = c.Get()) World::Destroy(chunk);
  _explosions.clear();
}

void MeshFracture::Reflect(TypeInfo& t) {
  t.Field("ChunksPerAxis", &MeshFracture::ChunksPerAxis)
      .Field("MaxChunks", &MeshFracture::MaxChunks)
      .Field("ExplosionSpeed", &MeshFracture::ExplosionSpeed)
      .Field("UpwardSpeed", &MeshFracture::UpwardSpeed)
      .Field("SpreadSpeed", &MeshFracture::SpreadSpeed)
      .Field("SpinSpeed", &MeshFracture::SpinSpeed)
      .Field("ChunkMass", &MeshFracture::ChunkMass)
      .Field("FlyTime", &MeshFracture::FlyTime)
      .Field("FadeTime", &MeshFracture::FadeTime)
      .Field("ChunkLayer", &MeshFracture::ChunkLayer);
}

DB_REGISTER_COMPONENT(MeshFracture);

}  // namespace eng
