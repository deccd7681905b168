#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// Distribution channel of the build.
enum class ChannelType : int32_t {
  None = 0,
  iOS = 1,
  TapTap = 2,
  HaoYouKuaibao = 3,
  MoMoYu = 4,
  KuKuPao = 5,
  C4399 = 6,
  C233 = 7,
  YouHaoDuo = 8,
  DYMiniGame = 9,
};

// Exact, case-sensitive match of the build's channel text.
ChannelType ChannelFromText(std::string_view channel);

}  // namespace game
