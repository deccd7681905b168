#pragma once
// Lays a text out in a rectangle: rich-text runs, line breaks (between CJK
// characters, after spaces, or inside a word that is wider than a line),
// alignment, vertical truncation and best fit. Pure computation over a Font:
// the result is glyph quads in the rectangle's space, ready to draw.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Font;

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextSettings {
  int FontSize = 32;
  float PixelScale = 1;  // screen pixels per canvas unit: glyphs are rasterised at FontSize * PixelScale
  TextAnchor Alignment = TextAnchor::UpperLeft;
  float LineSpacing = 1;
  bool Rich = true;
  HorizontalWrapMode Horizontal = HorizontalWrapMode::Wrap;
  VerticalWrapMode Vertical = VerticalWrapMode::Truncate;
  bool BestFit = false;
  int MinSize = 10;
  int MaxSize = 40;
  eng::Color BaseColor = eng::Color::White();
};

struct GlyphQuad {
  Vec2 Min{0}, Max{0};      // rectangle space
  Vec2 UvMin{0}, UvMax{0};  // atlas: upper-left, lower-right
  eng::Color Col;
  int CharIndex = 0;        // index among the shown characters
};

struct TextLayoutResult {
  std::vector<GlyphQuad> Quads;
  std::string Plain;        // the shown characters
  int UsedFontSize = 0;
  int LineCount = 0;
  int VisibleLineCount = 0;
  Vec2 Size{0};             // width of the widest line, height of all lines
  bool Fits = true;         // every line fits the rectangle
  int MissingGlyphs = 0;    // characters the font does not have
  Vec2 CaretPos{0};         // after the last character, on its baseline
  float CaretHeight = 0;
};

TextLayoutResult LayoutText(Font& font, const std::string& utf8, const TextSettings& s, const UiRect& rect);

}  // namespace eng
