// Commands over a selected range: the note value and style of the selected
// notes, and ties between consecutive note columns.

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "NoteLineTestSupport.h"
#include "TieTestSupport.h"
#include "model/KRhythmObj.h"

namespace {
namespace note_range_test {

namespace {

// Range commands take x coordinates, and X turns a column into the left edge of that column. For
// example, X(0) is 34 and X(2) is 34 + 36 = 70.
constexpr int kLead = 34;  // clef area of a line without key signature
constexpr int kWidth = 18;
int X(int column) { return kLead + kWidth * column; }
// The voices question must not be asked.
constexpr int kNotAsked = -1;
// Answers the voices question may return. Each one decides how notes of both voices in the range
// change.
constexpr int kBoth = KListLine::kVoiceModeBoth;
constexpr int kSame = KListLine::kVoiceModeSame;
constexpr int kKeep = KListLine::kVoiceModeKeep;

// One note-value case. An empty after means the call must be refused with {0, -1}, and redraw is
// the result's second value the case expects.
struct ValueCase {
  const char* name;
  const char* before;
  int first = 0;  // selected columns [first, end)
  int end = 0;
  int value = 0;
  int answer = kNotAsked;       // how both voices change (a KListLine::kVoiceMode, 0 cancels)
  const char* after = nullptr;  // null: the line must not change
  int redraw = -1;
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class NoteRangeValueTest : public LineTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(NoteRangeValueTest, SetsValueOfSelectedNotes) {
  const ValueCase& c = GetParam();
  std::unique_ptr<EditLine> line = MakeNoteLine(kTreble, c.before);
  const Bytes stored = StoreObject(*line);
  const std::string before = CodesText(*line);
  line->ClearChanged();

  // The callback counts how often it is called. It must run exactly once when the case gives an
  // answer and never otherwise.
  int asked = 0;
  const KLinePair result = line->SetNoteValueInRange(X(c.first), X(c.end), c.value, 0, 0, [&] {
    ++asked;
    return c.answer;
  });

  EXPECT_EQ(asked, c.answer != kNotAsked ? 1 : 0);
  // A refusal must leave the stored bytes identical and the changed flag clear.
  if (c.after == nullptr) {
    EXPECT_EQ(result, (KLinePair{0, -1}));
    EXPECT_EQ(StoreObject(*line), stored);
    EXPECT_EQ(line->IsChanged(), 0);
  } else {
    EXPECT_EQ(CodesText(*line), c.after) << "before: " << before;
    EXPECT_EQ(result.second, c.redraw);
    EXPECT_EQ(line->IsChanged(), 1);
  }
}

// Codes: 8/9 quarter, 10/11 half (even: voice 1, odd: voice 0), 21 bar.
const ValueCase kValueCases[] = {
    {"OneVoiceNeedsNoQuestion", "0=8@18 1=8@16 2=8@18", 0, 2, 10, kNotAsked, "0=10@18 1=10@16 2=8@18", 0},
    {"RangeStartsMidLine", "0=8@18 1=8@16 2=21@1/44 3=8@18", 1, 4, 10, kNotAsked,
     "0=8@18 1=10@16 2=21@1 3=10@18", 1},
    {"BothVoicesChangeBoth", "0=8@18+9@10 1=8@18", 0, 2, 10, kBoth, "0=10@18+10@10 1=10@18", 0},
    {"BothVoicesSameOrientationOnly", "0=8@18+9@10 1=8@18", 0, 2, 10, kSame, "0=10@18+9@10 1=10@18", 0},
    {"BothVoicesKeepOrientation", "0=8@18+9@10 1=8@18", 0, 2, 10, kKeep, "0=10@18+11@10 1=10@18", 0},
    {"CancelChangesNothing", "0=8@18+9@10 1=8@18", 0, 2, 10, 0},
    {"WholeNoteCountsForNeitherVoice", "0=12@18 1=9@10", 0, 2, 10, kNotAsked, "0=10@18 1=10@10", 0},
    {"ValueAboveTwelveRefused", "0=8@18 1=8@16", 0, 2, 13},
    {"NegativeValueRefused", "0=8@18 1=8@16", 0, 2, -1},
    {"RangeWithoutNotes", "0=8@18 5=8@16", 1, 4, 10},
    {"SelectionLeftOfLineCountsFromZero", "0=8@18 1=8@16", -3, 1, 10, kNotAsked, "0=10@18 1=8@16", 0},
};
// Traces: in "RangeStartsMidLine", X(1) to X(4) covers columns 1 to 3, so the bar at 2 is passed
// over, columns 1 and 3 become halves, and second is 1. With kBoth both voices become 10. With
// kSame the voice-0 quarter 9 stays. With kKeep it becomes 11, a half that keeps its voice. A
// selection starting at column -3 counts from column 0.
INSTANTIATE_TEST_SUITE_P(Cases, NoteRangeValueTest, ::testing::ValuesIn(kValueCases));

// A line with no columns is refused with {0, -1}.
TEST_F(NoteRangeValueTest, EmptyLineRefused) {
  EditLine line(kTreble);
  EXPECT_EQ(line.SetNoteValueInRange(0, 500, 8, 0, 0), (KLinePair{0, -1}));
}

// A rhythm line that records the key calls it receives.
class RecordingRhythmLine : public KListLine {
 public:
  RecordingRhythmLine() : KListLine(0, kRhythm, 0, -1, 0) {}
  // Records the code, size index, column and row of each call and reports a step of 1 at that
  // column. This shows which character columns SetNoteValueInRange hands on to HandleKey for a
  // rhythm line.
  KLinePair HandleKey(int code, int, int sizeIndex, int column, int row, int, int, int) override {
    std::ostringstream out;
    out << code << '/' << sizeIndex << '/' << column << '/' << row;
    calls.push_back(out.str());
    return {1, column};
  }
  std::vector<std::string> calls;
};

// The range 1 to 6 yields calls only at character column 3 (the wide symbol's last character) and
// at 5 (230). The 100 at 4 gets none, and 206 at 6 lies at the excluded end. The result is the
// first call's return.
TEST_F(NoteRangeValueTest, RhythmSymbolsGetValueAtTheirCharacterColumns) {
  RecordingRhythmLine line;
  auto* wide = new KRhythmObj(1, 210);
  wide->SetText(CString("abc"));
  // Character columns: 205 at 0, 210 over 1..3, 100 at 4, 230 at 5, 206 at 6.
  Fill(line, {Item(0, 205), wide, Item(2, 100), Item(3, 230), Item(4, 206)});

  const KLinePair result = line.SetNoteValueInRange(1, 6, 9, 1, 0);

  EXPECT_EQ(line.calls, (std::vector<std::string>{"9/1/3/11000", "9/1/5/11000"}));
  EXPECT_EQ(result, (KLinePair{1, 3}));
}

// One style case. The styles vector lists each column's GetNoteStyle in list order after the call.
struct StyleCase {
  const char* name;
  int kind;
  const char* before;
  int first;
  int end;
  int style;
  std::vector<int> styles;  // the note style of each column afterwards
};

void PrintTo(const StyleCase& c, std::ostream* out) { *out << c.name; }

class NoteRangeStyleTest : public LineTest, public ::testing::WithParamInterface<StyleCase> {};

// The staff case leaves the bar at column 2 and the column 3 past the range at 0. The rest case
// shows a rest keeps style 0 inside the range.
TEST_P(NoteRangeStyleTest, SelectedColumnsWithDurationTakeStyle) {
  const StyleCase& c = GetParam();
  std::unique_ptr<EditLine> line = MakeNoteLine(c.kind, c.before);
  line->SetNoteStyleInRange(X(c.first), X(c.end), c.style, 0, 0);
  std::vector<int> styles;
  for (POSITION node = line->GetObjList()->GetHeadPosition(); node != nullptr;)
    styles.push_back(AsChord(line->GetObjList()->GetNext(node))->GetNoteStyle());
  EXPECT_EQ(styles, c.styles);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteRangeStyleTest,
    ::testing::Values(StyleCase{"Staff", kTreble, "0=8@18 1=8@16 2=21@1/44 3=8@18", 0, 3, 3, {3, 3, 0, 0}},
                      StyleCase{"RestHasNoDuration", kTreble, "0=16@18 1=9@16", 0, 2, 2, {0, 2}},
                      StyleCase{"Tablature", kTab, "0~80=226@12 1~80=228@13", 1, 2, 4, {0, 4}}));

// Styling a rhythm line must leave its stored bytes unchanged.
TEST_F(NoteRangeStyleTest, RhythmLineUnchanged) {
  KListLine line(0, kRhythm, 0, -1, 0);
  Fill(line, {Item(0, 205), Item(1, 206)});
  const Bytes stored = StoreObject(line);
  line.SetNoteStyleInRange(0, 400, 3, 0, 0);
  EXPECT_EQ(StoreObject(line), stored);
}

// One tie case. The letter is 't' or 'n'; in the cases, 't' puts a lone note's tie below and 'n'
// puts it above.
struct TieCase {
  const char* name;
  int kind;
  const char* notes;
  int letter;
  int first;
  int end;
  const char* ties;  // empty: no tie, and a beep
};

void PrintTo(const TieCase& c, std::ostream* out) { *out << c.name; }

class NoteRangeTieTest : public LineTest, public ::testing::WithParamInterface<TieCase> {};

// A beep must come exactly when no tie is made, and the line is marked changed only when a tie is
// added.
TEST_P(NoteRangeTieTest, TiesSharedNotesOfConsecutiveColumns) {
  const TieCase& c = GetParam();
  std::unique_ptr<EditLine> line = MakeNoteLine(c.kind, c.notes);
  const std::string notes = NotesText(*line);
  line->ClearChanged();

  line->TieNotesInRange(c.letter, c.first, c.end);

  EXPECT_EQ(TiesText(*line), c.ties);
  EXPECT_EQ(NotesText(*line), notes);  // the copies of the line's ends are not kept
  const bool none = std::string(c.ties).empty();
  EXPECT_EQ(m_ui.Beeps().size(), none ? 1u : 0u);
  EXPECT_EQ(line->IsChanged(), none ? 0 : 1);
}

// Tie widths are 18 per column spanned. The chain's tie from column 4 to 6 is 36, and a tie past
// the line's last column reaches end - 1: with end 5, the tie from column 1 is 54 wide. With end
// 1, only column 0 is in range, and its tie is offset -18, one column to the left.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteRangeTieTest,
    ::testing::Values(
        TieCase{"TwoSharedNotesUpperAboveLowerBelow", kTreble, "0=8@10+8@12 1=8@10+8@12", 't', 0, 2,
                // A new attachment goes before those at its column.
                "0:12 k1 w18 a9,6 o0,5 0:10 k0 w18 a9,-6 o0,-5"},
        TieCase{"SingleNoteBelowUnlessN", kTreble, "0=8@14 2=8@14", 't', 0, 3, "0:14 k1 w36 a18,6 o0,5"},
        TieCase{"SingleNoteAboveWithN", kTreble, "0=8@14 2=8@14", 'n', 0, 3, "0:14 k0 w36 a18,-6 o0,-5"},
        TieCase{"OnlyCommonPositions", kTreble, "0=8@10+8@14 1=8@14+8@16", 't', 0, 2,
                "0:14 k1 w18 a9,6 o0,5"},
        TieCase{"ChainOfThreeColumns", kTreble, "3=9@18 4=9@18 6=9@18", 'n', 3, 7,
                "3:18 k0 w18 a9,-6 o0,-5 4:18 k0 w36 a18,-6 o0,-5"},
        TieCase{"FromTheLineBefore", kTreble, "0=8@18 1=8@18", 'n', 0, 1, "0:18 k0 w18 a9,-6 o-18,-5"},
        TieCase{"OnToTheLineAfter", kTreble, "0=8@18 1=8@18", 'n', 0, 5,
                "0:18 k0 w18 a9,-6 o0,-5 1:18 k0 w54 a27,-6 o0,-5"},
        TieCase{"RestsAreNotTied", kTreble, "0=16@18 1=16@18", 'n', 0, 2, ""},
        TieCase{"NoCommonNote", kTreble, "0=8@10 1=8@12", 'n', 0, 2, ""},
        TieCase{"TablatureFretsOnSameString", kTab, "0~80=226@12+229@13 1~80=230@13", 't', 0, 2,
                "0:3 k1 w18 a9,6 o0,5"}));

// 575964 is 18 × 31998, so the closing tie from column 1 reaches column 31999. A reversed range
// must add no tie and keep the count at 2, and the extreme value calls must neither fail nor
// overflow.
TEST_F(NoteRangeTieTest, ExtremeRangesStayInRange) {
  std::unique_ptr<EditLine> line = MakeNoteLine(kTreble, "0=8@18 1=8@18");
  line->TieNotesInRange('n', INT_MIN, INT_MAX);
  // The closing tie reaches to the last column a line can address.
  EXPECT_EQ(TiesText(*line), "0:18 k0 w18 a9,-6 o0,-5 1:18 k0 w575964 a287982,-6 o0,-5");
  line->TieNotesInRange('n', INT_MAX, INT_MIN);
  EXPECT_EQ(line->GetAttachmentCount(), 2);
  EXPECT_EQ(line->SetNoteValueInRange(INT_MAX, INT_MIN, 10, 0, INT_MIN), (KLinePair{0, -1}));
  EXPECT_EQ(line->SetNoteValueInRange(INT_MIN, INT_MAX, 10, 0, INT_MAX), (KLinePair{0, -1}));
  EXPECT_EQ(line->SetNoteValueInRange(INT_MIN, INT_MAX, 10, 0, 0).second, 0);
  line->SetNoteStyleInRange(INT_MIN, INT_MAX, 2, 7, INT_MIN);
  EXPECT_EQ(NotesText(*line).substr(0, 7), "0~2=10@");
}

// A rhythm line gets no tie and, unlike a note line with nothing to tie, no beep.
TEST_F(NoteRangeTieTest, OtherLinesUntouched) {
  KListLine line(0, kRhythm, 0, -1, 0);
  Fill(line, {Item(0, 205), Item(1, 205)});
  line.TieNotesInRange('n', 0, 2);
  EXPECT_EQ(line.GetAttachmentCount(), 0);
  EXPECT_TRUE(m_ui.Beeps().empty());
}

}  // namespace

}  // namespace note_range_test
}  // namespace
