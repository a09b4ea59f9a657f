// The key of the screen drawing of an area: a window keeps the pictures it
// drew under it, so the key must change with whatever the drawing reads, and
// stay the same where the drawing does (the caret on another line, as a page
// key leaves it).

#include <functional>
#include <string>
#include <vector>

#include "support/ViewTestSupport.h"

namespace {
namespace screen_picture_key_test {

namespace {

using viewtest::CaseName;

// The area both drawn and keyed, so a key and a drawing in one test speak of the same pixels.
constexpr RECT kArea{0, 0, 800, 600};
// Display lines: the title, the grouped staff and tablature, a staff, words.
constexpr int kFirstStaff = 1;
constexpr int kSecondStaff = 3;

class ScreenPictureKey : public viewtest::ViewScoreFixture {
 protected:
  void SetUp() override {
    ViewScoreFixture::SetUp();
    AddText("A title");
    const POSITION staff = Add(viewtest::MakeStaff({{0, 18}, {1, 20}, {2, 14}}, {3}));
    const POSITION tab = Add(viewtest::MakeTab({0, 1, 2}));
    Group(1, {staff, tab}, true);
    Add(viewtest::MakeStaff({{0, 22}, {1, 16}}, {2}));
    AddText("Words under the music");
    // The caret starts on the group; measuring is cleared because a pending font measuring leaves
    // the key empty.
    Layout(kFirstStaff);
    view->m_fontsNeedMeasuring = 0;
  }

