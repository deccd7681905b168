/*
 * Builds a private stage for a UI image, puts a model on it and shows the camera's picture in the
 * image. The first request for a model takes a stage number and creates camera, texture and
 * turntable; later requests only swap the model. Fitting works on the model loaded last, so it has
 * to follow loading. Releasing tears the stage down but keeps its number, which goes back to the
 * shared list when the component is destroyed.
 */
#include "game/ui/UIRTImage.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Extensions.h"

namespace game {

DB_REGISTER_COMPONENT(UIRTImage);

namespace {
eng::Ref<eng::GameObject> g_light;
bool g_listFilled = false;

// Makes the light on first use, and again if its object is gone. The mask keeps it off everything
// outside the stage layer, and it outlives scene changes because all stages share it.
void EnsureLight() {
  if (g_light) return;
  eng::GameObject* go = eng::GameObject::Create("RTLight");
  go->GetTransform()->SetPosition({1000, 1000, 0});
  go->GetTransform()->SetEulerAngles({45, -45, 0});
  auto* l = go->AddComponent<eng::Light>();
  l->CullingMask = UIRTImage::C_StageMask;
  l->Shadows = eng::LightShadows::None;
  eng::World::DontDestroyOnLoad(go);
  g_light = eng::Ref<eng::GameObject>(go);
}

// A model on a stage is only looked at: no contacts, no falling.
void Tame(eng::GameObject* go) {
  for (auto* c : go->GetComponentsInChildren<eng::Collider>(true)) c->SetEnabled(false);
  for (auto* rb : go->GetComponentsInChildren<eng::Rigidbody>(true)) rb->IsKinematic = true;
}
}  // namespace

void UIRTImage::Reflect(eng::TypeInfo& t) {
  t.Field("ModelAddr", &UIRTImage::ModelAddr)
      .Field("ModelPos", &UIRTImage::ModelPos)
      .Field("ModelRotate", &UIRTImage::ModelRotate)
      .Field("ModelScale", &UIRTImage::ModelScale)
      .Field("OrthographicSize", &UIRTImage::OrthographicSize)
      .Field("FarClipPlane", &UIRTImage::FarClipPlane)
      .Field("IsClearImageFirst", &UIRTImage::IsClearImageFirst)
      .Field("IsAutoLoad", &UIRTImage::IsAutoLoad);
}

// Hands out the number at the front, or -1 when none is left. A separate flag marks the first
// fill, since an empty list also means that all stages are taken.
int UIRTImage::TakeStageIndex() {
  if (!g_listFilled) {
    g_listFilled = true;
    S_RTObjIdxList.clear();
    for (int i = 0; i < C_StageCount; ++i) S_RTObjIdxList.push_back(i);
  }
  EnsureLight();
  if (S_RTObjIdxList.empty()) return -1;
  int k = S_RTObjIdxList.front();
  S_RTObjIdxList.erase(S_RTObjIdxList.begin());
  return k;
}

bool UIRTImage::LoadRT() {
  if (!_rawImage) _rawImage = eng::Ref<eng::RawImage>(GetComponent<eng::RawImage>());
  if (!_rootRectTrans) _rootRectTrans = eng::Ref<eng::RectTransform>(GetComponent<eng::RectTransform>());
  // A number kept from before a Release is used again, so the stage returns to the same place.
  if (_rtIdx < 0) _rtIdx = TakeStageIndex();
  if (_rtIdx < 0) {
    eng::Log::Error("UIRTImage: all 200 preview stages are in use");
    return false;
  }
  EnsureLight();
  int k = _rtIdx;
  eng::GameObject* root = eng::GameObject::Create("RTGo" + std::to_string(k));
  // Stages share one layer, so distance keeps them out of each other's pictures: number 3 stands
  // at x 1150, 50 from its neighbours. Larger camera sizes eat into that gap.
  root->GetTransform()->SetPosition({static_cast<float>(k) * 50 + 1000, 1000, 0});
  root->SetLayer(C_StageLayer);
  _rtRootGo = eng::Ref<eng::GameObject>(root);
  auto* cam = root->AddComponent<eng::Camera>();
  cam->CullingMask = C_StageMask;
  cam->Orthographic = true;
  cam->OrthographicSize = OrthographicSize;
  cam->ClearFlags = eng::CameraClearFlags::SolidColor;
  // Zero alpha lets the UI behind show around the model.
  cam->BackgroundColor = eng::Color(0, 0, 0, 0);
  cam->FarClipPlane = FarClipPlane;
  _rtCamera = eng::Ref<eng::Camera>(cam);
  eng::Vec2 size = _rootRectTrans ? _rootRectTrans->SizeDelta() : eng::Vec2(128);
  // At least one pixel each way, as a size delta can be zero or negative.
  _targetRT = eng::RenderTexture::Create(std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)), 24);
  cam->TargetTexture = _targetRT;
  eng::GameObject* hook = eng::GameObject::Create("Hook", root->GetTransform());
  // The turntable stands 10 units from the camera, so FarClipPlane has to reach past that and the
  // model's depth.
  hook->GetTransform()->SetLocalPosition({0, 0, 10});
  hook->GetTransform()->SetLocalScale(eng::Vec3(1));
  hook->SetLayer(C_StageLayer);
  _hookRootGo = eng::Ref<eng::GameObject>(hook);
  // One turn takes 4 seconds. Linear easing keeps the speed even, so the restart from 360 to 0
  // does not show.
  eng::Tweens::LocalRotateEuler(hook->GetTransform(), {0, 360, 0}, 4)
      ->SetEase(eng::Ease::Linear)
      ->SetLoops(-1, eng::LoopType::Restart)
      ->SetUpdate(true)
      ->SetTarget(hook);
  if (_rawImage && _targetRT) _rawImage->SetTexture(_targetRT->ColorTexture());
  return true;
}

