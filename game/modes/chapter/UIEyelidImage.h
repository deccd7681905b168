#pragma once
// The closing-eyes overlay: two dark lids that meet in the middle of the
// screen. The image's material parameter "_Param" drives it; its second
// component is how far the eyes are open (1 open, 0 shut), the first the
// softness of the lids' edges as a share of the screen height.
#include <string_view>

#include "engine/core/MathTypes.h"
#include "engine/ui/Graphic.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIEyelidImage : public eng::Graphic {
 public:
  static constexpr const char* C_ParamName = "_Param";

  eng::Vec4 Param{0.6f, 1, 1, 1};

  static void Reflect(eng::TypeInfo& t);

  // The material's vector parameters; only "_Param" exists.
  void SetVector(std::string_view name, eng::Vec4 v);
  eng::Vec4 GetVector(std::string_view name) const;

  void PopulateMesh(eng::UiMeshBuilder& out, float alpha) override;
};

}  // namespace game
