/*
 * Holds an image as RGBA bytes in memory and mirrors it to a GL texture when one is needed.
 * Creating and editing touch only the bytes and the dirty flags; Id, and Bind through it, run
 * Upload when something is pending or the context has changed. The bytes are kept after the
 * upload, so the GL side can be rebuilt in a new context. Textures marked external skip the pixel
 * path.
 */
#include "engine/render/Texture.h"

#include "engine/render/Gl.h"
#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace eng {

// Numbers start at 1, and the atomic counter keeps them distinct when textures are made on several
// threads.
uint64_t Texture::NextSerial() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

Texture::~Texture() {
  // A name from an older context may by now belong to another object in the current one, so only a
  // name of this generation is deleted.
  if (_id && !_external && Renderer::HasContext() && _context == Renderer::ContextGeneration()) glDeleteTextures(1, &_id);
}

std::shared_ptr<Texture> Texture::Create(int width, int height) {
  // The limit also bounds memory: 16384 x 16384 x 4 bytes is 1 GiB.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    Log::Error("texture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->_width = width;
  t->_height = height;
  t->_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba) {
  auto t = Create(width, height);
  if (t && rgba) std::memcpy(t->_pixels.data(), rgba, t->_pixels.size());
  return t;
}

std::shared_ptr<Texture> Texture::FromImageBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
  int w = 0, h = 0, n = 0;
  // stb_image takes the length as an int, so a larger buffer could not be described to it.
  if (bytes.empty() || bytes.size() > 0x7fffffff) {
    Log::Error("cannot read image " + name);
    return nullptr;
  }
  // The last argument forces four channels whatever the file stores; n receives the file's own
  // count.
  uint8_t* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    Log::Error("cannot read image " + name + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    return nullptr;
  }
  auto t = FromPixels(w, h, data);
  stbi_image_free(data);
  return t;
}

// All callers share this one object, so a change to its pixels, filter or wrap shows everywhere it
// is used.
std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white = [] {
    const uint8_t px[4] = {255, 255, 255, 255};
    return FromPixels(1, 1, px);
  }();
  return white;
}

void Texture::SetPixels(int x, int y, int w, int h, const uint8_t* rgba) {
  if (_external || !rgba || w <= 0 || h <= 0) return;
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(_width, x + w), y1 = std::min(_height, y + h);
  for (int row = y0; row < y1; ++row) {
    // The source keeps its full row stride while clipped pixels are skipped. With _width 10, x =
    // -2 and w = 5, x0 is 0 and x1 is 3: each row skips 2 source pixels and copies 3.
    const uint8_t* src = rgba + (static_cast<size_t>(row - y) * w + (x0 - x)) * 4;
    uint8_t* dst = _pixels.data() + (static_cast<size_t>(row) * _width + x0) * 4;
    // For a rectangle wholly to one side the difference is zero or negative, and a negative one
    // would turn into a huge size_t.
    if (x1 > x0) std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * 4);
  }
  _dirty = true;
}

void Texture::SetFilter(TextureFilter f) {
  _filter = f;
  _paramsDirty = true;
}
void Texture::SetWrap(TextureWrap w) {
  _wrap = w;
  _paramsDirty = true;
}

void Texture::Upload() {
  if (!Renderer::HasContext()) return;
  if (_context != Renderer::ContextGeneration()) {
    if (_external) return;  // the render texture recreates it
    // The old name went with its context, so it is forgotten, not deleted, and both flags force a
    // full rebuild from _pixels.
    _id = 0;
    _dirty = true;
    _paramsDirty = true;
  }
  if (!_id) {
    glGenTextures(1, &_id);
    _context = Renderer::ContextGeneration();
    _dirty = true;
    _paramsDirty = true;
  }
  glBindTexture(GL_TEXTURE_2D, _id);
  if (_dirty && !_external) {
    // This is context-wide state and stays at 1 after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
    _dirty = false;
  }
  if (_paramsDirty) {
    GLint f = _filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    GLint wr = _wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Only level 0 exists. GL's default minifying filter expects mipmaps, and with it the texture
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wr);
    _paramsDirty = false;
  }
}

unsigned Texture::Id() {
  if (!Renderer::HasContext()) return 0;
  if (!_id || _dirty || _paramsDirty || _context != Renderer::ContextGeneration()) Upload();
  // Upload leaves an external texture of an older context alone, so the check answers 0 here and
  // not a stale name.
  return _context == Renderer::ContextGeneration() ? _id : 0;
}

void Texture::Bind(int unit) {
  if (!Renderer::HasContext()) return;
  // The unit is selected before Id runs, because Upload binds to the active unit and would
  // otherwise replace another unit's texture.
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, Id());
}

namespace {
// "UI/coin" -> UI/coin.png (or .jpg) under the assets folder.
const bool S_TextureLoader = [] {
  // Registered during static initialisation; the bool exists only to make the lambda run. An
  // unresolved path answers null without a log entry here, while a file that yields no bytes is
  // reported by FromImageBytes.
  Resources::RegisterLoader<Texture>([](const std::string& path) -> std::shared_ptr<Texture> {
    auto file = Resources::Resolve(path, {".png", ".jpg", ".jpeg", ".tga", ".bmp"});
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Texture::FromImageBytes(bytes, path);
  });
  return true;
}();
}  // namespace

}  // namespace eng
