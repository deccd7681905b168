#pragma once
// Bursts an object into box chunks that fly apart under physics, fade and
// vanish, then reports that the explosion has finished.
//
// Physics does not know meshes. What to break comes from the piece source,
// one box per visible part of the target (the render module's mesh bounds);
// how a chunk looks and fades comes from the dresser and fader. The game's
// boot wires these hooks once (see README.md). Without pieces there is
// nothing to fracture: the call logs, hides nothing and never reports
// finished, so a unit waiting for its explosion simply stays dying.
//
// Settings live on the MeshFracture component of a scene object; Instance()
// is the scene's first active one, or a fresh one with the defaults.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class TypeInfo;

enum class FractureState {
  Started,   // chunks spawned, the target hidden
  Flying,    // reported every frame while the chunks fly
  Fading,    // reported every frame while they fade out
  Finished,  // chunks gone; reported once
};

// One box of the target to break, in world space.
struct FracturePiece {
  Vec3 Center{0};
  Vec3 HalfExtents{0.5f};
  Quat Rotation{1, 0, 0, 0};
  Color Tint = Color::White();
};

struct FractureHooks {
  // The boxes to break for a target (empty: nothing to fracture).
  std::function<std::vector<FracturePiece>(GameObject* target)> PieceSource;
  // Hide the target's own visuals once the chunks stand in for them.
  std::function<void(GameObject* target)> HideTarget;
  // Give a fresh chunk its look (size is the chunk's full box size).
  std::function<void(GameObject* chunk, const FracturePiece& piece, Vec3 size)> DressChunk;
  // alpha runs from 1 to 0 while fading; without a fader chunks shrink.
  std::function<void(GameObject* chunk, float alpha)> FadeChunk;
};

class MeshFracture final : public Component {
 public:
  using ProgressHandler = std::function<void(float elapsed, FractureState state)>;

  int ChunksPerAxis = 2;       // each piece breaks into n x n x n chunks
  int MaxChunks = 64;          // per explosion
  float ExplosionSpeed = 4;    // outward speed given to each chunk
  float UpwardSpeed = 2.5f;    // added upward speed
  float SpreadSpeed = 1;       // random extra speed per axis, +-
  float SpinSpeed = 8;         // random spin, radians per second, +-
  float ChunkMass = 0.2f;
  float FlyTime = 1.2f;        // seconds before fading starts
  float FadeTime = 0.6f;
  int ChunkLayer = 0;

  static void SetHooks(FractureHooks hooks);
  static const FractureHooks& Hooks();
  static MeshFracture* Instance();

  // Bursts target: its colliders are switched off and chunks take its place.
  // progress hears Started, then Flying and Fading each frame, and Finished
  // once; it may destroy the target or start another explosion.
  void Explode(GameObject* target, ProgressHandler progress);
  // Explosions still running.
  int ActiveCount() const { return static_cast<int>(_explosions.size()); }

  void Update() override;
  void OnDestroy() override;
  static void Reflect(TypeInfo& t);

 private:
  struct Explosion {
    float Elapsed = 0;
    ProgressHandler Progress;
    std::vector<Ref<GameObject>> Chunks;
    std::vector<Vec3> BaseScales;
  };
  std::vector<std::unique_ptr<Explosion>> _explosions;
};

}  // namespace eng
