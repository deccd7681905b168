/*
 * Works in canvas units with y upward, while glyphs are rasterised in screen pixels, so sizes are
 * multiplied by PixelScale on the way into the font and divided by it on the way out. LayoutText
 * parses the text into characters, Measure gives each an advance, Break groups them into lines,
 * and the visible lines become quads. Best fit repeats Measure and Break for several sizes. Asking
 * the font for glyphs can empty its atlas, which is why the whole computation may run twice.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace eng {

namespace {

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}
// Punctuation that must not start a line.
bool NoLineStart(char32_t c) {
  static const std::u32string s = U"，。！？、；：）》」』】,.!?;:)%";
  return s.find(c) != std::u32string::npos;
}

struct Placed {
  float Advance;  // canvas units
  int Px;
};

struct Line {
  int Begin, End;  // [Begin, End) into the characters
  float Width = 0;
  float Ascent = 0, Height = 0;
};

struct Pass {
  std::vector<Line> Lines;
  float Width = 0, Height = 0;
  bool Fits = true;
};

Pass Break(Font& font, const std::vector<RichChar>& chars, const std::vector<Placed>& placed, const TextSettings& s,
           const UiRect& rect, int baseSize) {
  Pass p;
  bool wrap = s.Horizontal == HorizontalWrapMode::Wrap;
  float maxW = rect.Width + 0.01f;
  int n = static_cast<int>(chars.size());
  int lineStart = 0;
  float w = 0;
  int lastBreak = -1;  // a line may end before this index
  auto finish = [&](int end, int next) {
    Line l{lineStart, end};
    float width = 0;
    for (int i = lineStart; i < end; ++i) width += placed[i].Advance;
    // Trailing spaces take no room.
    for (int i = end - 1; i >= lineStart && chars[i].Cp == U' '; --i) width -= placed[i].Advance;
    l.Width = std::max(0.f, width);
    p.Lines.push_back(l);
    lineStart = next;
    w = 0;
    lastBreak = -1;
  };
  for (int i = 0; i < n; ++i) {
    char32_t c = chars[i].Cp;
    if (c == U'\n') {
      finish(i, i + 1);
      continue;
    }
    // i > lineStart leaves at least one character on a wrapped line, so a glyph wider than the
    // rectangle still gets placed. A space never forces a break; it hangs over the edge.
    if (wrap && i > lineStart && c != U' ' && w + placed[i].Advance > maxW) {
      // With advances of 10 and room for 45, "ab cd" overflows at d: lastBreak is 3, so the first
      // line takes "ab " (width 20 once trimmed) and c moves down with d.
      int at = (lastBreak > lineStart && lastBreak <= i) ? lastBreak : i;
      // Keep closing punctuation with the character before it.
      if (at == i && NoLineStart(c) && i - 1 > lineStart) at = i - 1;
      int next = at;
      while (next < i && chars[next].Cp == U' ') ++next;
      finish(at, next);
      // finish has moved lineStart, so this sums the characters carried over to the new line.
      for (int k = lineStart; k < i; ++k) w += placed[k].Advance;
    }
    w += placed[i].Advance;
    if (c == U' ') lastBreak = i + 1;
    else if (IsCjk(c) && !(i + 1 < n && NoLineStart(chars[i + 1].Cp))) lastBreak = i + 1;
    else if (i + 1 < n && IsCjk(chars[i + 1].Cp) && !NoLineStart(chars[i + 1].Cp)) lastBreak = i + 1;
  }
  // Runs even for empty text, so there is at least one line to give the caret a place and height.
  finish(n, n);
  for (auto& l : p.Lines) {
    // Starting from the base size gives an empty line its height; a larger run raises the whole
    // line.
    int px = std::max(1, static_cast<int>(std::lround(baseSize * s.PixelScale)));
    for (int i = l.Begin; i < l.End; ++i) px = std::max(px, placed[i].Px);
    auto m = font.GetMetrics(px);
    l.Ascent = m.Ascender / s.PixelScale;
    l.Height = m.LineHeight / s.PixelScale * s.LineSpacing;
    p.Width = std::max(p.Width, l.Width);
    p.Height += l.Height;
    // Wrapped lines are not tested for width, so for them only the height decides.
    if (!wrap && l.Width > maxW) p.Fits = false;
  }
  if (p.Height > rect.Height + 0.01f) p.Fits = false;
  return p;
}

std::vector<Placed> Measure(Font& font, const std::vector<RichChar>& chars, const TextSettings& s, int baseSize) {
  std::vector<Placed> out(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    // A size set on the character wins, so best fit does not shrink such runs.
    int size = chars[i].Size > 0 ? chars[i].Size : baseSize;
    int px = std::clamp(static_cast<int>(std::lround(size * s.PixelScale)), 1, 512);
    float adv = chars[i].Cp == U'\n' ? 0.f : font.GetGlyph(chars[i].Cp, px).Advance;
    if (i + 1 < chars.size()) adv += font.Kerning(chars[i].Cp, chars[i + 1].Cp, px);
    out[i] = {adv / s.PixelScale, px};
  }
  return out;
}

}  // namespace

TextLayoutResult LayoutText(Font& font, const std::string& utf8, const TextSettings& settings, const UiRect& rect) {
  TextSettings s = settings;
  if (s.PixelScale <= 0) s.PixelScale = 1;
  std::vector<RichChar> chars = RichText::Parse(utf8, s.Rich);
  TextLayoutResult r;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Read before any glyph is requested: a different number at the end means earlier quads may
    // point at pixels that are gone. Two attempts bound the work if the text itself keeps emptying
    // the atlas.
    uint64_t gen = font.AtlasGeneration();
    r = TextLayoutResult{};
    int size = s.FontSize;
    if (s.BestFit) {
      int lo = std::max(1, std::min(s.MinSize, s.MaxSize)), hi = std::max(lo, s.MaxSize);
      size = lo;
      // Binary search for the largest size that fits, assuming that larger sizes fit no better.
      // From 10 to 40, with 28 the largest fit, it tries 25, 33, 29, 27, 28. If nothing fits, the
      // smallest size remains.
      while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (Break(font, chars, Measure(font, chars, s, mid), s, rect, mid).Fits) size = mid, lo = mid + 1;
        else hi = mid - 1;
      }
    }
    std::vector<Placed> placed = Measure(font, chars, s, size);
    Pass pass = Break(font, chars, placed, s, rect, size);
    r.UsedFontSize = size;
    r.LineCount = static_cast<int>(pass.Lines.size());
    r.Size = {pass.Width, pass.Height};
    r.Fits = pass.Fits;
    // Lines below the rectangle are dropped when truncating (but the first).
    int visible = r.LineCount;
    if (s.Vertical == VerticalWrapMode::Truncate) {
      float h = 0;
      visible = 0;
      for (auto& l : pass.Lines) {
        // The first line always shows, even in a rectangle too low for it.
        if (visible > 0 && h + l.Height > rect.Height + 0.01f) break;
        h += l.Height;
        ++visible;
      }
    }
    r.VisibleLineCount = visible;
    float blockH = 0;
    for (int i = 0; i < visible; ++i) blockH += pass.Lines[i].Height;
    // Relies on the order of TextAnchor: MiddleRight is 5, so 5 / 3 = 1 is the middle row and 5 %
    // 3 = 2 the right column.
    int va = static_cast<int>(s.Alignment) / 3, ha = static_cast<int>(s.Alignment) % 3;
    // A block 40 high, centred in a rectangle from 0 to 100, starts at 70 and ends at 30.
    float top = va == 0 ? rect.Y + rect.Height : va == 1 ? rect.Y + (rect.Height + blockH) * 0.5f : rect.Y + blockH;
    // Rounds to whole screen pixels, which keeps glyph bitmaps on the pixel grid: at scale 2, 10.3
    // becomes 21 / 2 = 10.5.
    auto snap = [&](float v) { return std::round(v * s.PixelScale) / s.PixelScale; };
    float y = top;
    std::u32string plain;
    for (auto& c : chars) plain.push_back(c.Cp);
    r.Plain = RichText::Encode(plain);
    for (int li = 0; li < visible; ++li) {
      const Line& l = pass.Lines[li];
      float baseline = snap(y - l.Ascent);
      float x = ha == 0 ? rect.X : ha == 1 ? rect.X + (rect.Width - l.Width) * 0.5f : rect.X + rect.Width - l.Width;
      x = snap(x);
      for (int i = l.Begin; i < l.End; ++i) {
        const RichChar& c = chars[i];
        Font::Glyph g = font.GetGlyph(c.Cp, placed[i].Px);
        if (!g.Found && c.Cp != U' ' && c.Cp != U'\n') ++r.MissingGlyphs;
        // A glyph without pixels, such as a space, adds no quad but still moves x on.
        if (g.W > 0 && g.H > 0) {
          float inv = 1.f / s.PixelScale;
          GlyphQuad q;
          q.Min = {x + static_cast<float>(g.BearingX) * inv, baseline + static_cast<float>(g.BearingY - g.H) * inv};
          q.Max = q.Min + Vec2(static_cast<float>(g.W), static_cast<float>(g.H)) * inv;
          float as = static_cast<float>(font.AtlasSize());
          q.UvMin = {static_cast<float>(g.X) / as, static_cast<float>(g.Y) / as};
          q.UvMax = {static_cast<float>(g.X + g.W) / as, static_cast<float>(g.Y + g.H) / as};
          q.Col = c.HasColor ? c.Col : s.BaseColor;
          q.CharIndex = i;
          r.Quads.push_back(q);
        }
        x += placed[i].Advance;
      }
      // Overwritten for each line, so the caret ends up after the last visible one.
      r.CaretPos = {x, baseline};
      r.CaretHeight = l.Height;
      y -= l.Height;
    }
    if (visible == 0) {
      auto m = font.GetMetrics(std::max(1, static_cast<int>(std::lround(size * s.PixelScale))));
      float lh = m.LineHeight / s.PixelScale;
      float x = ha == 0 ? rect.X : ha == 1 ? rect.X + rect.Width * 0.5f : rect.X + rect.Width;
      float yy = va == 0 ? rect.Y + rect.Height - m.Ascender / s.PixelScale
                         : va == 1 ? rect.Y + rect.Height * 0.5f - lh * 0.3f : rect.Y - m.Descender / s.PixelScale;
      r.CaretPos = {x, yy};
      r.CaretHeight = lh;
    }
    if (font.AtlasGeneration() == gen) break;  // else the atlas was emptied meanwhile: again
  }
  return r;
}

}  // namespace eng
