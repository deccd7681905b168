#pragma once
// A sprite or a plain colour over the element's rectangle: stretched
// (Simple), nine-sliced by the sprite's border (Sliced), or cut to a fill
// amount horizontally, vertically or radially (Filled: bars, timers).
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

struct Sprite;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
// Horizontal origins: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
 public:
  std::string SpritePath;  // resource path; empty: plain colour
  ImageType Type = ImageType::Simple;
  FillMethod Method = FillMethod::Horizontal;
  int FillOrigin = 0;
  float FillAmount = 1;
  bool FillClockwise = true;
  bool PreserveAspect = false;
  float SliceScale = 1;  // canvas units per border pixel

  static void Reflect(TypeInfo& t);

  std::shared_ptr<Sprite> GetSprite();
  void SetSprite(std::shared_ptr<Sprite> s);
  void SetSpritePath(const std::string& path);
  void SetFillAmount(float f);
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  void PopulateMesh(UiMeshBuilder& out, float alpha) override;
  std::shared_ptr<Texture> MainTexture() override;

 private:
  void Sliced(UiMeshBuilder& out, const struct UiRect& r, Vec4 color);
  void Filled(UiMeshBuilder& out, const struct UiRect& r, Vec4 color);
  std::shared_ptr<Sprite> _sprite;
  std::string _loadedPath;
};

}  // namespace eng
