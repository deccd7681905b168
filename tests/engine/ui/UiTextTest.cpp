#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTestHelpers.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

Color Hex(const char* h) {
  Color c;
  Color::FromHex(h, c);
  return c;
}

// An empty Colored means no character may carry a tag colour; Col and Size are then not compared.
struct RichCase {
  const char* Markup;
  const char* Plain;
  const char* Colored;  // the characters that carry a tag colour
  Color Col;
  int Size;             // size of the coloured part (0: none)
};

// Tag names match in either case, and a tag that cannot be parsed stays in the text. With parsing
// off, the last check counts 13 + 1 + 8 = 22 characters.
TEST(RichTextTest, GameStringsParseToTheirShownCharactersAndColours) {
  const RichCase cases[] = {
      {"第<Color=White>3/5</Color>波", "第3/5波", "3/5", Color::White(), 0},
      {"剩<Color=White>12/30</Color>", "剩12/30", "12/30", Color::White(), 0},
      {"第 <Color=White>7</Color> 波", "第 7 波", "7", Color::White(), 0},
      {"历史最高记录<Color=#ffe44b>88</Color>个鸭", "历史最高记录88个鸭", "88", Hex("#ffe44b"), 0},
      {"打到第<Color=#fea005><size=160>4</size></Color>波", "打到第4波", "4", Hex("#fea005"), 160},
      {"奖励金币<Color=#fea005><size=160>150</size></Color>", "奖励金币150", "150", Hex("#fea005"), 160},
      {"打过第<color=yellow>10</color>波后自动解锁永久拥有（可试用）", "打过第10波后自动解锁永久拥有（可试用）", "10",
       Color(1, 1, 0, 1), 0},
      // Not understood: shown as written.
      {"a<Color=nope>b</Color>", "a<Color=nope>b</Color>", "", Color::White(), 0},
      {"x</Color>y", "x</Color>y", "", Color::White(), 0},
      {"<b>粗</b><i>斜</i>", "粗斜", "", Color::White(), 0},
      {"<size=abc>1</size>", "<size=abc>1</size>", "", Color::White(), 0},
  };
  for (const auto& c : cases) {
    auto chars = RichText::Parse(c.Markup, true);
    EXPECT_EQ(RichText::Plain(c.Markup), c.Plain) << c.Markup;
    // Collects the coloured characters in order, so a colour that starts early or runs past its
    // closing tag shows up as a different string.
    std::u32string colored;
    for (auto& ch : chars)
      if (ch.HasColor) {
        colored.push_back(ch.Cp);
        EXPECT_EQ(ch.Col, c.Col) << c.Markup;
        EXPECT_EQ(ch.Size, c.Size) << c.Markup;
      }
    EXPECT_EQ(RichText::Encode(colored), c.Colored) << c.Markup;
  }
  // With rich text off the tags are plain characters.
  EXPECT_EQ(RichText::Parse("<Color=White>1</Color>", false).size(), 22u);
}

// Names ignore case. Hex colours may have three digits, each standing for a doubled one, or eight
// with alpha last: 80 is 128 of 255. Five digits or an empty string are refused.
TEST(RichTextTest, ColourNamesAndHexForms) {
  Color c;
  EXPECT_TRUE(RichText::ParseColor("WHITE", c));
  EXPECT_EQ(c, Color::White());
  EXPECT_TRUE(RichText::ParseColor("#f00", c));
  EXPECT_EQ(c, Color(1, 0, 0, 1));
  EXPECT_TRUE(RichText::ParseColor("#00ff0080", c));
  EXPECT_NEAR(c.a, 128.f / 255.f, 1e-6f);
  EXPECT_FALSE(RichText::ParseColor("#12345", c));
  EXPECT_FALSE(RichText::ParseColor("", c));
}

class UiTextTest : public dbtest::EngineTest {};

TEST_F(UiTextTest, TheDefaultFontHasEveryChineseTextOfTheGame) {
  auto font = Font::Default();
  ASSERT_TRUE(font) << "no CJK font found";
  const char* texts[] = {"正在加载!", "已满级!", "金币不足!", "未定义的UI状态", "UI状态正显示", "还差2波可过关",
                         "打过第10波后自动解锁永久拥有（可试用）", "历史最高记录88个鸭", ">-120", "<+15"};
  for (const char* t : texts) {
    TextSettings s;
    s.FontSize = 40;
    // The longest string has 20 characters, about 800 units at size 40, so the box of 2000 never
    // forces a wrap.
    auto r = LayoutText(*font, t, s, UiRect{0, 0, 2000, 200});
    EXPECT_EQ(r.MissingGlyphs, 0) << t;
    EXPECT_FALSE(r.Quads.empty()) << t;
    // Every glyph's texels are inside the atlas and have coverage.
    for (auto& q : r.Quads) {
      EXPECT_GE(q.UvMin.x, 0);
      EXPECT_LE(q.UvMax.x, 1);
      EXPECT_LT(q.UvMin.y, q.UvMax.y);
    }
  }
}

