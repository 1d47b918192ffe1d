// The glyph atlas's file form, UTF-8 decoding, and text laid out in a box: no GL.

#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <string>
#include <vector>

#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/TextLayout.h"
#include "engine/draw/Utf8.h"

namespace {

using engine::draw::Glyph;
using engine::draw::GlyphAtlas;

// The two 2 x 2 boxes together cover the whole 4 x 2 picture. The round trip test needs that to
// compare all pixels, and the damaged file cases count on a picture of exactly 8 bytes.
GlyphAtlas SmallAtlas() {
  GlyphAtlas a;
  a.pixelHeight = 10.0f;
  a.ascent = 8.0f;
  a.descent = -2.0f;
  a.width = 4;
  a.height = 2;
  a.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  a.Add({U'A', 0, 0, 2, 2, 0.5f, 7.0f, 6.0f});
  a.Add({U'关', 2, 0, 2, 2, 0.0f, 8.0f, 10.0f});
  return a;
}

TEST(GlyphAtlasTest, FileFormRoundTripsEveryGlyphAndPixel) {
  const GlyphAtlas a = SmallAtlas();
  std::string error;
  auto b = GlyphAtlas::Parse(a.Serialize(), error);
  ASSERT_TRUE(b.has_value()) << error;
  EXPECT_EQ(b->pixels, a.pixels);
  EXPECT_EQ(b->width, 4);
  EXPECT_FLOAT_EQ(b->descent, -2.0f);
  ASSERT_NE(b->Find(U'关'), nullptr);
  EXPECT_EQ(b->Find(U'关')->x, 2);
  EXPECT_FLOAT_EQ(b->Find(U'关')->advance, 10.0f);
  // A character that was never added is answered with null, not with a glyph to draw in its place.
  EXPECT_EQ(b->Find(U'B'), nullptr);
}

// The file keeps each box's pixels as differences from a prediction out of their neighbours;
// values at both ends of the byte make the prediction overshoot either way, and boxes away from
// the picture's corner check that a box reads only its own pixels.
TEST(GlyphAtlasTest, EveryPixelOfEveryBoxComesBackAndNothingOutsideThem) {
  GlyphAtlas a;
  a.pixelHeight = 10.0f;
  a.width = 7;
  a.height = 4;
  // clang-format off
  a.pixels = {
      9,   0,   0,   0,   0,   0,   0,
      0, 255, 255,   0,   0,   0,   0,
      0, 255,   0, 200,   0,   3,   0,
      0,   0, 255,   0,   0, 254, 255,
  };
  // clang-format on
  a.Add({U'a', 1, 1, 3, 3, 0.0f, 0.0f, 4.0f});
  // This box touches the picture's right and bottom edges (5 + 2 = 7, 2 + 2 = 4), so reading one
  // pixel too far would leave the row or the picture.
  a.Add({U'b', 5, 2, 2, 2, 0.0f, 0.0f, 3.0f});
  // A glyph with an empty box owns no pixel, not even the one at its 0, 0, yet it must still come
  // back as the third glyph.
  a.Add({U' ', 0, 0, 0, 0, 0.0f, 0.0f, 2.0f});
  std::string error;
  auto b = GlyphAtlas::Parse(a.Serialize(), error);
  ASSERT_TRUE(b.has_value()) << error;
  // The 9 in the corner is the only pixel outside the boxes that is not 0, so it alone comes back
  // changed. The zeros around the boxes come back as zeros.
  std::vector<std::uint8_t> expected = a.pixels;
  expected[0] = 0;  // outside every box
  EXPECT_EQ(b->pixels, expected);
  ASSERT_EQ(b->glyphs().size(), 3u);
  EXPECT_EQ(b->Find(U'b')->x, 5);
}

// The atlas file the build baked reads back as the very picture the baker drew (its PNG beside).
TEST(GlyphAtlasTest, TheBakedAtlasReadsBackAsThePictureTheBakerDrew) {
  std::string error;
  auto baked = GlyphAtlas::Load(TF_GLYPH_ATLAS_PATH, error);
  ASSERT_TRUE(baked.has_value()) << error;
  std::string png = TF_GLYPH_ATLAS_PATH;
  // The PNG shares the atlas's path up to the suffix: the last 6 characters, ".atlas", are swapped
  // for ".png". The path must therefore end in ".atlas".
  png.replace(png.size() - std::string(".atlas").size(), std::string::npos, ".png");
  int w = 0, h = 0, channels = 0;
  // The last argument asks for one channel whatever the file holds, so the buffer is w * h bytes,
  // like the atlas's pixels; `channels` gets the file's own count. The buffer belongs to stb, so
  // it is copied before being freed.
  stbi_uc* drawn = stbi_load(png.c_str(), &w, &h, &channels, 1);
  ASSERT_NE(drawn, nullptr) << png;
  const std::vector<std::uint8_t> picture(drawn, drawn + static_cast<std::size_t>(w) * h);
  stbi_image_free(drawn);
  EXPECT_EQ(w, baked->width);
  EXPECT_EQ(h, baked->height);
  EXPECT_TRUE(picture == baked->pixels);
}

TEST(GlyphAtlasTest, DamagedFilesAreRefusedSayingWhatIsWrong) {
  const std::vector<std::uint8_t> good = SmallAtlas().Serialize();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  // Keeps the first n bytes; n must not be larger than the good file.
  auto cut = [&](std::size_t n) {
    return std::vector<std::uint8_t>(good.begin(), good.begin() + n);
  };
  auto patched = [&](std::size_t at, std::uint8_t v) {
    auto b = good;
    b[at] = v;
    return b;
  };
  auto grown = good;
  grown.push_back(0);
  // The offsets follow the file form: the signature at 0, the version at 4, a glyph's box at 48,
  // the picture last. If the form changes, 4, 20, 48 and 50 must move with it. The 200 lies far
  // outside a 4 x 2 picture, and one byte less or more at the end makes 7 or 9 of the expected 8.
  const Case cases[] = {
      {"Empty", {}, "signature"},
      {"OtherFile", patched(0, 'X'), "signature"},
      {"NewerVersion", patched(4, 9), "version 9"},
      {"HeaderCut", cut(20), "truncated header"},
      {"GlyphCut", cut(50), "truncated at glyph"},
      {"GlyphOutsidePicture", patched(48, 200), "outside the picture"},
      {"PictureCut", cut(good.size() - 1), "picture has 7 bytes, expected 8"},
      {"PictureTooLong", grown, "picture has 9 bytes"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(GlyphAtlas::Parse(c.bytes, error).has_value()) << c.name;
    // Only a part of the message is looked for, so its wording may change around that part.
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(GlyphAtlasTest, AMissingFileIsNamedInTheError) {
  std::string error;
  EXPECT_FALSE(GlyphAtlas::Load("/nonexistent/glyphs.atlas", error).has_value());
  EXPECT_EQ(error, "glyph atlas /nonexistent/glyphs.atlas: cannot be opened");
}

TEST(GlyphAtlasTest, TheBakedAtlasHoldsTheGameCaptionsAndPrintableAscii) {
  std::string error;
  auto atlas = GlyphAtlas::Load(TF_GLYPH_ATLAS_PATH, error);
  ASSERT_TRUE(atlas.has_value()) << error;
  // The range is 0x20 to 0x7E, 95 characters with the space; 0x7F is a control character and stays
  // out.
  for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_NE(atlas->Find(c), nullptr) << int(c);
  for (const char* caption : {"关卡 {0}", "过关！", "神秘盘子解锁！", "设置", "困难关卡"}) {
    const std::string s = caption;
    // The loop has no step of its own: NextCodepoint moves `at` past what it read.
    for (std::size_t at = 0; at < s.size();) {
      EXPECT_NE(atlas->Find(engine::draw::NextCodepoint(s, at)), nullptr) << caption;
    }
  }
  // Only what the texts use: a character no string of the game holds is not baked.
  EXPECT_EQ(atlas->Find(U'龍'), nullptr);
}

TEST(Utf8Test, MalformedBytesDecodeAsReplacementCharactersWithoutReadingPastTheEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
  };
  // A bad byte costs exactly one replacement character and one byte. In CutSequence, E5 lacks its
  // third byte and becomes one; 85 is then a continuation on its own and becomes another. In
  // BadContinuation the z after E5 is not swallowed.
  const Case cases[] = {
      {"AsciiAndChinese", "a关", U"a关"},
      {"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"CutSequence", "\xE5\x85", U"\uFFFD\uFFFD"},
      {"LoneContinuation", "\x80z", U"\uFFFDz"},
      {"BadContinuation", "\xE5z", U"\uFFFDz"},
  };
  for (const Case& c : cases) {
    std::u32string out;
    for (std::size_t at = 0; at < c.bytes.size();) out += engine::draw::NextCodepoint(c.bytes, at);
    EXPECT_EQ(out, c.decoded) << c.name;
  }
}

TEST(Utf8Test, EncodingAndDecodingAgreeFromOneByteToFour) {
  // These encode to 1, 2, 3, 3 and 4 bytes. Checking `at` against the size shows that decoding
  // used up all of them.
  for (char32_t cp : {U'a', U'\u00E9', U'关', U'！', U'\U0001F600'}) {
    const std::string bytes = engine::draw::EncodeUtf8(cp);
    std::size_t at = 0;
    EXPECT_EQ(engine::draw::NextCodepoint(bytes, at), cp) << static_cast<unsigned>(cp);
    EXPECT_EQ(at, bytes.size());
  }
}

// The atlas this build baked, laid out in a 600 x 200 box at 50 px lines.
class TextLayoutTest : public testing::Test {
 protected:
  // Lays the text out in a box with its lower left corner at 100, 100 and returns the bounds of
  // the text. The list is reset first, so quadCount() afterwards counts this text alone.
  engine::Rect Lay(const std::string& text, engine::TextAnchor anchor, float width = 600.0f) {
    list_.Reset({1000.0f, 1000.0f});
    engine::draw::TextStyle style;
    style.size = 50.0f;
    style.alignment = anchor;
    return engine::draw::AddText(list_, atlas(), text, {100.0f, 100.0f, width, 200.0f}, style);
  }
  // Loaded at the first call and kept in the fixture. GoogleTest makes a new fixture for each
  // test, so a test reads the file once however often it lays out text.
  const GlyphAtlas& atlas() {
    if (!atlas_) {
      std::string error;
      atlas_ = GlyphAtlas::Load(TF_GLYPH_ATLAS_PATH, error);
      EXPECT_TRUE(atlas_.has_value()) << error;
    }
    return *atlas_;
  }
  std::optional<GlyphAtlas> atlas_;
  engine::draw::UiDrawList list_;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheTextAtTheBoxsEdgesOrCentre) {
  using A = engine::TextAnchor;
  struct Case {
    const char* name;
    A anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
  };
  const Case cases[] = {{"UpperLeft", A::UpperLeft, 0, 0},
                        {"MiddleCenter", A::MiddleCenter, 1, 1},
                        {"LowerRight", A::LowerRight, 2, 2},
                        {"MiddleLeft", A::MiddleLeft, 0, 1}};
  for (const Case& c : cases) {
    const engine::Rect r = Lay("关卡 12", c.anchor);
    ASSERT_GT(r.width, 100.0f) << c.name;
    const float x = c.column == 0 ? r.xMin() : c.column == 1 ? r.center().x : r.xMax();
    // The column is a factor: 100, 400 and 700 are the left edge, centre and right edge of the 600
    // wide box.
    EXPECT_NEAR(x, 100.0f + 300.0f * static_cast<float>(c.column), 0.5f) << c.name;
    const float y = c.row == 0 ? r.yMax() : c.row == 1 ? r.center().y : r.yMin();
    // y grows upward, so the upper row is the larger value: 300, 200 and 100 for upper, middle and
    // lower.
    EXPECT_NEAR(y, 300.0f - 100.0f * static_cast<float>(c.row), 0.5f) << c.name;
  }
}

TEST_F(TextLayoutTest, ATextTooWideForItsBoxWrapsAndKeepsEveryGlyph) {
  const std::string hint = "点击盘子，把它们送到托盘上";
  const engine::Rect one = Lay(hint, engine::TextAnchor::MiddleCenter);
  const std::size_t quads = list_.quadCount();
  EXPECT_EQ(quads, 13u);
  const engine::Rect wrapped = Lay(hint, engine::TextAnchor::MiddleCenter, 300.0f);
  EXPECT_EQ(list_.quadCount(), quads);
  EXPECT_LE(wrapped.width, 300.0f);
  EXPECT_GT(wrapped.height, one.height * 1.9f) << "at least two lines";
  // Latin text breaks at spaces, and the space at the break is dropped.
  const engine::Rect latin = Lay("Twin Plate unlocked!", engine::TextAnchor::UpperLeft, 260.0f);
  EXPECT_LE(latin.width, 260.0f);
  // 4 + 5 + 9 visible characters make 18; spaces advance the pen but add no quad.
  EXPECT_EQ(list_.quadCount(), 18u);
}

TEST_F(TextLayoutTest, BestFitShrinksAWideTextOntoOneLineButNotBelowHalfItsSize) {
  engine::draw::TextStyle style;
  style.size = 50.0f;
  style.bestFit = true;
  struct Case {
    const char* name;
    float boxWidth;
    bool fits;  // on one line within the box
  };
  const std::string caption = "Twin Plate unlocked!";
  for (const Case& c : {Case{"RoomToSpare", 900.0f, true}, Case{"ABitNarrow", 320.0f, true},
                        Case{"FarTooNarrow", 100.0f, false}}) {
    list_.Reset({1000.0f, 1000.0f});
    const engine::Rect r =
        engine::draw::AddText(list_, atlas(), caption, {0.0f, 0.0f, c.boxWidth, 200.0f}, style);
    EXPECT_EQ(list_.quadCount(), 18u) << c.name;
    // The baked metrics scaled to a 50 px font. The descent is negative, so subtracting it adds
    // the part below the baseline: 8 and -2 at a pixel height of 10 would give 50.
    const float lineHeight = (atlas().ascent - atlas().descent) * 50.0f / atlas().pixelHeight;
    if (c.fits) {
      EXPECT_LE(r.width, c.boxWidth + 0.5f) << c.name;
      EXPECT_LE(r.height, lineHeight) << c.name << ": one line";
    } else {
      // In units of a full line, one line at half size is 0.5 high and two are 1.0, so 0.75 tells
      // a wrapped text from a single line.
      EXPECT_GT(r.height, lineHeight * 0.5f * 1.5f) << c.name << ": wraps at half size";
    }
  }
  // Shrunk to exactly its box, a caption must not then wrap on the rounding of its own width.
  for (float boxWidth = 300.0f; boxWidth < 900.0f; boxWidth += 3.7f) {
    // The uneven step of 3.7 tries some 160 widths, because a rounding error would show up only at
    // some of them.
    list_.Reset({1000.0f, 1000.0f});
    const engine::Rect r = engine::draw::AddText(list_, atlas(), "Mystery plate unlocked!",
                                                 {0.0f, 0.0f, boxWidth, 200.0f}, style);
    const float lineHeight = (atlas().ascent - atlas().descent) * 50.0f / atlas().pixelHeight;
    // The bound is a line at full size. Two lines at any scale above one half are taller than
    // that, so a wrap cannot pass for a shrunk line.
    EXPECT_LE(r.height, lineHeight) << "wrapped in a box " << boxWidth << " wide";
  }
}

}  // namespace