// The old model goes first, so an empty url or a failed load leaves the stage empty.
void UIRTImage::LoadModel(const std::string& url, eng::Vec3 pos, eng::Vec3 rot, eng::Vec3 scale) {
  if (eng::GameObject* old = _modelGo.Get()) eng::World::Destroy(old);
  _modelGo.Reset();
  const eng::GameObject* tpl = url.empty() ? nullptr : eng::Resources::LoadTemplate(url);
  if (!tpl || !_hookRootGo) return;
  eng::GameObject* go = eng::World::Instantiate(tpl, _hookRootGo->GetTransform());
  // The depth in pos is dropped: the model stays on the turntable's axis plane, whatever z
  // ModelPos holds.
  go->GetTransform()->SetLocalPosition({pos.x, pos.y, 0});
  go->GetTransform()->SetLocalEulerAngles(rot);
  go->GetTransform()->SetLocalScale(scale);
  Tame(go);
  // The stage camera and light see only this layer, so a child left on another one would be
  // missing from the picture.
  ext::SetLayerRecursively(go, C_StageLayer);
  go->SetActive(true);
  _modelGo = eng::Ref<eng::GameObject>(go);
}

void UIRTImage::SetModelAddr(const std::string& url, bool) {
  if (!_rtRootGo && !LoadRT()) return;
  LoadModel(url, ModelPos, ModelRotate, ModelScale);
}

void UIRTImage::SetModelAddr(const std::string& url, eng::Vec3 pos, eng::Vec3 scale, eng::Vec3 rat, float cameraSize) {
  if (!_rtRootGo && !LoadRT()) return;
  // Has to follow LoadRT, which sets the size from the OrthographicSize field.
  if (_rtCamera) _rtCamera->OrthographicSize = cameraSize;
  // LoadModel takes rotation before scale, the reverse of this method's order. Both are Vec3, so
  // the compiler would not notice a swap.
  LoadModel(url, pos, rat, scale);
}

// Shows an object the caller already has. It hangs on the stage root and not on the turntable, so
// it does not spin and pos is relative to the camera. FitModelToView ignores it, and Release
// destroys the root it hangs on.
void UIRTImage::SetShowModelGo(eng::Transform* modelTf, eng::Vec3 pos, eng::Vec3 rotate, float scale) {
  if (!modelTf) return;
  if (!_rtRootGo && !LoadRT()) return;
  modelTf->SetParent(_rtRootGo->GetTransform(), false);
  modelTf->SetLocalPosition(pos);
  modelTf->SetLocalEulerAngles(rotate);
  modelTf->SetLocalScale(eng::Vec3(scale));
  Tame(modelTf->GetGameObject());
  ext::SetLayerRecursively(modelTf->GetGameObject(), C_StageLayer);
  modelTf->GetGameObject()->SetActive(true);
  _cachedModelTf = eng::Ref<eng::Transform>(modelTf);
}

