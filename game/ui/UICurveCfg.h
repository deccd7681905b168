#pragma once
// Named curve presets shared by every button ("Normal" is the press squeeze).
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/KeyCurve.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UICurveCfg : public eng::Component {
 public:
  struct CurveData {
    std::string Name;
    eng::KeyCurve Curve;
    static constexpr auto JsonFields() { return std::tuple{DB_JF(CurveData, Name), DB_JF(CurveData, Curve)}; }
  };
  std::vector<CurveData> CurveDatas;

  static void Reflect(eng::TypeInfo& t);
  // The first preset whose name matches ignoring case; null otherwise.
  const eng::KeyCurve* GetCurve(const std::string& name) const;
};

}  // namespace game
