// The platform's part of the boot: the permission request when the boot
// scene is made, the privacy consent that gates everything (after the notice
// that progress cannot be saved has come up, and its question when the saves
// cannot be opened), then steps 1, 4,
// 5, 6 and 13 (analytics first of all services, the ad manager, the native
// bridges, the notification manager, and the gameplay events right before
// the boot leaves). Each step logs the name of what it made.
#include "engine/core/Log.h"
#include "game/foundation/BootScene.h"
#include "game/foundation/BootSteps.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/platform/NativeMgr.h"
#include "game/platform/NotficationMgr.h"
#include "game/platform/PermissionSdk.h"
#include "game/platform/PrivacyPolicyPanel.h"
#include "game/platform/SdkMgr.h"
#include "game/ui/UISaveNotice.h"

namespace game {
namespace {

void AskConsent(std::function<void()> next) {
  // Before anything private is typed or loaded: a crash in the real-name
  // step is reported too.
  SdkMgr::StartCrashReporter();
  auto consent = [next = std::move(next)] {
    PrivacyPolicyPanel* panel = PrivacyPolicyPanel::GetInstance();
    // Without the panel nobody can agree: the boot waits, as it would for a player.
    if (panel) panel->ShowPrivacyPolicyPanel(next);
  };
  // Saves that exist but cannot be opened are asked about before anything,
  // the consent flag included, is read from the store standing in for them.
  if (UISaveNotice* notice = UISaveNotice::Instance())
    notice->AskWhenUnreadable(consent);
  else
    consent();
}

const bool kGates = [] {
  BootScene::SetPermissionRequest([] { PermissionSdk::Instance()->RequestPermissions(); });
  BootScene::SetConsentGate(AskConsent);
  return true;
}();

const bool kStep1 = BootSteps::Add({1, "SdkMgr.Instance", [] { eng::Log::Info(SdkMgr::Instance()->Name()); }, nullptr, true});
const bool kStep4 = BootSteps::Add({4, "AdMgr.Instance", [] { eng::Log::Info(AdMgr::Instance()->Name()); }, nullptr, true});
const bool kStep5 = BootSteps::Add({5, "NativeMgr.Instance", [] { eng::Log::Info(NativeMgr::Instance()->Name()); }, nullptr, true});
const bool kStep6 = BootSteps::Add({6, "NotficationMgr.Instance",
                                    [] {
                                      NotficationMgr::Instance();
                                      eng::Log::Info(NotficationMgr::C_Name);
                                    },
                                    nullptr, true});
const bool kStep13 = BootSteps::Add({13, "GASys.Init", [] { GASys::Init(); }, nullptr, false});

}  // namespace
}  // namespace game
