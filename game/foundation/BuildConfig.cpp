#include "game/foundation/BuildConfig.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/foundation/ChannelType.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/foundation/GUtil.h"

namespace game {
namespace {
// The kept settings record; released by GetChannelType.
std::shared_ptr<BuildConfig> g_config;
}  // namespace

std::shared_ptr<BuildConfig> LoadBuildConfig() {
  auto text = eng::Resources::LoadText("BuildConfig");
  if (!text) return nullptr;
  auto cfg = std::make_shared<BuildConfig>();
  if (auto err = eng::JsonRead(*text, *cfg)) {
    eng::Log::Error("BuildConfig: " + err->Message);
    return nullptr;
  }
  return cfg;
}

ChannelType ChannelFromText(std::string_view c) {
  if (c == "IOS") return ChannelType::iOS;
  if (c == "Taptap") return ChannelType::TapTap;
  if (c == "KuaiBao") return ChannelType::HaoYouKuaibao;
  if (c == "MoMoYu") return ChannelType::MoMoYu;
  if (c == "KuKuPao") return ChannelType::KuKuPao;
  if (c == "4399") return ChannelType::C4399;
  if (c == "233") return ChannelType::C233;
  if (c == "Youhaoduo") return ChannelType::YouHaoDuo;
  if (c == "DYMiniGame") return ChannelType::DYMiniGame;
  return ChannelType::None;
}

void GUtil::DelayCall(float delaySec, std::function<void()> handler, bool ignoreTimeScale) {
  DelayCallUtil::DelayCall(delaySec, std::move(handler), ignoreTimeScale);
}

std::shared_ptr<BuildConfig> GUtil::GetBuildConfig() {
  if (!g_config) g_config = LoadBuildConfig();
  return g_config;
}

void GUtil::ReleaseBuildConfig() { g_config.reset(); }

ChannelType GUtil::GetChannelType() {
  auto cfg = GetBuildConfig();
  ChannelType t = cfg ? ChannelFromText(cfg->_Channel) : ChannelType::None;
  ReleaseBuildConfig();
  return t;
}

bool GUtil::IsDyChannel() { return GetChannelType() == ChannelType::DYMiniGame; }

}  // namespace game
