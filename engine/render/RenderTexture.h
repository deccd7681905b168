#pragma once
// An offscreen colour (RGBA8) + depth (24-bit) target a Camera can render
// into. Its ColorTexture() is an ordinary Texture (v = 0 is the top row), so
// the UI shows it like any image. GL objects are made lazily on first use.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class RenderTexture {
 public:
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  int DepthBits() const { return _depthBits; }
  void Resize(int width, int height);

  // The colour buffer as a texture; the same object for the target's life.
  std::shared_ptr<Texture> ColorTexture() const { return _color; }

  // Binds the framebuffer for drawing (viewport set to the full size); false
  // when there is no GL context or the framebuffer is incomplete.
  bool BindForDrawing();
  // The pixels, RGBA top row first; empty without a context.
  std::vector<uint8_t> ReadPixels();

 private:
  RenderTexture() = default;
  bool Ensure();
  void Free();
  int _width = 0;
  int _height = 0;
  int _depthBits = 24;
  unsigned _fbo = 0;
  unsigned _depth = 0;
  uint64_t _context = 0;
  std::shared_ptr<Texture> _color;
};

}  // namespace eng
