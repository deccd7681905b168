#pragma once
// A texture over the element's rectangle (render targets, previews).
// UvRect (x, y, w, h) picks the part of the texture, (0, 0) its top-left.
#include <memory>

#include "engine/ui/Graphic.h"

namespace eng {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> Tex;
  Vec4 UvRect{0, 0, 1, 1};  // set from code

  static void Reflect(TypeInfo& t);
  void SetTexture(std::shared_ptr<Texture> t) { Tex = std::move(t); }
  std::shared_ptr<Texture> GetTexture() const { return Tex; }

  void PopulateMesh(UiMeshBuilder& out, float alpha) override;
  std::shared_ptr<Texture> MainTexture() override { return Tex; }
};

}  // namespace eng
