#pragma once
// A FreeType face and the glyph atlas its texts draw from. Glyphs are
// rasterised on first use at the pixel size a text needs and packed into
// one RGBA atlas (white, coverage in alpha) kept in memory; the GPU copy is
// updated from the changed rows before drawing. When the atlas is full it
// is emptied and its generation goes up, so texts lay themselves out again.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture;

class Font {
 public:
  struct Glyph {
    int X = 0, Y = 0, W = 0, H = 0;  // atlas pixels (W or H 0: nothing drawn)
    int BearingX = 0, BearingY = 0;  // pen to bitmap's left / baseline to top
    float Advance = 0;               // pixels
    bool Found = false;              // the face has this character
  };
  struct Metrics {
    float Ascender = 0, Descender = 0, LineHeight = 0;  // pixels; descender < 0
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The UI's default face: DB_UI_FONT, a font bundled under the assets'
  // Fonts/, the system CJK font, or any CJK-capable font found on the
  // system. Absent (logged once) when none exists.
  static std::shared_ptr<Font> Default();
  // A font file; absent (logged) when FreeType cannot open it.
  static std::shared_ptr<Font> FromFile(const std::string& file, int faceIndex = 0);
  // Where Default() looks; empty when nothing is found.
  static std::string FindDefaultFontFile();
  // A font described by a JSON resource (path without extension), made once
  // and shared by every text naming it:
  //   {"Face": "Fonts/X" (a font file; empty or absent: the default face),
  //    "Pictures": {">": {"Image": "Hud/GlyphCrit", "Size": 0.9, "Top": 0.8}}}
  // Absent (logged) when the description or its face cannot be read.
  static std::shared_ptr<Font> FromDescription(const std::string& path);

  // Draws a picture (RGBA, top row first) in place of a character: its alpha
  // is the coverage, so the text's colour, outline and shadow apply as to any
  // glyph. sizeEm: its height as a share of the pixel size; topEm: how far
  // above the baseline its top edge sits.
  void SetPicture(char32_t cp, int width, int height, std::vector<uint8_t> rgba, float sizeEm, float topEm);

  const Glyph& GetGlyph(char32_t cp, int pixelSize);
  Metrics GetMetrics(int pixelSize);
  float Kerning(char32_t left, char32_t right, int pixelSize);
  bool HasCharacter(char32_t cp);
  const std::string& File() const { return _file; }

  int AtlasSize() const { return _atlasSize; }
  const std::vector<uint8_t>& AtlasPixels() const { return _atlas; }
  uint64_t AtlasGeneration() const { return _generation; }
  // The atlas as a texture, with the rows changed since the last call uploaded.
  std::shared_ptr<Texture> AtlasTexture();

 private:
  Font() = default;
  bool SetSize(int pixelSize);
  bool Pack(int w, int h, int& x, int& y);
  bool DrawPicture(char32_t cp, int px, Glyph& g);
  struct Picture {
    int W = 0, H = 0;
    std::vector<uint8_t> Rgba;
    float SizeEm = 1, TopEm = 0.8f;
  };
  std::unordered_map<char32_t, Picture> _pictures;
  void ResetAtlas(int size);
  void* _face = nullptr;  // FT_Face
  std::string _file;
  int _curSize = 0;
  std::unordered_map<uint64_t, Glyph> _glyphs;
  std::unordered_map<int, Metrics> _metrics;
  std::vector<uint8_t> _atlas;
  int _atlasSize = 0;
  int _penX = 0, _penY = 0, _rowH = 0;
  int _dirtyMinY = 0, _dirtyMaxY = 0;
  uint64_t _generation = 1;
  std::shared_ptr<Texture> _texture;
};

}  // namespace eng
