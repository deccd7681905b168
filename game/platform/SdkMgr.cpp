/*
 * Brings up analytics and crash reporting and stamps each outgoing event. OnCreate sets the
 * channel and builds the bridge that GAEvent sends through. Start then opens the store, attaches
 * the uploader and reads the user id, in that order, so the launch event goes out with the id
 * filled in.
 */
#include "game/platform/SdkMgr.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/CrashReporter.h"
#include "game/foundation/GUtil.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/AnalyticsUploader.h"
#include "game/platform/CollectorPost.h"
#include "game/platform/VantleBridge.h"

namespace game {
SdkMgr* SdkMgr::Instance() {
  if (SdkMgr* s = Current()) return s;
  eng::GameObject* go = eng::GameObject::Create("SdkMgr");
  eng::World::DontDestroyOnLoad(go);
  return go->AddComponent<SdkMgr>();
}

void SdkMgr::OnCreate() {
  auto cfg = GUtil::GetBuildConfig();
  // Without a build config the channel is the literal text "null", not an empty string.
  channel = cfg ? cfg->_Channel : "null";
  _gaBridge = std::make_unique<GABridge>();
}

void SdkMgr::Start() {
  auto cfg = GUtil::GetBuildConfig();
  const std::string& data = eng::Application::PersistentDataPath();
  // The analytics store. Phone builds start the vendor SDK through the
  // native layer; on the desktop our own store is the SDK.
  auto platform = eng::Application::Platform();
  if (platform == eng::RuntimePlatform::Android || platform == eng::RuntimePlatform::IPhonePlayer) {
    std::string key = cfg ? (platform == eng::RuntimePlatform::Android ? cfg->AndroidUmengID : cfg->IOSUMengID) : "";
    if (VantleBridge::Instance()->VantlebridgeJava())
      VantleBridge::Instance()->Call("InitUmSdk", {key, cfg ? cfg->_Channel : "Umeng"});
  }
  AnalyticsSink::Open(data);
  if (cfg && !cfg->AnalyticsCollectorUrl.empty()) {
    // The manager owns the uploader; the sink gets only a raw pointer, which OnDestroy takes back.
    _uploader = std::make_unique<AnalyticsUploader>(data, cfg->AnalyticsCollectorUrl, CollectorPost);
    AnalyticsSink::SetUploader(_uploader.get());
  }
  userId = GABridge::GetAddtictionUserId();
  // Our SDK's own launch event, as vendor SDKs record a session start.
  GAAttrs launch;
  GAEvent(C_SessionStartEvent, launch);
  StartCrashReporter();
}

void SdkMgr::StartCrashReporter() {
  // Start calls this again after the boot's earlier call; the check makes the later one do
  // nothing.
  if (eng::CrashReporter::IsInstalled()) return;
  auto cfg = GUtil::GetBuildConfig();
  const std::string dir = eng::Application::PersistentDataPath() + "/" + C_CrashFolder;
  eng::CrashReporter::Install(dir, cfg ? cfg->BuglyID : "");
  eng::CrashReporter::AnnouncePrevious(dir);
}

void SdkMgr::OnDestroy() {
  // Detached before the reset, or the sink would keep a pointer to a destroyed uploader.
  if (_uploader) AnalyticsSink::SetUploader(nullptr);
  _uploader.reset();
}

void SdkMgr::GAEvent(const std::string& name, GAAttrs& attrs) {
  // Appends without looking for existing entries, so a list sent twice carries both pairs twice.
  attrs.emplace_back("Channel", channel);
  attrs.emplace_back("User_Id", userId);
  _gaBridge->SendEvent(name, attrs);
}

}  // namespace game
