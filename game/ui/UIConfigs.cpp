/*
 * Looks up shared curve and sound presets by name with a linear search that ignores case, so with
 * duplicate names the first entry wins.
 */
#include <algorithm>
#include <cctype>

#include "engine/core/Reflection.h"
#include "game/ui/UIAudioCfg.h"
#include "game/ui/UICurveCfg.h"

namespace game {

DB_REGISTER_COMPONENT(UICurveCfg);
DB_REGISTER_COMPONENT(UIAudioCfg);

namespace {
// The sizes are compared first because std::equal would otherwise read past the end of a shorter
// b.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

void UICurveCfg::Reflect(eng::TypeInfo& t) { t.Field("CurveDatas", &UICurveCfg::CurveDatas); }

// The result points into CurveDatas, so changing that vector can leave it dangling.
const eng::KeyCurve* UICurveCfg::GetCurve(const std::string& name) const {
  for (auto& c : CurveDatas)
    if (SameIgnoringCase(c.Name, name)) return &c.Curve;
  return nullptr;
}

void UIAudioCfg::Reflect(eng::TypeInfo& t) { t.Field("AudioDatas", &UIAudioCfg::AudioDatas); }

bool UIAudioCfg::GetAudio(const std::string& name, std::string& resName) const {
  resName.clear();
  // An empty name finds nothing, even if a preset's own name is empty.
  if (name.empty()) return false;
  for (auto& a : AudioDatas)
    if (SameIgnoringCase(a.Name, name)) {
      resName = a.ResName;
      return true;
    }
  return false;
}

}  // namespace game
