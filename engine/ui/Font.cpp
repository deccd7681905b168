/*
 * Finds and opens font faces and turns characters into coverage in one shared atlas. A glyph
 * request tries the cache, then renders the character through FreeType or scales its picture,
 * packs the result in rows and widens the range of changed rows that AtlasTexture uploads later.
 * Emptying a full atlas also drops the cached glyphs, so coordinates taken before it no longer
 * hold. The face carries one current pixel size for all callers, so scaled reads go through
 * SetSize first.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RichText.h"

namespace eng {

namespace {
constexpr int C_FirstAtlasSize = 1024;
constexpr int C_MaxAtlasSize = 2048;
constexpr int C_Pad = 2;

// Built on first use. A failed start is kept as null, so it is logged once. Nothing shuts the
// library down, so fonts held in statics can still release their faces at exit.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::Error("ui: FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

bool LooksCjk(const std::string& name) {
  std::string n = name;
  // tolower needs a value in the unsigned char range, so name bytes above 127 must not arrive
  // negative.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* k : {"wqy", "cjk", "droidsansfallback", "notosanssc", "uming", "ukai", "arphic"})
    if (n.find(k) != std::string::npos) return true;
  return false;
}
}  // namespace

Font::~Font() {
  if (_face) FT_Done_Face(Face(_face));
}

std::string Font::FindDefaultFontFile() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("DB_UI_FONT"); env && IsFile(env)) return env;
  // A font shipped with the game wins over the system's.
  if (!Resources::Root().empty()) {
    fs::path dir = fs::path(Resources::Root()) / "Fonts";
    std::error_code ec;
    if (fs::is_directory(dir, ec))
      for (auto& e : fs::directory_iterator(dir, ec)) {
        // Names are not checked for CJK here, and the first match wins. Directory order is
        // unspecified, so a single font in the folder keeps the choice fixed. The test is
        // case-sensitive: "A.TTF" is passed over.
        auto ext = e.path().extension().string();
        if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") return e.path().string();
      }
  }
  const char* standard = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  if (IsFile(standard)) return standard;
  // Any CJK-capable font in the system font folders.
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    // An error ends the walk of this root, and the next root is tried.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      auto ext = it->path().extension().string();
      if ((ext == ".ttf" || ext == ".ttc" || ext == ".otf") && LooksCjk(it->path().filename().string()))
        return it->path().string();
    }
  }
  return {};
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    // Set before the search so that failure is remembered too: later calls return null without
    // scanning the disk or logging again.
    tried = true;
    std::string file = FindDefaultFontFile();
    if (file.empty()) Log::Error("ui: no font with Chinese glyphs was found (set DB_UI_FONT)");
    else font = FromFile(file);
  }
  return font;
}

std::shared_ptr<Font> Font::FromFile(const std::string& file, int faceIndex) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.c_str(), faceIndex, &face) != 0 || !face) {
    Log::Error("ui: cannot open the font " + file);
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // The constructor is private, so make_shared cannot reach it. Once _face is set, the destructor
  // releases the face.
  std::shared_ptr<Font> f(new Font());
  f->_face = face;
  f->_file = file;
  // The atlas size starts at 0, at which Pack refuses every glyph.
  f->ResetAtlas(C_FirstAtlasSize);
  return f;
}

bool Font::SetSize(int px) {
  if (px == _curSize) return true;
  // Width 0 tells FreeType to use the height for both. On failure _curSize keeps its old value, so
  // the next call tries again.
  if (FT_Set_Pixel_Sizes(Face(_face), 0, static_cast<FT_UInt>(px)) != 0) return false;
  _curSize = px;
  return true;
}

Font::Metrics Font::GetMetrics(int px) {
  px = std::clamp(px, 1, 512);
  if (auto it = _metrics.find(px); it != _metrics.end()) return it->second;
  Metrics m;
  if (SetSize(px)) {
    auto& sm = Face(_face)->size->metrics;
    // FreeType measures in 1/64 pixel: 1216 becomes 19.
    m.Ascender = static_cast<float>(sm.ascender) / 64.f;
    m.Descender = static_cast<float>(sm.descender) / 64.f;
    m.LineHeight = static_cast<float>(sm.height) / 64.f;
    if (m.LineHeight <= 0) m.LineHeight = m.Ascender - m.Descender;
  }
  // Stored even when the size could not be set, so that size then keeps answering zeros.
  _metrics[px] = m;
  return m;
}

// A picture counts even if the face lacks the character; index 0 is FreeType's missing glyph.
bool Font::HasCharacter(char32_t cp) { return _pictures.count(cp) || FT_Get_Char_Index(Face(_face), cp) != 0; }

float Font::Kerning(char32_t a, char32_t b, int px) {
  if (!FT_HAS_KERNING(Face(_face)) || !SetSize(px)) return 0;
  FT_Vector k{};
  FT_Get_Kerning(Face(_face), FT_Get_Char_Index(Face(_face), a), FT_Get_Char_Index(Face(_face), b),
                 FT_KERNING_DEFAULT, &k);
  return static_cast<float>(k.x) / 64.f;
}

void Font::ResetAtlas(int size) {
  _atlasSize = size;
  _atlas.assign(static_cast<size_t>(size) * size * 4, 0);
  // Colour is white even where alpha is 0, so glyph drawing writes alpha alone and filtered edges
  // do not darken.
  for (size_t i = 0; i < _atlas.size(); i += 4) _atlas[i] = _atlas[i + 1] = _atlas[i + 2] = 255;
  _penX = _penY = _rowH = 0;
  // The whole atlas counts as changed, so old glyphs are also cleared from a texture of the same
  // size.
  _dirtyMinY = 0;
  _dirtyMaxY = size;
  // This ends the life of references GetGlyph returned earlier; a caller must not hold one across
  // another request.
  _glyphs.clear();
  ++_generation;
}

// Fills rows left to right, each as high as its tallest glyph. The padding leaves one empty pixel
// on every side so that filtering does not pick up a neighbour. In an empty atlas a 30x40 glyph
// lands at (1, 1) and moves the pen to 32 with row height 42; the next row's glyphs start at y 43.
// False means no room, though the pen may already have moved to a new row.
bool Font::Pack(int w, int h, int& x, int& y) {
  if (w + C_Pad > _atlasSize || h + C_Pad > _atlasSize) return false;
  if (_penX + w + C_Pad > _atlasSize) {
    _penX = 0;
    _penY += _rowH;
    _rowH = 0;
  }
  if (_penY + h + C_Pad > _atlasSize) return false;
  x = _penX + 1;
  y = _penY + 1;
  _penX += w + C_Pad;
  _rowH = std::max(_rowH, h + C_Pad);
  return true;
}

const Font::Glyph& Font::GetGlyph(char32_t cp, int px) {
  px = std::clamp(px, 1, 512);
  // The low 12 bits hold the size, which the clamp keeps at 512 or less, and the character sits
  // above them: 'A' (0x41) at 24 pixels gives 0x41018. SetPicture relies on this layout.
  uint64_t key = (static_cast<uint64_t>(cp) << 12) | static_cast<uint64_t>(px);
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  Glyph g;
  if (_pictures.count(cp)) {
    DrawPicture(cp, px, g);
    // Stored after drawing, because drawing may empty the map. A picture that did not fit is kept
    // with zero size but still advances the pen.
    return _glyphs[key] = g;
  }
  FT_Face face = Face(_face);
  FT_UInt index = FT_Get_Char_Index(face, cp);
  // With index 0 the face's missing-glyph shape is still rendered, and Found tells the caller.
  g.Found = index != 0;
  if (SetSize(px) && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    FT_GlyphSlot slot = face->glyph;
    g.Advance = static_cast<float>(slot->advance.x) / 64.f;
    g.BearingX = slot->bitmap_left;
    g.BearingY = slot->bitmap_top;
    int w = static_cast<int>(slot->bitmap.width), h = static_cast<int>(slot->bitmap.rows);
    // A space has no bitmap: it keeps its advance and takes no atlas room.
    if (w > 0 && h > 0) {
      int x = 0, y = 0;
      if (!Pack(w, h, x, y)) {
        // Full: grow once, then start over with an empty atlas.
        ResetAtlas(std::min(C_MaxAtlasSize, _atlasSize * 2));
        // The rendered bitmap belongs to the face, so it survives the reset and can be packed
        // again.
        if (!Pack(w, h, x, y)) return _glyphs[key] = g;
      }
      for (int row = 0; row < h; ++row) {
        // Source rows are pitch bytes apart, which can be more than the glyph's width.
        const unsigned char* src = slot->bitmap.buffer + row * slot->bitmap.pitch;
        uint8_t* dst = &_atlas[(static_cast<size_t>(y + row) * _atlasSize + x) * 4];
        for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
      }
      g.X = x, g.Y = y, g.W = w, g.H = h;
      _dirtyMinY = std::min(_dirtyMinY, y);
      _dirtyMaxY = std::max(_dirtyMaxY, y + h);
    }
  }
  return _glyphs[key] = g;
}

std::shared_ptr<Font> Font::FromDescription(const std::string& path) {
  static std::unordered_map<std::string, std::shared_ptr<Font>> made;
  if (auto it = made.find(path); it != made.end()) return it->second;
  std::shared_ptr<Font> font;
  auto desc = Resources::LoadJson(path);
  if (!desc || !desc->is_object()) {
    Log::Error("ui: cannot read the font description " + path);
    // Failures are stored as well, so a bad description is read and logged once.
    return made[path] = nullptr;
  }
  const std::string face = desc->value("Face", std::string());
  std::optional<std::string> file =
      face.empty() ? std::optional<std::string>(FindDefaultFontFile()) : Resources::Resolve(face, {".ttf", ".ttc", ".otf"});
  // Opens a separate font even for the default face, so these pictures do not appear in texts
  // using Default().
  if (file && !file->empty()) font = FromFile(*file);
  if (!font) {
    Log::Error("ui: the font description " + path + " names no readable face");
    return made[path] = nullptr;
  }
  if (auto pics = desc->find("Pictures"); pics != desc->end() && pics->is_object())
    for (auto& [chars, pic] : pics->items()) {
      std::u32string cps = RichText::Decode(chars);
      // A key must decode to exactly one character; other entries are skipped without a log line.
      if (cps.size() != 1 || !pic.is_object()) continue;
      auto bytes = Resources::LoadBytes(pic.value("Image", std::string()));
      auto tex = bytes ? Texture::FromImageBytes(*bytes, path) : nullptr;
      if (!tex) {
        Log::Error("ui: the font " + path + " has no picture for " + chars);
        continue;
      }
      font->SetPicture(cps[0], tex->Width(), tex->Height(), tex->Pixels(), pic.value("Size", 1.f), pic.value("Top", 0.8f));
    }
  return made[path] = font;
}

void Font::SetPicture(char32_t cp, int width, int height, std::vector<uint8_t> rgba, float sizeEm, float topEm) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return;
  _pictures[cp] = Picture{width, height, std::move(rgba), sizeEm, topEm};
  // Glyphs of this character already made came from the face.
  for (auto it = _glyphs.begin(); it != _glyphs.end();)
    it = (it->first >> 12) == cp ? _glyphs.erase(it) : std::next(it);
}

// The picture scaled to the pixel size (box filter over the source pixels
// each target pixel covers), its alpha written as the glyph's coverage.
bool Font::DrawPicture(char32_t cp, int px, Glyph& g) {
  const Picture& pic = _pictures.at(cp);
  // At 40 pixels, a 64x32 picture with SizeEm 0.9 and TopEm 0.8 becomes 72x36, its top 32 above
  // the baseline.
  const int h = std::max(1, static_cast<int>(static_cast<float>(px) * pic.SizeEm + 0.5f));
  const int w = std::max(1, static_cast<int>(static_cast<float>(h) * static_cast<float>(pic.W) / static_cast<float>(pic.H) + 0.5f));
  g.Found = true;
  g.Advance = static_cast<float>(w) + static_cast<float>(px) * 0.06f;
  g.BearingX = 0;
  g.BearingY = static_cast<int>(static_cast<float>(px) * pic.TopEm + 0.5f);
  int x = 0, y = 0;
  if (!Pack(w, h, x, y)) {
    ResetAtlas(std::min(C_MaxAtlasSize, _atlasSize * 2));
    if (!Pack(w, h, x, y)) return false;
  }
  for (int row = 0; row < h; ++row) {
    // Covers at least one source row, so enlarging repeats rows instead of averaging nothing: from
    // 10 rows to 36, target rows 0 to 3 all read source row 0.
    const int sy0 = row * pic.H / h, sy1 = std::max(sy0 + 1, (row + 1) * pic.H / h);
    uint8_t* dst = &_atlas[(static_cast<size_t>(y + row) * _atlasSize + x) * 4];
    for (int col = 0; col < w; ++col) {
      const int sx0 = col * pic.W / w, sx1 = std::max(sx0 + 1, (col + 1) * pic.W / w);
      unsigned sum = 0, n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx, ++n) sum += pic.Rgba[(static_cast<size_t>(sy) * pic.W + sx) * 4 + 3];
      dst[col * 4 + 3] = static_cast<uint8_t>(sum / std::max(1u, n));
    }
  }
  g.X = x, g.Y = y, g.W = w, g.H = h;
  _dirtyMinY = std::min(_dirtyMinY, y);
  _dirtyMaxY = std::max(_dirtyMaxY, y + h);
  return true;
}

std::shared_ptr<Texture> Font::AtlasTexture() {
  // A grown atlas needs a new texture, so callers should ask again rather than keep the old
  // pointer.
  if (!_texture || _texture->Width() != _atlasSize) {
    _texture = Texture::FromPixels(_atlasSize, _atlasSize, _atlas.data());
    // An inverted range means nothing changed; the next glyph's min and max turn it into a real
    // one.
    _dirtyMinY = _atlasSize;
    _dirtyMaxY = 0;
  } else if (_dirtyMaxY > _dirtyMinY) {
    _texture->SetPixels(0, _dirtyMinY, _atlasSize, _dirtyMaxY - _dirtyMinY,
                        &_atlas[static_cast<size_t>(_dirtyMinY) * _atlasSize * 4]);
    _dirtyMinY = _atlasSize;
    _dirtyMaxY = 0;
  }
  return _texture;
}

}  // namespace eng
