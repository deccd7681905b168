#pragma once
// A button that opens a mini-game scene by name, free or behind a rewarded
// ad (once for good, under the scene's name in the store, or every visit).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/home/MiniGameUnlockType.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIButton;

class UIMiniGameBtn : public eng::Component {
 public:
  static constexpr const char* C_LoadingTip = "正在加载!";
  static constexpr float C_LoadingProgress = 0.3f;

  std::string GSceneKey;
  MiniGameUnlockType UnlockType = MiniGameUnlockType::None;
  eng::Ref<UIButton> GoBtn;
  eng::Ref<eng::GameObject> AdSignGo;  // shown while an ad is still asked for

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void OnEnable() override;

  bool IsUnlocked() const;
  void OnGo();

 private:
  void Load() const;
  eng::Subscription _goSub;
  bool _adPending = false;
};

}  // namespace game
