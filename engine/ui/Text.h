#pragma once
// A text drawn from a font's glyph atlas: alignment, wrapping, best fit,
// rich-text colour tags, and an outline or a shadow for readability over
// busy backgrounds. The layout is computed on demand and kept until the
// text, the rectangle, the scale or the atlas changes.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Font;

class Text : public Graphic {
 public:
  std::string Value;     // field "Text"
  std::string FontPath;  // field "Font": a font file or a font description (Font::FromDescription) under the assets; empty: the default CJK font
  int FontSize = 32;
  TextAnchor Alignment = TextAnchor::UpperLeft;
  float LineSpacing = 1;
  bool RichText = true;
  HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode VerticalOverflow = VerticalWrapMode::Truncate;
  bool BestFit = false;
  int MinSize = 10;
  int MaxSize = 40;
  bool Outline = false;
  eng::Color OutlineColor{0, 0, 0, 0.8f};
  float OutlineDistance = 2;
  bool Shadow = false;
  eng::Color ShadowColor{0, 0, 0, 0.5f};
  Vec2 ShadowOffset{2, -2};

  static void Reflect(TypeInfo& t);

  const std::string& GetText() const { return Value; }
  void SetText(std::string text) { Value = std::move(text); }
  std::shared_ptr<Font> GetFont();

  // The layout for the current rectangle and screen scale.
  const TextLayoutResult& Layout();
  float PreferredWidth();
  float PreferredHeight();
  float PixelScale();

  void PopulateMesh(UiMeshBuilder& out, float alpha) override;
  std::shared_ptr<Texture> MainTexture() override;

 private:
  std::shared_ptr<Font> _font;
  std::string _fontLoaded = "\x01";
  TextLayoutResult _layout;
  struct Key {
    std::string Text;
    UiRect Rect;
    float Scale = 0;
    uint64_t Gen = 0;
    int Size = 0, Min = 0, Max = 0, Align = 0, H = 0, V = 0;
    bool Best = false, Rich = false;
    float Spacing = 0;
    eng::Color Col;
    bool operator==(const Key& o) const {
      return Text == o.Text && Rect == o.Rect && Scale == o.Scale && Gen == o.Gen && Size == o.Size &&
             Min == o.Min && Max == o.Max && Align == o.Align && H == o.H && V == o.V && Best == o.Best &&
             Rich == o.Rich && Spacing == o.Spacing && Col == o.Col;
    }
  } _key;
  bool _hasLayout = false;
};

}  // namespace eng