float UIRTImage::FitModelToView(float fill) {
  eng::GameObject* model = _modelGo.Get();
  eng::GameObject* hook = _hookRootGo.Get();
  if (!model || !hook || fill <= 0) return 0;
  // Corners of every mesh's box, in the turntable's space (it turns about its y).
  const eng::Mat4 toHook = hook->GetTransform()->WorldToLocalMatrix();
  std::vector<eng::Vec3> pts;
  for (auto* r : model->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    const eng::Mat4 m = toHook * r->MeshMatrix();
    for (int c = 0; c < 8; ++c) {
      // The bits of c choose the signs: 5 gives +x, -y, +z.
      eng::Vec4 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1);
      pts.push_back(eng::Vec3(m * corner));
    }
  }
  if (pts.empty()) return 0;
  eng::Vec3 lo = pts[0], hi = pts[0];
  for (const eng::Vec3& p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const eng::Vec3 mid = (lo + hi) * 0.5f;
  float radius = 0;
  // The greatest distance from the vertical axis bounds the half width at every angle of the turn.
  for (const eng::Vec3& p : pts) radius = std::max(radius, glm::length(eng::Vec2(p.x - mid.x, p.z - mid.z)));
  eng::Transform* tf = model->GetTransform();
  // The box was measured in the space of the model's parent, so its middle can be taken straight
  // off the local position.
  tf->SetLocalPosition(tf->LocalPosition() - mid);
  const float halfHeight = (hi.y - lo.y) * 0.5f;
  eng::Camera* cam = _rtCamera.Get();
  const float aspect = cam && cam->Aspect() > 0 ? cam->Aspect() : 1.f;
  // The camera sees size times aspect to each side, hence the division. A half height of 0.5 and a
  // radius of 0.8 at aspect 2 compare as 0.5 and 0.4; with a fill of 0.85 the size is about 0.59.
  // The 0.01 keeps a flat model from giving zero.
  const float size = std::max({halfHeight, radius / aspect, 0.01f}) / fill;
  if (cam) cam->OrthographicSize = size;
  return size;
}

void UIRTImage::OnAppear() {
  if (eng::GameObject* r = _rtRootGo.Get()) r->SetActive(true);
}

// The stage is only switched off, so OnAppear brings it back without loading.
void UIRTImage::OnHide() {
  if (eng::GameObject* r = _rtRootGo.Get()) r->SetActive(false);
}

void UIRTImage::Release() {
  if (eng::GameObject* m = _modelGo.Get()) eng::World::Destroy(m);
  _modelGo.Reset();
  if (eng::GameObject* r = _rtRootGo.Get()) eng::World::Destroy(r);
  _rtRootGo.Reset();
  _hookRootGo.Reset();
  _rtCamera.Reset();
  // The image lets go of the texture before the target it came from is dropped.
  if (_rawImage) _rawImage->SetTexture(nullptr);
  _targetRT.reset();
}

void UIRTImage::OnDestroy() {
  Release();
  if (_rtIdx >= 0) S_RTObjIdxList.push_back(_rtIdx);
  // Marks the number as returned, so it cannot enter the list twice.
  _rtIdx = -1;
}

// Works only on an existing stage; a stage built later starts from OrthographicSize.
void UIRTImage::AdjustRTCameraSize(float size) {
  if (_rtCamera) _rtCamera->OrthographicSize = size;
}

// Reaches what is on the stage now, so it has to be called again after another model is loaded.
void UIRTImage::SetParticalUseUnscaledTime() {
  if (eng::GameObject* r = _rtRootGo.Get())
    for (auto* p : r->GetComponentsInChildren<eng::ParticleSystem>(true)) p->UseUnscaledTime = true;
}

void UIRTImage::AdjustAnimatorUpdateMode() {
  if (eng::GameObject* r = _rtRootGo.Get())
    for (auto* a : r->GetComponentsInChildren<eng::Animator>(true)) a->UnscaledTime = true;
}

// Sets the first animator found, inactive ones included.
void UIRTImage::SetRTObjAnimatorParamBool(const std::string& name, bool v) {
  if (eng::GameObject* r = _rtRootGo.Get())
    if (auto* a = r->GetComponentInChildren<eng::Animator>(true)) a->SetBool(name, v);
}

void UIRTImage::SetRTObjAnimatorParamFloat(const std::string& name, float v) {
  if (eng::GameObject* r = _rtRootGo.Get())
    if (auto* a = r->GetComponentInChildren<eng::Animator>(true)) a->SetFloat(name, v);
}

void UIRTImage::SetColor(eng::Color c) {
  // Looked up here as well, because a colour may be set before the stage exists.
  if (!_rawImage) _rawImage = eng::Ref<eng::RawImage>(GetComponent<eng::RawImage>());
  if (_rawImage) _rawImage->SetColor(c);
}

}  // namespace game
