#pragma once
// The one sending point of analytics: stamps every event with the channel
// and the user id and hands it to the bridge. It also starts our analytics
// store (and its collector upload, when the build names one) and the crash
// reporter. A component on the object "SdkMgr", kept across scenes.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/foundation/SceneInstance.h"
#include "game/platform/GABridge.h"

namespace game {

class AnalyticsUploader;

class SdkMgr : public SceneInstance<SdkMgr> {
 public:
  static constexpr const char* C_CrashFolder = "crashes";
  static constexpr const char* C_SessionStartEvent = "SessionStart";

  // "Taptap" until the manager is first made; then the build's channel.
  static inline std::string channel = "Taptap";
  // "1" until the manager starts; then the anonymous user id.
  std::string userId = "1";

  static SdkMgr* Instance();
  // The instance, or null; never creates.
  static SdkMgr* Current() { return SceneInstance<SdkMgr>::Instance(); }

  // Adds "Channel" and "User_Id" to attrs (the caller's list changes) and
  // sends the event.
  void GAEvent(const std::string& name, GAAttrs& attrs);

  // Starts the crash reporter (and announces the reports of earlier runs)
  // once; the boot calls it before the consent and the real-name step.
  static void StartCrashReporter();

  // The collector upload, when the build names a collector.
  AnalyticsUploader* Uploader() const { return _uploader.get(); }

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<GABridge> _gaBridge;
  std::unique_ptr<AnalyticsUploader> _uploader;
};

}  // namespace game
