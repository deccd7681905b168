#pragma once
// The privacy consent of the very first launch: a copy of "PrivacyCanvas"
// with the policy text, agree and decline. Declining shows a short notice and
// nothing else: the game waits until the player agrees. The agreement is
// stored under "PolicyFlag", so later launches go on at once.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Transform;
}

namespace game {

class UIButton;

class PrivacyPolicyPanel : public eng::Component {
 public:
  static constexpr const char* C_TemplatePath = "PrivacyCanvas";
  static constexpr const char* C_PolicyFlagKey = "PolicyFlag";
  static constexpr float C_TipSeconds = 1.2f;

  // Made hidden on first use; null (logged) when the template is missing.
  static PrivacyPolicyPanel* GetInstance();

  int IShowTip = 0;
  eng::Ref<eng::Transform> tip;
  eng::Ref<UIButton> Btn_agree;
  eng::Ref<UIButton> Btn_disagree;

  // callBack runs once the player has agreed (at once if they did before).
  void ShowPrivacyPolicyPanel(std::function<void()> callBack);
  bool IsShown() const;
  bool IsTipShown() const;

  void LateUpdate() override;

 private:
  void Bind();
  void OnDisagree();
  void OnAgree();
  void FitContent();

  std::function<void()> _callBack;
  eng::Subscription _agreeHook;
  eng::Subscription _disagreeHook;
  bool _fitted = false;
};

}  // namespace game
