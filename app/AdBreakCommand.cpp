// `duckbrawl ad-break [--ads MODE]`: the home music plays, the ad manager
// loads a rewarded video and shows it as soon as it is ready; the log tells
// the music volume before, during and after the break and what the caller
// got. With --headless --frames N --screenshot FILE it takes a picture of
// frame N (the video is ready after about 3 s, 120 frames at 40 fps).
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/platform/AdMgr.h"
#include "game/platform/SdkMgr.h"
#include "game/platform/TopOnSdk.h"
#include "game/ui/AudioService.h"

namespace app {
namespace {

using namespace eng;

void LogVolume(const char* when) {
  Log::Info(std::string("ad-break: music volume ") + when + ": " + std::to_string(AudioListener::Volume()));
}

int RunAdBreak(const AppOptions& o) {
  if (!StartEngine(o)) return 1;
  Application::SetTargetFrameRate(40);
  auto* camGo = GameObject::Create("AdBreakCamera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<Camera>()->BackgroundColor = eng::Color{0.3f, 0.55f, 0.8f, 1};
  if (game::AudioService* audio = game::AudioService::Instance()) audio->PlayBgMusic("home");
  game::SdkMgr::Instance();
  game::AdMgr* ads = game::AdMgr::Instance();
  bool shown = false, answered = false;
  uint64_t frames = 0, quitAt = 0;
  while (!Application::QuitRequested() && (o.Frames == 0 || frames < o.Frames) && (quitAt == 0 || frames < quitAt)) {
    Engine::Step();
    ++frames;
    if (!shown && game::TopOnSdk::Instance()->HaveVideo()) {
      shown = true;
      LogVolume("before the break");
      ads->ShowAd(game::AdType::RewardVideo, "", [&](const game::AdSessionResult& r) {
        answered = true;
        Log::Info(std::string("ad-break: the caller got ") + (r.IsRewardEfftive ? "the reward" : "no reward") +
                  (r.IsError ? " (the video failed)" : ""));
        LogVolume("after the break");
        quitAt = frames + 40;
      }, "tag");
    }
    if (shown && !answered && frames % 40 == 0) LogVolume("during the break");
  }
  if (!shown) Log::Info("ad-break: no video became ready");
  StopEngine(o);
  return 0;
}

[[maybe_unused]] const bool S_AdBreakCommandRegistered = [] {
  AddCommand("ad-break", {}, RunAdBreak, "ad-break [--ads MODE] [--headless --frames N --screenshot FILE]");
  return true;
}();

}  // namespace
}  // namespace app
