/*
 * Plays visual effects from templates and reuses their objects by path. PlayFX gets a copy from
 * GetFxGo, places it and has Track record it; Update counts the records down and passes expired
 * ones to Recycle, which puts the copy back for the next PlayFX. A copy is thus either in the
 * playing list or in its path's reuse list, not both. The FXItem records come from a shared pool
 * and drop their object reference before they go back.
 */
#include "game/ui/EffectService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/foundation/ObjectPool.h"

namespace game {

DB_REGISTER_COMPONENT(EffectService);

void EffectService::Reflect(eng::TypeInfo& t) { t.Field("RootTf", &EffectService::RootTf); }

void EffectService::OnCreate() {
  if (!RootTf) RootTf = eng::Ref<eng::Transform>(GetTransform());
}

int EffectService::ReusableCount(const std::string& path) const {
  auto it = _cachedFXGoPoolDic.find(path);
  if (it == _cachedFXGoPoolDic.end()) return 0;
  // Entries whose object is gone stay in the list until GetFxGo meets them, so they are not
  // counted.
  return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](auto& r) { return r.Get() != nullptr; }));
}

eng::GameObject* EffectService::GetFxGo(const std::string& path) {
  // The lookup also creates the path's list, which Recycle needs: without one it destroys the
  // copy.
  auto& reuse = _cachedFXGoPoolDic[path];
  // A reusable copy may have gone with a parent that was destroyed.
  while (!reuse.empty()) {
    eng::GameObject* go = reuse.front().Get();
    reuse.erase(reuse.begin());
    if (go && !go->IsPendingDestroy()) return go;
  }
  const eng::GameObject* tmpl = nullptr;
  if (auto it = _cachedFXTemplateDic.find(path); it != _cachedFXTemplateDic.end()) {
    tmpl = it->second;
  } else {
    tmpl = eng::Resources::LoadTemplate("Effects/" + path);
    // A null result is stored as well, so a missing template is looked up once but logged on every
    // request.
    _cachedFXTemplateDic[path] = tmpl;
  }
  if (!tmpl) {
    eng::Log::Error("------加载特效错误------>" + path);
    return nullptr;
  }
  return eng::World::Instantiate(tmpl, RootTf.Get());
}

FXItem* EffectService::Track(eng::GameObject* go, const std::string& path, float lifeTime) {
  FXItem* item = GenericPool<FXItem>::Get();
  item->LifeTime = lifeTime;
  item->ItemGo = eng::Ref<eng::GameObject>(go);
  item->Path = path;
  // Exactly -1 marks a loop, which runs until it is destroyed. Any other value of zero or less
  // ends at the next Update.
  item->IsLoop = lifeTime == -1.f;
  _playingFXItemList.push_back(item);
  return item;
}

void EffectService::PlayFX(const std::string& path, eng::Vec3 worldPos, float lifeTime, float scale) {
  eng::GameObject* go = GetFxGo(path);
  if (!go) return;
  eng::Transform* tf = go->GetTransform();
  tf->SetParent(RootTf.Get(), true);
  // A reused copy still has its last pose and scale, so position, scale and rotation are all set
  // again before it is shown.
  tf->SetPosition(worldPos);
  tf->SetLocalScale(eng::Vec3(scale));
  tf->SetRotation(eng::Quat(1, 0, 0, 0));
  go->SetActive(true);
  Track(go, path, lifeTime);
}

// The returned record is valid only while the effect plays; afterwards the pool may hand it to
// another effect.
FXItem* EffectService::PlayFX(const std::string& path, eng::Transform* root, float lifeTime, float scale) {
  eng::GameObject* go = GetFxGo(path);
  if (!go) return nullptr;
  eng::Transform* tf = go->GetTransform();
  tf->SetParent(root, false);
  tf->SetLocalPosition(eng::Vec3(0));
  tf->SetLocalScale(eng::Vec3(scale));
  tf->SetLocalRotation(eng::Quat(1, 0, 0, 0));
  go->SetActive(true);
  return Track(go, path, lifeTime);
}

void EffectService::DestoryFxItem(FXItem* item) {
  if (!item) return;
  // The pointer is looked up before it is dereferenced, since the record may already be back in
  // the pool.
  auto it = std::find(_playingFXItemList.begin(), _playingFXItemList.end(), item);
  // A record that is no longer playing was already handed back; leave it.
  if (it == _playingFXItemList.end()) return;
  if (eng::GameObject* go = item->ItemGo.Get()) eng::World::Destroy(go);
  item->ItemGo.Reset();
  _playingFXItemList.erase(it);
  GenericPool<FXItem>::Release(item);
}

void EffectService::Recycle(FXItem* item) {
  eng::GameObject* go = item->ItemGo.Get();
  // An effect played under another object may have been destroyed along with it, leaving nothing
  // to reuse.
  if (!go || go->IsPendingDestroy()) return;
  go->SetActive(false);
  auto it = _cachedFXGoPoolDic.find(item->Path);
  if (it == _cachedFXGoPoolDic.end()) {
    eng::World::Destroy(go);
    return;
  }
  // Kept under the service so that it survives the object it played on.
  go->GetTransform()->SetParent(RootTf.Get(), false);
  it->second.push_back(eng::Ref<eng::GameObject>(go));
}

void EffectService::Update() {
  const float dt = eng::Time::DeltaTime();
  // Runs backwards so that erasing does not skip a record: removing index 1 of 3 moves index 2
  // down, and that one has already been handled.
  for (size_t i = _playingFXItemList.size(); i-- > 0;) {
    FXItem* item = _playingFXItemList[i];
    item->LifeTime -= dt;
    if (item->LifeTime > 0 || item->IsLoop) continue;
    Recycle(item);
    item->ItemGo.Reset();
    _playingFXItemList.erase(_playingFXItemList.begin() + static_cast<std::ptrdiff_t>(i));
    GenericPool<FXItem>::Release(item);
  }
}

void EffectService::OnDestroy() {
  // Playing copies are not in the reuse lists, so both sets have to be destroyed.
  for (FXItem* item : _playingFXItemList) {
    if (eng::GameObject* go = item->ItemGo.Get()) eng::World::Destroy(go);
    item->ItemGo.Reset();
    GenericPool<FXItem>::Release(item);
  }
  _playingFXItemList.clear();
  for (auto& [path, list] : _cachedFXGoPoolDic)
    for (auto& r : list)
      if (eng::GameObject* go = r.Get()) eng::World::Destroy(go);
  _cachedFXGoPoolDic.clear();
  _cachedFXTemplateDic.clear();
}

}  // namespace game
