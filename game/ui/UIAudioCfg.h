#pragma once
// Named sound presets shared by every button ("Click" is the tap sound).
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Json.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIAudioCfg : public eng::Component {
 public:
  struct AudioData {
    std::string Name;
    std::string ResName;
    static constexpr auto JsonFields() { return std::tuple{DB_JF(AudioData, Name), DB_JF(AudioData, ResName)}; }
  };
  std::vector<AudioData> AudioDatas;

  static void Reflect(eng::TypeInfo& t);
  // True with the sound name of the first preset whose name matches
  // ignoring case; false with an empty name otherwise.
  bool GetAudio(const std::string& name, std::string& resName) const;
};

}  // namespace game
