#pragma once
// The one way the game shows an ad: ShowAd with a handler that receives one
// AdSessionResult. Keeps a rewarded video loading in the background and
// counts ended rewarded-video sessions. A component on the object "AdMgr",
// kept across scenes; one for the run.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/foundation/SceneInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/platform/AdSessionDelegate.h"
#include "game/platform/AdType.h"

namespace game {

class RVAdBridge;
class INAdBridge;

class AdMgr : public SceneInstance<AdMgr> {
 public:
  static constexpr const char* C_TodayKey = "TodayRVFinishedCnt";
  static constexpr const char* C_AllKey = "AllRVFinishedCnt";
  static constexpr const char* C_LastTimeKey = "LastRVAdTSS";
  static constexpr float C_PollSeconds = 1.0f;

  static AdMgr* Instance();
  // The instance, or null; never creates.
  static AdMgr* Current() { return SceneInstance<AdMgr>::Instance(); }

  int32_t TodayRVFinishedCnt = 0;
  int32_t AllRVFinishedCnt = 0;

  // Always true. With no video ready the handler is called before this
  // returns, with no reward.
  bool ShowAd(AdType adType, const std::string& adPId, AdSessionDelegate handler, const std::string& name,
              std::shared_ptr<void> tag = nullptr);
  void AddUpTodayRVFinishedCnt();

  RVAdBridge* RewardVideoBridge() const { return _rvBridge.Get(); }

  void OnCreate() override;
  void Start() override;

 private:
  eng::Routine BackgroundLoading();

  eng::Ref<RVAdBridge> _rvBridge;
  eng::Ref<INAdBridge> _inBridge;
};

}  // namespace game
