#pragma once
// The overlay that lives for the whole run: short tips that pop in and
// vanish after one real second, the loading overlay (slider and caption)
// used while scenes change, and the screen-recording build's badge. Made
// on first use from the template "UICommon" and kept across scenes.
//
// A loading overlay still up after C_LoadingTimeout real seconds means the
// scene it waits for never came: it logs so and shows its home button,
// which loads the home scene (whose start closes the overlay).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/foundation/SceneInstance.h"

namespace eng {
class RectTransform;
class Slider;
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;

class UICommon : public KeptInstance<UICommon> {
 public:
  static constexpr const char* C_TemplatePath = "UICommon";
  static constexpr float C_TipLifeTime = 1.0f;
  static constexpr float C_TipPopTime = 0.5f;
  static constexpr float C_LoadingTimeout = 20.0f;
  static constexpr int C_HomeSceneIndex = 1;
  static constexpr const char* C_LoadingTimeoutLog = "UICommon: loading still shown after its time-out; offering the way home";

  eng::Ref<eng::RectTransform> TipAllRTf;
  eng::Ref<eng::Text> TipText;
  eng::Ref<eng::RectTransform> LoadingAllRTf;
  eng::Ref<eng::Slider> LoadingSlider;
  eng::Ref<eng::Text> LoadingText;
  eng::Ref<UIButton> LoadingHomeBtn;  // shown once the loading times out
  eng::Ref<eng::GameObject> _dyRecordScreenVersionSignGo;

  static void Reflect(eng::TypeInfo& t);
  void OnCreate() override;
  void Start() override;
  void Update() override;

  void ShowTip(const std::string& tip);
  void ShowLoading(float pp, const std::string& tip);
  void CloseLoading();
  bool IsLoadingShown() const;
  bool IsLoadingTimedOut() const { return _loadingTimedOut; }

 private:
  void GoHomeFromLoading();
  float _loadingShownSec = 0;  // real seconds the overlay has been up
  bool _loadingTimedOut = false;
  eng::Subscription _loadingHomeSub;
};

}  // namespace game
