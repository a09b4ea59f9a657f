/*
 * Checks how stored Windows font descriptions (LOGFONT) become Qt fonts through QtFontMapper, and
 * how QtTextMeasurer and KQtImageDC use those fonts. Face names map to installed,
 * metric-compatible Liberation families. A missing or unknown face falls back on its pitch and
 * family bits. A positive lfHeight is matched against the whole cell (ascent plus descent), while
 * a negative one gives the pixel size directly. Style bits carry over, escapement never rotates
 * text, and lfWidth stretches the glyphs.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <ostream>
#include <string>

#include "WidgetTestApp.h"
#include "common/FontCodec.h"
#include "platform/qt/KQtImageDC.h"
#include "platform/qt/QtFontMapper.h"
#include "platform/qt/QtTextMeasurer.h"

namespace {
namespace qt_font_mapper_test {

namespace {

// A font from its stored text form.
LOGFONT ParseFontText(const char* text) {
  LOGFONT font;
  // A failed parse reports the text but still returns the font.
  EXPECT_TRUE(StringToLogFont(CString(text), font)) << text;
  return font;
}

LOGFONT Font(const char* face, LONG height, BYTE pitchAndFamily = 0) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfPitchAndFamily = pitchAndFamily;
  SetFaceName(font, face);
  return font;
}

// A positive lfHeight is compared against this cell: ascent plus descent, with no external
// leading.
int Cell(const QFont& font) {
  const QFontMetrics metrics(font);
  return metrics.ascent() + metrics.descent();
}

class QtFontMapping : public ::testing::Test {
 protected:
  void SetUp() override { WidgetTestApp(); }
};

TEST_F(QtFontMapping, StoredBoldArialBecomesBoldLiberationSansWithASixteenPixelCell) {
  // The first field is the height and the fifth is the weight, as the two asserts confirm before
  // the mapping is checked.
  const LOGFONT logFont = ParseFontText("16,0,0,0,700,0,0,0,0,3,2,1,34,Arial");
  ASSERT_EQ(logFont.lfHeight, 16);
  ASSERT_EQ(logFont.lfWeight, 700);
  const QFont font = QtFontMapper::ToQFont(logFont);
  const QFontInfo info(font);
  EXPECT_EQ(info.family(), "Liberation Sans");
  EXPECT_TRUE(info.bold());
  EXPECT_FALSE(info.italic());
  // The height of 16 is positive, so the whole cell must come to 16 pixels.
  EXPECT_EQ(Cell(font), 16);
}

struct FaceCase {
  const char* name;
  LOGFONT font;
  const char* family;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

class QtFontMapperFaces : public QtFontMapping, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(QtFontMapperFaces, ResolveToInstalledMetricCompatibleFamilies) {
  const QFont font = QtFontMapper::ToQFont(GetParam().font);
  EXPECT_EQ(QtFontMapper::FamilyFor(GetParam().font), GetParam().family);
  // QFontInfo reports the family Qt actually resolved, so the check fails if the system
  // substitutes another font.
  EXPECT_EQ(QFontInfo(font).family(), GetParam().family);  // really installed, not a substitute
}

INSTANTIATE_TEST_SUITE_P(
    QtFontMapping, QtFontMapperFaces,
    ::testing::Values(FaceCase{"Arial", Font("Arial", 16), "Liberation Sans"},
                      FaceCase{"ArialAnyCase", Font("aRIAL", 16), "Liberation Sans"},
                      FaceCase{"TimesNewRoman", Font("Times New Roman", 16), "Liberation Serif"},
                      FaceCase{"CourierNew", Font("Courier New", 16), "Liberation Mono"},
                      FaceCase{"NoFaceRoman", Font("", 16, VARIABLE_PITCH | FF_ROMAN), "Liberation Serif"},
                      FaceCase{"UnknownFixedPitch", Font("No Such Face 12", 16, FIXED_PITCH | FF_MODERN),
                               "Liberation Mono"},
                      FaceCase{"UnknownSwiss", Font("No Such Face 12", 16, FF_SWISS), "Liberation Sans"}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST_F(QtFontMapping, PositiveHeightIsTheTallestCellThatFits) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New"})
    for (const LONG height : {8, 10, 12, 13, 14, 16, 18, 20, 24, 32, 48, 72}) {
      LOGFONT logFont = Font(face, height);
      // Every third height is bold, so the fit is checked for both weights.
      logFont.lfWeight = height % 3 == 0 ? FW_BOLD : FW_NORMAL;
      const QFont font = QtFontMapper::ToQFont(logFont);
      QFont larger = font;
      // The chosen pixel size must be the largest that fits: one pixel more must make the cell
      // taller than lfHeight. For a height of 16, a size whose cell is 16 passes only if size + 1
      // gives a cell of 17 or more.
      larger.setPixelSize(font.pixelSize() + 1);
      EXPECT_LE(Cell(font), height) << face << " " << height;
      EXPECT_GT(Cell(larger), height) << face << " " << height;
    }
}

TEST_F(QtFontMapping, NegativeHeightIsTheCharacterHeight) {
  for (const LONG height : {-9, -12, -16, -30}) {
    const LOGFONT logFont = Font("Arial", height);
    // For -12 the pixel size is 12, and the measurer's tmHeight minus tmInternalLeading also comes
    // to 12.
    EXPECT_EQ(QtFontMapper::ToQFont(logFont).pixelSize(), -height);
    const TEXTMETRIC tm = QtTextMeasurer::Screen().GetTextMetrics(logFont);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
  }
}

TEST_F(QtFontMapping, StyleFieldsCarryOverAndEscapementNeverTurnsText) {
  LOGFONT logFont = Font("Times New Roman", 20);
  logFont.lfItalic = logFont.lfUnderline = logFont.lfStrikeOut = 1;
  logFont.lfWeight = FW_NORMAL;
  const QFont plain = QtFontMapper::ToQFont(logFont);
  EXPECT_TRUE(plain.italic());
  EXPECT_TRUE(plain.underline());
  EXPECT_TRUE(plain.strikeOut());
  EXPECT_EQ(plain.weight(), QFont::Normal);

  // A text colour kept in the escapement field must not turn the text.
  LOGFONT coloured = logFont;
  coloured.lfEscapement = static_cast<LONG>(RGB(200, 0, 0));
  coloured.lfOrientation = 900;
  // An orientation of 900 is set as well, and the mapped font must still equal the plain one.
  EXPECT_EQ(QtFontMapper::ToQFont(coloured), plain);

  const auto draw = [](const LOGFONT& f) {
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    KQtImageDC dc(image);
    CFont font;
    font.CreateFontIndirect(&f);
    dc.SelectObject(&font);
    dc.TextOut(2, 2, "MMMM");
    return image;
  };
  // Comparing the rendered pixels as well catches a rotation applied in the device context rather
  // than in the mapped font.
  EXPECT_EQ(draw(coloured), draw(logFont));
}

TEST_F(QtFontMapping, WidthStretchesTheFace) {
  LOGFONT narrow = Font("Arial", 20), wide = narrow;
  // The requested width is twice the face's natural average width, so the text should come out
  // about twice as wide. The check asks only for more than one and a half times.
  wide.lfWidth = 2 * QFontMetrics(QtFontMapper::ToQFont(narrow)).averageCharWidth();
  const int natural = QtTextMeasurer::Screen().GetTextExtent(narrow, "abcdefgh").cx;
  const int stretched = QtTextMeasurer::Screen().GetTextExtent(wide, "abcdefgh").cx;
  EXPECT_GT(stretched, natural * 3 / 2);
}

}  // namespace

}  // namespace qt_font_mapper_test
}  // namespace
