#pragma once
// One sound cue of a staged moment (intro, death stage): a clip played once,
// after a delay in real time, so it also plays while the game is paused.
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Json.h"

namespace game {

struct PveStageSound {
  static constexpr const char* C_MissingClipLog = "音效资源缺失！！！ 名称：";

  std::string _desc;       // only for the missing-clip message
  float _delayTime = 0;    // seconds of real time before the clip plays
  std::string _clip;       // resource path of the clip ("Audios/caught")

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(PveStageSound, _desc), DB_JF(PveStageSound, _delayTime), DB_JF(PveStageSound, _clip)};
  }

  void Play() const;
  // Each cue in list order.
  static void PlayAll(const std::vector<PveStageSound>& sounds);
};

}  // namespace game
