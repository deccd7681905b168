/*
 * Keeps an offscreen framebuffer whose colour buffer is handed out as a Texture. Create and Resize
 * only record sizes; Ensure makes the GL objects when BindForDrawing or ReadPixels first needs
 * them, and again after a resize or a new context generation. The Texture object stays the same
 * throughout while its GL id changes, so holders should ask it for the id each time.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

// Makes no GL calls, so it works before a context exists. A size outside 1..8192 gives null, which
// callers must check.
std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    Log::Error("render texture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  // The constructor is private, which rules out make_shared here.
  std::shared_ptr<RenderTexture> rt(new RenderTexture());
  rt->_width = width;
  rt->_height = height;
  rt->_depthBits = depthBits;
  rt->_color.reset(new Texture());
  rt->_color->_external = true;
  rt->_color->_width = width;
  rt->_color->_height = height;
  return rt;
}

// Others may still hold the colour Texture when the target dies. Its id is set to 0 so they do not
// keep the name of a deleted GL texture.
RenderTexture::~RenderTexture() {
  Free();
  if (_color) _color->_id = 0;
}

void RenderTexture::Free() {
  if (Renderer::HasContext() && _context == Renderer::ContextGeneration()) {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    if (_color && _color->_id) glDeleteTextures(1, &_color->_id);
  }
  _fbo = _depth = 0;
  if (_color) _color->_id = 0;
}

// Sizes of zero or less are ignored and larger ones are cut to 8192. A real change discards the
// picture, and the next Ensure allocates the new storage.
void RenderTexture::Resize(int width, int height) {
  if (width <= 0 || height <= 0 || (width == _width && height == _height)) return;
  Free();
  _width = std::min(width, 8192);
  _height = std::min(height, 8192);
  _color->_width = _width;
  _color->_height = _height;
}

bool RenderTexture::Ensure() {
  if (!Renderer::HasContext()) return false;
  if (_fbo && _context == Renderer::ContextGeneration()) return true;
  // The old names, if there are any, come from an earlier context generation and must not be
  // deleted in this one.
  _fbo = _depth = 0;
  _color->_id = 0;
  _context = Renderer::ContextGeneration();
  glGenTextures(1, &_color->_id);
  glBindTexture(GL_TEXTURE_2D, _color->_id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The storage was made here, so the Texture's own bookkeeping is set to match it.
  _color->_context = _context;
  _color->_dirty = false;
  _color->_paramsDirty = false;
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color->_id, 0);
  // Whatever positive number of bits was asked for, the buffer is 24-bit depth with 8-bit stencil.
  // With 0 there is no depth buffer, and depth tests then pass.
  if (_depthBits > 0) {
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("render texture framebuffer incomplete: " + std::to_string(status));
    // The partial objects are released, so _fbo is 0 again and the next use makes a fresh attempt.
    Free();
    return false;
  }
  return true;
}

bool RenderTexture::BindForDrawing() {
  // Ensure comes first because it leaves the window's framebuffer bound after creating the
  // objects.
  if (!Ensure()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glViewport(0, 0, _width, _height);
  return true;
}

std::vector<uint8_t> RenderTexture::ReadPixels() {
  std::vector<uint8_t> out;
  if (!Ensure()) return out;
  // Four bytes per pixel: a 256 x 128 target gives 131072 bytes.
  out.resize(static_cast<size_t>(_width) * _height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Cameras draw render textures upside down (v = 0 at the top), so GL's
  // bottom-up rows already come out top row first.
  return out;
}

}  // namespace eng
