#pragma once
// Visual effects of a scene: particle objects loaded from "Effects/" + path,
// played at a world position for a time, or attached to a transform (a
// lifetime of -1 loops until DestoryFxItem). Finished effects are switched
// off and kept per path for reuse; records come from a generic pool. Time is
// the game's scaled time, so effects freeze while the time scale is 0.
// The component created last is the current Instance.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "game/foundation/SceneInstance.h"

namespace eng {
class TypeInfo;
}

namespace game {

// One playing effect (pooled).
struct FXItem {
  float LifeTime = 0;             // seconds left (game time)
  eng::Ref<eng::GameObject> ItemGo;
  bool IsLoop = false;            // never expires by time
  std::string Path;               // below "Effects/"
};

class EffectService : public SceneInstance<EffectService> {
 public:
  eng::Ref<eng::Transform> RootTf;  // parent of positioned effects; own transform by default

  static void Reflect(eng::TypeInfo& t);

  void PlayFX(const std::string& path, eng::Vec3 worldPos, float lifeTime, float scale);
  FXItem* PlayFX(const std::string& path, eng::Transform* root, float lifeTime, float scale);
  void DestoryFxItem(FXItem* item);

  // What the service holds (tools and tests).
  int PlayingCount() const { return static_cast<int>(_playingFXItemList.size()); }
  int ReusableCount(const std::string& path) const;
  bool IsTemplateCached(const std::string& path) const { return _cachedFXTemplateDic.count(path) > 0; }

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::GameObject* GetFxGo(const std::string& path);
  FXItem* Track(eng::GameObject* go, const std::string& path, float lifeTime);
  void Recycle(FXItem* item);

  std::vector<FXItem*> _playingFXItemList;
  std::unordered_map<std::string, const eng::GameObject*> _cachedFXTemplateDic;  // nullptr: failed load
  std::unordered_map<std::string, std::vector<eng::Ref<eng::GameObject>>> _cachedFXGoPoolDic;
};

}  // namespace game
