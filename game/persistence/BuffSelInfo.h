#pragma once
// One buff chosen in a run, as both run caches keep it.
#include <tuple>

#include "engine/core/Json.h"
#include "game/config/BuffType.h"

namespace game {

struct BuffSelInfo {
  int SelBuffId = 0;     // BuffCfg row id
  int SelMult = 0;       // 1, or more when multiplied by an ad
  int SelBuffBInt = 0;   // the amount after wave scaling
  int SelBuffBInt2 = 0;  // the second amount
  BuffType SelBType = static_cast<BuffType>(0);

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(BuffSelInfo, SelBuffId), DB_JF(BuffSelInfo, SelMult), DB_JF(BuffSelInfo, SelBuffBInt),
                      DB_JF(BuffSelInfo, SelBuffBInt2), DB_JF(BuffSelInfo, SelBType)};
  }
};

}  // namespace game
