/*
 * Opens the scene named by GSceneKey on a click, at once if the button is unlocked and otherwise
 * after a rewarded ad. The same key names the stored unlock flag, so renaming the scene also loses
 * the unlock. The ad sign is brought up to date each time the button is enabled.
 */
#include "game/home/UIMiniGameBtn.h"

#include "engine/core/Reflection.h"
#include "engine/resources/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/platform/AdMgr.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICommon.h"

namespace game {

DB_REGISTER_COMPONENT(UIMiniGameBtn);

void UIMiniGameBtn::Reflect(eng::TypeInfo& t) {
  t.Field("GSceneKey", &UIMiniGameBtn::GSceneKey)
      .Field("UnlockType", &UIMiniGameBtn::UnlockType)
      .Field("GoBtn", &UIMiniGameBtn::GoBtn)
      .Field("AdSignGo", &UIMiniGameBtn::AdSignGo);
}

void UIMiniGameBtn::Awake() {
  if (UIButton* b = GoBtn.Get()) _goSub = b->OnClickEvent.Subscribe(this, [this] { OnGo(); });
}

void UIMiniGameBtn::OnEnable() {
  _adPending = false;
  if (eng::GameObject* g = AdSignGo.Get()) g->SetActive(!IsUnlocked());
}

bool UIMiniGameBtn::IsUnlocked() const {
  switch (UnlockType) {
    case MiniGameUnlockType::None: return true;
    case MiniGameUnlockType::AdJustOnce: return eng::Prefs::GetInt(GSceneKey, 0) != 0;
    // Other types never count as unlocked, so every visit asks for an ad again.
    default: return false;
  }
}

void UIMiniGameBtn::Load() const {
  if (UICommon* c = UICommon::Instance()) c->ShowLoading(C_LoadingProgress, C_LoadingTip);
  eng::SceneManager::LoadScene(GSceneKey);
}

void UIMiniGameBtn::OnGo() {
  if (GSceneKey.empty() || _adPending) return;
  if (IsUnlocked()) {
    Load();
    return;
  }
  AdMgr* ads = AdMgr::Instance();
  if (!ads) return;
  _adPending = true;
  // The ad ends later, when the button may be gone; the callback checks this Ref and then neither
  // stores the unlock nor loads.
  eng::Ref<UIMiniGameBtn> self(this);
  ads->ShowAd(AdType::RewardVideo, "", [self](const AdSessionResult& r) {
    UIMiniGameBtn* b = self.Get();
    if (!b) return;
    // Cleared before the reward check, so an ad that gave no reward can be tried again.
    b->_adPending = false;
    if (!r.IsRewardEfftive) return;
    if (b->UnlockType == MiniGameUnlockType::AdJustOnce) eng::Prefs::SetInt(b->GSceneKey, 1);
    b->Load();
  }, "tag");
}

}  // namespace game