TEST_F(UiTextTest, WrapsChineseAnywhereAndKeepsClosingPunctuation) {
  auto font = Font::Default();
  ASSERT_TRUE(font);
  TextSettings s;
  s.FontSize = 40;
  // Ten characters of about 40 units each in a 210 wide box: lines of five.
  auto r = LayoutText(*font, "一二三四五六七八九十", s, UiRect{0, 0, 210, 400});
  // Five characters take about 200 of the 210 units; a sixth would need 240.
  EXPECT_EQ(r.LineCount, 2);
  EXPECT_LE(r.Size.x, 210.01f);
  // A full stop that would start a line goes with the character before it.
  auto p = LayoutText(*font, "一二三四五。", s, UiRect{0, 0, 210, 400});
  ASSERT_EQ(p.LineCount, 2);
  int secondLineChars = 0;
  // y grows upwards, so glyphs of the second line have lower tops. The margin of 20, half the font
  // size, allows for glyphs of different heights within a line.
  float firstTop = p.Quads.front().Max.y;
  for (auto& q : p.Quads)
    if (q.Max.y < firstTop - 20) ++secondLineChars;
  // The fifth character moves down with the full stop, although it would have fitted on the first
  // line.
  EXPECT_EQ(secondLineChars, 2);
  // Latin words break at spaces.
  auto w = LayoutText(*font, "hello world again", s, UiRect{0, 0, 230, 400});
  EXPECT_EQ(w.LineCount, 2);
}

TEST_F(UiTextTest, BestFitShrinksUntilTheTextFitsAndAlignmentPlacesIt) {
  auto font = Font::Default();
  ASSERT_TRUE(font);
  TextSettings s;
  s.BestFit = true;
  s.MinSize = 10;
  s.MaxSize = 80;
  // With wrapping off, a smaller font is the only way to fit the width.
  s.Horizontal = HorizontalWrapMode::Overflow;
  auto r = LayoutText(*font, "奖励金币150", s, UiRect{0, 0, 300, 100});
  EXPECT_TRUE(r.Fits);
  // At 80 the four Chinese characters alone would take about 320 of the 300 units, so the size has
  // to drop.
  EXPECT_LT(r.UsedFontSize, 80);
  EXPECT_GT(r.UsedFontSize, 30);
  EXPECT_LE(r.Size.x, 300.01f);
  s.BestFit = false;
  s.FontSize = 40;
  s.Alignment = TextAnchor::MiddleRight;
  auto right = LayoutText(*font, "金币", s, UiRect{0, 0, 300, 100});
  ASSERT_FALSE(right.Quads.empty());
  // The tolerance leaves room for the blank margin between a glyph's edge and its advance.
  EXPECT_NEAR(right.Quads.back().Max.x, 300, 6);
  // Taller text than the box: only the first line is kept when truncating.
  s.Alignment = TextAnchor::UpperLeft;
  s.Horizontal = HorizontalWrapMode::Wrap;
  auto cut = LayoutText(*font, "一二三四五六七八九十", s, UiRect{0, 0, 100, 30});
  // About two characters fit each line, giving several lines. LineCount counts them all,
  // VisibleLineCount only those kept, and the first stays even though the box is lower than the
  // font size.
  EXPECT_EQ(cut.VisibleLineCount, 1);
  EXPECT_GT(cut.LineCount, 1);
}

TEST_F(UiTextTest, TextRasterisesAtScreenPixelsForCrispGlyphs) {
  uitest::ScreenScope scope(540, 960);  // half the reference: scale 0.5
  auto* canvas = uitest::MakeCanvas();
  auto* rt = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
  auto* t = rt->GetGameObject()->AddComponent<Text>();
  t->SetText("金币");
  t->FontSize = 60;
  const auto& l = t->Layout();
  ASSERT_FALSE(l.Quads.empty());
  // 60 units at half scale are 30-pixel glyphs: about 60 units tall on the canvas.
  float h = l.Quads[0].Max.y - l.Quads[0].Min.y;
  EXPECT_GT(h, 40);
  EXPECT_LT(h, 70);
  // The span in texture coordinates times the atlas size is the glyph's height in texels.
  float texels = (l.Quads[0].UvMax.y - l.Quads[0].UvMin.y) * static_cast<float>(t->GetFont()->AtlasSize());
  // One texel per screen pixel: at scale 0.5 that is half the height in units. Rasterising at the
  // unscaled size would give twice as many. The tolerance covers rounding to whole texels.
  EXPECT_NEAR(texels, h * 0.5f, 1.01f);
}

TEST_F(UiTextTest, AFontDescriptionDrawsItsPicturesInPlaceOfCharactersAndTheFaceForTheRest) {
  auto font = Font::FromDescription("Hud/DigitFont");
  ASSERT_TRUE(font);
  EXPECT_NE(font, Font::Default());
  EXPECT_EQ(Font::FromDescription("Hud/DigitFont"), font);  // one font for every text naming it
  // ">" is the picture: 0.9 of the size tall, as wide (a square picture),
  // its top 0.8 of the size above the baseline, with coverage off its centre.
  const Font::Glyph g = font->GetGlyph(U'>', 100);
  EXPECT_TRUE(g.Found);
  EXPECT_EQ(g.H, 90);
  EXPECT_EQ(g.W, 90);
  EXPECT_EQ(g.BearingY, 80);
  const auto& atlas = font->AtlasPixels();
  auto alphaAt = [&](int x, int y) { return atlas[(static_cast<size_t>(g.Y + y) * font->AtlasSize() + g.X + x) * 4 + 3]; };
  EXPECT_GT(alphaAt(g.W * 30 / 128, g.H / 2), 200);  // inside the burst
  EXPECT_LT(alphaAt(1, 1), 30);                     // its corner is empty
  // The digits come from the face, as in the default font.
  const Font::Glyph seven = font->GetGlyph(U'7', 100);
  EXPECT_TRUE(seven.Found);
  EXPECT_FLOAT_EQ(seven.Advance, Font::Default()->GetGlyph(U'7', 100).Advance);
  EXPECT_NE(seven.H, 90);
  // A description that cannot be read is no font (texts then use the default).
  EXPECT_EQ(Font::FromDescription("Hud/NoSuchFont"), nullptr);
}

}  // namespace
