#pragma once
// A texture used as UI art, with the border (pixels: left, bottom, right,
// top) that a sliced image keeps unstretched. Loaded by path: "Sprites/Panel"
// is Sprites/Panel.png with an optional Sprites/Panel.json {"Border": [l,b,r,t]}.
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

namespace eng {

class Texture;

struct Sprite {
  std::shared_ptr<Texture> Tex;
  Vec4 Border{0};
  std::string Path;
  int Width() const;
  int Height() const;

  // Cached by path; absent (logged) when the image is missing.
  static std::shared_ptr<Sprite> Load(const std::string& path);
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> tex, Vec4 border = Vec4(0));
};

}  // namespace eng