  // The drawing calls of the whole score's area.
  std::string Drawn() {
    RecordingDC dc;
    // Clipping to kArea makes OnDraw draw just what ScreenPictureKey(kArea) keys.
    dc.IntersectClipRect(kArea.left, kArea.top, kArea.right, kArea.bottom);
    view->OnDraw(&dc);
    return dc.Text();
  }
  // An empty key reads as 0, so two empty keys would compare equal; the tests clear
  // m_fontsNeedMeasuring to keep the key present.
  std::uint64_t Key() const { return view->ScreenPictureKey(kArea).value_or(0); }
};

TEST_F(ScreenPictureKey, TheScoreDrawsTheSameWhicheverLineTheCaretStandsOn) {
  const std::string onGroup = Drawn();
  const std::uint64_t key = Key();
  // Moves the caret from the group to the lone staff; measuring is cleared again, as in SetUp,
  // before drawing.
  Layout(kSecondStaff);
  view->m_fontsNeedMeasuring = 0;
  EXPECT_EQ(Drawn(), onGroup) << "the current line's group is drawn as the other lines";
  EXPECT_EQ(Key(), key);
}

// A named change made to the view after the first key and drawing were taken.
struct KeyChange {
  std::string name;
  std::function<void(CStavlinView&)> change;
};
void PrintTo(const KeyChange& change, std::ostream* out) { *out << change.name; }

class ScreenPictureKeyChanges : public ScreenPictureKey, public ::testing::WithParamInterface<KeyChange> {};

TEST_P(ScreenPictureKeyChanges, ChangesWithWhatTheDrawingReads) {
  const std::uint64_t before = Key();
  const std::string drawnBefore = Drawn();
  GetParam().change(*view);
  view->m_fontsNeedMeasuring = 0;
  // Each change must alter the drawing and the key alike, or a window would reuse a kept picture
  // that no longer matches.
  EXPECT_NE(Key(), before);
  EXPECT_NE(Drawn(), drawnBefore) << "the change shows in the drawing";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ScreenPictureKeyChanges,
    ::testing::Values(KeyChange{"a selection", [](CStavlinView& v) { v.UpdateSelection(0, 2, 1, 2, 0); }},
                      KeyChange{"large symbols",
                                [](CStavlinView& v) {
                                  v.m_sizeIndex = 1;
                                  // The display lines are rebuilt so the new size index reaches
                                  // them.
                                  v.RebuildDisplayLines(0);
                                }},
                      KeyChange{"bar numbers shown", [](CStavlinView& v) { v.m_barNumbersShown = 1; }},
                      KeyChange{"page marks shown", [](CStavlinView& v) { v.m_pageMarks = 1; }},
                      KeyChange{"hover ledger marks",
                                [](CStavlinView& v) {
                                  // One ledger mark hovered at x 60, y 40.
                                  v.m_hoverX = 60;
                                  v.m_hoverCount = 1;
                                  v.m_hoverY[0] = 40;
                                }},
                      KeyChange{"a play range",
                                [](CStavlinView& v) {
                                  v.m_playFirstLine = 1;
                                  v.m_playLastLine = 2;
                                  v.m_playEndX = 40;
                                }},
                      KeyChange{"a coloured tablature",
                                [](CStavlinView& v) { v.m_tabColour = RGB(200, 0, 0); }},
                      KeyChange{"a larger text font",
                                [](CStavlinView& v) {
                                  for (LOGFONT& font : v.m_textFonts) font.lfHeight = 24;
                                }},
                      KeyChange{"a line moved down",
                                [](CStavlinView& v) {
                                  // A new first line pushes every line one display line down; the
                                  // rebuild makes the view see it.
                                  v.m_document->AddHeadLine(new KStrLine("A new first line", 0));
                                  v.RebuildDisplayLines(0);
                                }},
                      KeyChange{"a line indented",
                                [](CStavlinView& v) {
                                  v.GetDisplayLineObj(kSecondStaff)->SetIndent(40);
                                  v.GetDisplayLineObj(kSecondStaff)->AsListLine()->MarkChanged();
                                }},
                      // The number changes in its second byte alone.
                      KeyChange{"a line indented by 256 pixels more",
                                [](CStavlinView& v) {
                                  KLineObj* line = v.GetDisplayLineObj(kSecondStaff);
                                  // If the indent was 10 it becomes 266: the low byte stays 10, so
                                  // a key reading only that byte would not change.
                                  line->SetIndent(line->GetIndent() + 256);
                                  line->AsListLine()->MarkChanged();
                                }}),
    [](const ::testing::TestParamInfo<KeyChange>& info) { return CaseName(info.param.name); });

// Any font of the table may be a text line's: a change of any one of them
// changes the key, and putting it back brings the key back.
TEST_F(ScreenPictureKey, ChangesWithEachFontOfTheTable) {
  const std::uint64_t key = Key();
  // The first, second, twenty-first and last fonts are tried; each change is undone before the
  // next.
  for (const size_t index : {size_t{0}, size_t{1}, size_t{20}, view->m_textFonts.size() - 1}) {
    LOGFONT& font = view->m_textFonts[index];
    const LOGFONT before = font;
    font.lfHeight += 3;
    EXPECT_NE(Key(), key) << "font " << index << " taller";
    font = before;
    // The face's first letter becomes X, or Y when it already was X, so the name surely differs.
    font.lfFaceName[0] = font.lfFaceName[0] == 'X' ? 'Y' : 'X';
    EXPECT_NE(Key(), key) << "font " << index << " of another face";
    font = before;
    // Restored, the font must give the first key back: the key follows the current values only.
    EXPECT_EQ(Key(), key) << "font " << index << " as it was";
  }
}

TEST_F(ScreenPictureKey, IsEmptyWhileTheDrawingStillOwesALayoutOrFontMeasuring) {
  EXPECT_TRUE(view->ScreenPictureKey(kArea).has_value());
  view->m_fontsNeedMeasuring = 1;
  EXPECT_FALSE(view->ScreenPictureKey(kArea).has_value()) << "fonts to measure";
  view->m_fontsNeedMeasuring = 0;
  // Reset at the end, since g_relayoutOnPaint is a global shared with other tests.
  g_relayoutOnPaint = 1;
  EXPECT_FALSE(view->ScreenPictureKey(kArea).has_value()) << "a layout on paint";
  g_relayoutOnPaint = 0;
}

TEST_F(ScreenPictureKey, TellsAreasApart) {
  // The top and bottom halves give different keys, and so does the top half moved 40 pixels right.
  EXPECT_NE(view->ScreenPictureKey(RECT{0, 0, 800, 300}), view->ScreenPictureKey(RECT{0, 300, 800, 600}));
  EXPECT_NE(view->ScreenPictureKey(RECT{0, 0, 800, 300}), view->ScreenPictureKey(RECT{40, 0, 840, 300}));
}

}  // namespace

}  // namespace screen_picture_key_test
}  // namespace
