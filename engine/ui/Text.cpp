/*
 * Turns a string into coloured glyph quads for the UI renderer and answers how much room it wants.
 * Font lookup comes first, then a layout kept under a key of its inputs, and drawing and the
 * preferred height both read that kept layout. The renderer asks for the mesh before the texture,
 * so the atlas is fetched after the layout has run.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace eng {

DB_REGISTER_COMPONENT(Text);

void Text::Reflect(TypeInfo& t) {
  Graphic::Reflect(t);
  t.Field("Text", &Text::Value)
      .Field("Font", &Text::FontPath)
      .Field("FontSize", &Text::FontSize)
      .Enum("Alignment", &Text::Alignment,
            {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
             {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}})
      .Field("LineSpacing", &Text::LineSpacing)
      .Field("RichText", &Text::RichText)
      .Enum("HorizontalOverflow", &Text::HorizontalOverflow, {{"Wrap", 0}, {"Overflow", 1}})
      .Enum("VerticalOverflow", &Text::VerticalOverflow, {{"Truncate", 0}, {"Overflow", 1}})
      .Field("BestFit", &Text::BestFit)
      .Field("MinSize", &Text::MinSize)
      .Field("MaxSize", &Text::MaxSize)
      .Field("Outline", &Text::Outline)
      .Field("OutlineColor", &Text::OutlineColor)
      .Field("OutlineDistance", &Text::OutlineDistance)
      .Field("Shadow", &Text::Shadow)
      .Field("ShadowColor", &Text::ShadowColor)
      .Field("ShadowOffset", &Text::ShadowOffset);
}

// The path is recorded before loading, so a failed load settles on the default font and is not
// tried again until FontPath changes. The initial _fontLoaded differs from an empty path, so the
// first call loads even then.
std::shared_ptr<Font> Text::GetFont() {
  if (FontPath != _fontLoaded) {
    _fontLoaded = FontPath;
    _font = nullptr;
    if (!FontPath.empty()) {
      if (auto file = Resources::Resolve(FontPath, {".ttf", ".ttc", ".otf"})) _font = Font::FromFile(*file);
      else if (Resources::Resolve(FontPath, {".json"})) _font = Font::FromDescription(FontPath);
    }
    if (!_font) _font = Font::Default();
  }
  return _font;
}

float Text::PixelScale() {
  Canvas* c = GetCanvas();
  float s = c ? c->ScaleFactor() : 1.f;
  return s > 0 ? s : 1.f;
}

// The reference points at _layout, which a later call may overwrite.
const TextLayoutResult& Text::Layout() {
  auto font = GetFont();
  auto* rt = GetRectTransform();
  if (!font || !rt) {
    _layout = TextLayoutResult{};
    _hasLayout = false;
    return _layout;
  }
  Key k{Value, rt->Rect(), PixelScale(), font->AtlasGeneration(), FontSize, MinSize, MaxSize,
        static_cast<int>(Alignment), static_cast<int>(HorizontalOverflow), static_cast<int>(VerticalOverflow),
        BestFit, RichText, LineSpacing, Tint};
  if (_hasLayout && k == _key) return _layout;
  TextSettings s;
  s.FontSize = FontSize;
  s.PixelScale = k.Scale;
  s.Alignment = Alignment;
  s.LineSpacing = LineSpacing;
  s.Rich = RichText;
  s.Horizontal = HorizontalOverflow;
  s.Vertical = VerticalOverflow;
  s.BestFit = BestFit;
  s.MinSize = MinSize;
  s.MaxSize = MaxSize;
  s.BaseColor = Tint;
  _layout = LayoutText(*font, Value, s, k.Rect);
  // If laying out moved the atlas generation on, the key built beforehand would miss on the next
  // call and repeat the work.
  k.Gen = font->AtlasGeneration();
  _key = k;
  _hasLayout = true;
  return _layout;
}

// Measures at FontSize on an almost unbounded rectangle, so only explicit line breaks count;
// BestFit is left off. Nothing is kept, so each call lays out again.
float Text::PreferredWidth() {
  auto font = GetFont();
  if (!font) return 0;
  TextSettings s;
  s.FontSize = FontSize;
  s.PixelScale = PixelScale();
  s.Rich = RichText;
  s.Horizontal = HorizontalWrapMode::Overflow;
  s.Vertical = VerticalWrapMode::Overflow;
  return LayoutText(*font, Value, s, UiRect{0, 0, 1e6f, 1e6f}).Size.x;
}

// Depends on the current rectangle, since wrapping and best fit follow it.
float Text::PreferredHeight() { return Layout().Size.y; }

std::shared_ptr<Texture> Text::MainTexture() {
  auto f = GetFont();
  return f ? f->AtlasTexture() : nullptr;
}

void Text::PopulateMesh(UiMeshBuilder& out, float alpha) {
  const TextLayoutResult& l = Layout();
  auto emit = [&](Vec2 offset, const eng::Color* over) {
    for (const GlyphQuad& q : l.Quads) {
      Vec4 c = over ? over->ToVec4() : q.Col.ToVec4();
      // Faded glyphs fade their shadow and outline too: an outline alpha of 0.8 on a glyph at 0.5
      // under a group alpha of 0.5 gives 0.2.
      if (over) c.a *= q.Col.a;
      c.a *= alpha;
      out.AddQuad(q.Min + offset, q.Max + offset, q.UvMin, q.UvMax, c);
    }
  };
  if (Shadow) emit(ShadowOffset, &ShadowColor);
  if (Outline) {
    float d = OutlineDistance;
    // Keeps diagonal copies as far out as straight ones: a distance of 2 moves them about 1.41 on
    // each axis.
    const float k = 0.7071f;
    Vec2 dirs[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {d * k, d * k}, {-d * k, d * k}, {d * k, -d * k}, {-d * k, -d * k}};
    for (Vec2 o : dirs) emit(o, &OutlineColor);
  }
  // Added last so the glyphs cover their shadow and outline; with both on, each glyph costs ten
  // quads.
  emit({0, 0}, nullptr);
}

}  // namespace eng
