#pragma once
// UI art: a rectangle of a texture, with the border (pixels: left, bottom,
// right, top) that a sliced image keeps unstretched. Loaded by path: a path
// listed in the sprite atlas (Sprites/Atlas.json, see assets/Sprites) is that
// rectangle of Sprites/Atlas.png, so every such sprite shares one texture;
// any other path "X/Y" is X/Y.png on its own, with an optional X/Y.json
// {"Border": [l,b,r,t]}.
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

namespace eng {

class Texture;

struct Sprite {
  std::shared_ptr<Texture> Tex;
  Vec4 Border{0};
  // The sprite's part of the texture: u, v of its top-left and bottom-right
  // corners (v = 0 is the texture's top row).
  Vec4 UvRect{0, 0, 1, 1};
  std::string Path;
  int PixelWidth = 0, PixelHeight = 0;  // the rectangle's size; 0: the texture's
  // Size in pixels: the rectangle's, or the whole texture's.
  int Width() const;
  int Height() const;
  // A point of the sprite (0..1 over its own rectangle) in texture u, v.
  Vec2 TexCoord(Vec2 uv) const { return {UvRect.x + (UvRect.z - UvRect.x) * uv.x, UvRect.y + (UvRect.w - UvRect.y) * uv.y}; }

  // Cached by path; absent (logged) when the image is missing.
  static std::shared_ptr<Sprite> Load(const std::string& path);
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> tex, Vec4 border = Vec4(0));
};

}  // namespace eng
