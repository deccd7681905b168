#pragma once
// A live 3D model inside a UI raw image: each image owns a small stage far
// from the play area (an orthographic camera rendering only the stage layer
// into a texture of the image's size, and a turntable spinning the model).
// A shared light lights every stage. At most 200 stages exist at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"

namespace eng {
class Camera;
class RawImage;
class RectTransform;
class RenderTexture;
class TypeInfo;
}  // namespace eng

namespace game {

class UIRTImage : public eng::Component {
 public:
  static constexpr int C_StageLayer = 10;
  static constexpr int C_StageMask = 1 << C_StageLayer;
  static constexpr int C_StageCount = 200;

  static inline std::vector<int> S_RTObjIdxList;

  std::string ModelAddr;
  eng::Vec3 ModelPos{0, 0, 10};
  eng::Vec3 ModelRotate{0, 0, 0};
  eng::Vec3 ModelScale{1, 1, 1};
  float OrthographicSize = 0.6f;
  float FarClipPlane = 50;
  bool IsClearImageFirst = true;
  bool IsAutoLoad = false;

  static void Reflect(eng::TypeInfo& t);
  void OnDestroy() override;

  void SetModelAddr(const std::string& url, bool asyncLoad = false);
  void SetModelAddr(const std::string& url, eng::Vec3 pos, eng::Vec3 scale, eng::Vec3 rat, float cameraSize);
  void SetShowModelGo(eng::Transform* modelTf, eng::Vec3 pos, eng::Vec3 rotate, float scale);
  // Centres the loaded model on the turntable's axis and sets the camera's
  // half height so the model, at any angle of its turn, fills `fill` of the
  // picture's height or width (whichever it meets first). Answers the half
  // height set (0 without a model).
  float FitModelToView(float fill = C_DefaultFill);
  static constexpr float C_DefaultFill = 0.85f;
  void OnAppear();
  void OnHide();
  void Release();
  void OnClose() { Release(); }
  void AdjustRTCameraSize(float size);
  void SetParticalUseUnscaledTime();
  void AdjustAnimatorUpdateMode();
  void SetRTObjAnimatorParamBool(const std::string& name, bool v);
  void SetRTObjAnimatorParamFloat(const std::string& name, float v);
  void SetColor(eng::Color c);

  int StageIndex() const { return _rtIdx; }
  eng::GameObject* StageRoot() const { return _rtRootGo.Get(); }
  eng::GameObject* ModelGo() const { return _modelGo.Get(); }
  eng::Camera* StageCamera() const { return _rtCamera.Get(); }
  std::shared_ptr<eng::RenderTexture> Target() const { return _targetRT; }

 private:
  bool LoadRT();
  void LoadModel(const std::string& url, eng::Vec3 pos, eng::Vec3 rot, eng::Vec3 scale);
  static int TakeStageIndex();

  eng::Ref<eng::RawImage> _rawImage;
  eng::Ref<eng::GameObject> _modelGo;
  eng::Ref<eng::Camera> _rtCamera;
  std::shared_ptr<eng::RenderTexture> _targetRT;
  eng::Ref<eng::GameObject> _rtRootGo;
  eng::Ref<eng::RectTransform> _rootRectTrans;
  eng::Ref<eng::GameObject> _hookRootGo;
  int _rtIdx = -1;
  eng::Ref<eng::Transform> _cachedModelTf;
};

}  // namespace game
