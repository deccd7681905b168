/*
 * Resolves a path to a piece of a texture, first through the shared atlas index and then as an
 * image of its own. Sprite::Load asks Resources for a Sprite, and the loader registered here
 * routes that to LoadSprite. Both routes fill the same struct, so callers can use UvRect and
 * Border without knowing where the pixels came from.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace eng {

int Sprite::Width() const { return PixelWidth > 0 ? PixelWidth : Tex ? Tex->Width() : 0; }
int Sprite::Height() const { return PixelHeight > 0 ? PixelHeight : Tex ? Tex->Height() : 0; }

namespace {

constexpr const char* C_AtlasPath = "Sprites/Atlas";

// A border that is not an array of four is ignored whole; within such an array, an element that is
// not a number stays 0.
Vec4 ReadBorder(const Json& meta) {
  Vec4 border(0);
  if (!meta.is_object() || !meta.contains("Border")) return border;
  const Json& b = meta["Border"];
  if (b.is_array() && b.size() == 4)
    for (int i = 0; i < 4; ++i)
      if (b[i].is_number()) border[i] = b[i].get<float>();
  return border;
}

// The atlas entry of a path: absent when the atlas does not list it. An
// entry whose rectangle leaves the atlas is refused (logged), not drawn from
// the wrong pixels.
std::shared_ptr<Sprite> FromAtlas(const std::string& path) {
  auto index = Resources::LoadJson(C_AtlasPath);
  if (!index || !index->is_object() || !index->contains("Sprites") || !(*index)["Sprites"].is_object()) return nullptr;
  const Json& all = (*index)["Sprites"];
  auto e = all.find(path);
  if (e == all.end()) return nullptr;
  const Json* rect = e->is_object() && e->contains("Rect") ? &(*e)["Rect"] : nullptr;
  int v[4] = {0, 0, 0, 0};
  bool ok = rect && rect->is_array() && rect->size() == 4;
  for (int i = 0; ok && i < 4; ++i) {
    ok = (*rect)[i].is_number_integer();
    if (ok) v[i] = (*rect)[i].get<int>();
  }
  auto tex = ok ? Resources::Load<Texture>(C_AtlasPath) : nullptr;
  if (!ok || !tex || v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > tex->Width() ||
      v[1] + v[3] > tex->Height()) {
    Log::Error("sprite atlas: bad entry for '" + path + "'");
    // LoadSprite treats this like an unlisted path and goes on to try a separate image.
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->Tex = tex;
  s->Path = path;
  s->PixelWidth = v[2];
  s->PixelHeight = v[3];
  float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
  // Rect is x, y, width, height in pixels: {64, 0, 32, 32} in a 256 x 128 atlas gives u 0.25 to
  // 0.375 and v 0 to 0.25.
  s->UvRect = Vec4(static_cast<float>(v[0]) / tw, static_cast<float>(v[1]) / th, static_cast<float>(v[0] + v[2]) / tw,
                   static_cast<float>(v[1] + v[3]) / th);
  s->Border = ReadBorder(*e);
  return s;
}

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
  if (auto s = FromAtlas(path)) return s;
  auto tex = Resources::Load<Texture>(path);
  if (!tex) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->Tex = tex;
  s->Path = path;
  if (auto meta = Resources::LoadJson(path)) s->Border = ReadBorder(*meta);
  return s;
}
// The constant exists for its initialiser, which registers the loader during static
// initialisation.
[[maybe_unused]] const bool C_registered = [] {
  Resources::RegisterLoader<Sprite>(LoadSprite);
  return true;
}();
}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  if (path.empty()) return nullptr;
  return Resources::Load<Sprite>(path);
}

// Builds a new sprite on each call, outside the cache; UvRect keeps its default, the whole
// texture.
std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->Tex = std::move(tex);
  s->Border = border;
  return s;
}

}  // namespace eng
