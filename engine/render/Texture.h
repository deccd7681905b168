#pragma once
// A 2D RGBA8 texture. Rows are given top row first and v = 0 samples the top
// row, for loaded images, pixel uploads and render textures alike, so a quad
// with (0,0) at its top-left corner shows every texture upright.
//
// Textures may be created with no GL context (headless runs): the pixels are
// kept and uploaded on the first Id() once a context exists.
//
//   auto t = eng::Resources::Load<eng::Texture>("UI/Icons/coin");  // coin.png
//   auto a = eng::Texture::Create(1024, 1024);                     // blank atlas
//   a->SetPixels(x, y, w, h, rgba);                                // sub-rect update
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A texture of width x height filled with transparent black.
  static std::shared_ptr<Texture> Create(int width, int height);
  // From width*height*4 bytes of RGBA, top row first. Absent for bad sizes.
  static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba);
  // From PNG (or any stb_image format) bytes; absent with an error logged.
  static std::shared_ptr<Texture> FromImageBytes(const std::vector<uint8_t>& bytes, const std::string& name = "");
  // A 1x1 white texture (for untextured UI quads).
  static std::shared_ptr<Texture> White();

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Textures are numbered in the order they are made: a key that sorts the
  // same in every run, where their addresses do not.
  uint64_t Serial() const { return _serial; }

  // Replaces a sub-rectangle (rows top first). Out-of-range rects are clipped.
  void SetPixels(int x, int y, int w, int h, const uint8_t* rgba);
  // The CPU copy of the pixels (empty for render-texture colour buffers).
  const std::vector<uint8_t>& Pixels() const { return _pixels; }

  void SetFilter(TextureFilter f);
  void SetWrap(TextureWrap w);

  // The GL texture name, uploading pending pixels first; 0 with no context.
  unsigned Id();
  // Binds to the given texture unit (0 when there is no context).
  void Bind(int unit = 0);

 private:
  friend class RenderTexture;
  Texture() = default;
  void Upload();
  static uint64_t NextSerial();
  uint64_t _serial = NextSerial();
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
  unsigned _id = 0;
  bool _dirty = true;
  bool _external = false;  // owned by a RenderTexture
  uint64_t _context = 0;   // context generation the GL name belongs to
  TextureFilter _filter = TextureFilter::Linear;
  TextureWrap _wrap = TextureWrap::Clamp;
  bool _paramsDirty = true;
};

}  // namespace eng
