#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace eng {

int Sprite::Width() const { return Tex ? Tex->Width() : 0; }
int Sprite::Height() const { return Tex ? Tex->Height() : 0; }

namespace {
std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
  auto tex = Resources::Load<Texture>(path);
  if (!tex) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->Tex = tex;
  s->Path = path;
  if (auto meta = Resources::LoadJson(path); meta && meta->is_object() && meta->contains("Border")) {
    const Json& b = (*meta)["Border"];
    if (b.is_array() && b.size() == 4)
      for (int i = 0; i < 4; ++i)
        if (b[i].is_number()) s->Border[i] = b[i].get<float>();
  }
  return s;
}
[[maybe_unused]] const bool C_registered = [] {
  Resources::RegisterLoader<Sprite>(LoadSprite);
  return true;
}();
}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  if (path.empty()) return nullptr;
  return Resources::Load<Sprite>(path);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->Tex = std::move(tex);
  s->Border = border;
  return s;
}

}  // namespace eng
