// Select, copy, delete and paste back gives the same score: for each line
// family, for a line group, and through the clipboard into another score.

#include <cstdlib>
#include <fstream>

#include "ClipTestSupport.h"
#include "model/KChordPic.h"
#include "model/KExtendedObj.h"
#include "model/KRhythmObj.h"

namespace {
namespace clip_round_trip_test {

namespace {

using cliptest::ClipFixture;
using cliptest::StoreDocument;
using namespace viewtest;

// Each value picks one branch of AddPiece; only kGroup builds two lines, and every other value
// builds one, so the count AddPiece returns is 2 only for kGroup.
enum class Piece { kStaff, kTab, kRhythm, kChords, kText, kGroup };

// The name also serves as the test name and as the file name of the written seed, so it has to
// stay valid for both uses.
struct RoundTripCase {
  const char* name;
  Piece piece;
};

// Lets googletest print a failing case by its name instead of by its raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class ClipRoundTripTest : public ClipFixture, public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  // Adds the piece's lines between two text lines; returns how many lines.
  int AddPiece(Piece piece) {
    AddText("Title line");
    int count = 1;
    switch (piece) {
      case Piece::kStaff: {
        // Besides notes and bars, the staff gets two attachments: a slur and one built from a
        // string and a font description. This way the stream has to carry attachments as well as
        // columns.
        KStaffLine* staff = MakeStaff({{0, 14}, {1, 16}, {3, 18}}, {2, 5}, kEighth);
        staff->AddAttachment(new KExtendedObj(1, 14, KExtendedObj::kSlur, 10, 4, 40, 8));
        staff->AddAttachment(new KExtendedObj(3, 10, "p", "16,0,0,0,700,0,0,0,0,3,2,1,34,Arial"));
        Add(staff);
        break;
      }
      case Piece::kTab:
        Add(MakeTab({0, 2, 7}));
        break;
      case Piece::kRhythm: {
        auto* rhythm = new KRhythmLine(0, "16,0,0,0,400,0,0,0,0,3,2,1,34,Arial");
        rhythm->GetObjList()->AddTail(new KRhythmObj(0, 230));
        // The 0xE9 byte is above 0x7F, so this object's text checks that high bytes survive the
        // word stream.
        rhythm->GetObjList()->AddTail(new KRhythmObj(20, CString("Am\xe9")));
        rhythm->SetColumnWidth(-1);
        Add(rhythm);
        break;
      }
      case Piece::kChords: {
        AddChordLine();
        // AddChordLine appends the line last, so lines.back() is its position. The cast assumes
        // that line is a KChordPicLine.
        auto* chords = dynamic_cast<KChordPicLine*>(doc.GetLineAt(lines.back()));
        chords->InsertDiagramAt(0, "C", "x32010 0          000", 1, 1);
        chords->InsertDiagramAt(9, "G7", "320001 0          000", 2, 3);
        break;
      }
      case Piece::kText:
        // Two high bytes, 0xE9 and 0x80, must both come back unchanged after the round trip.
        AddText("Caf\xe9 au lait, \x80 five");
        break;
      case Piece::kGroup: {
        // The staff and tablature become group 1, and count becomes 2 because two lines now sit
        // between the text lines.
        const POSITION staff = Add(MakeStaff({{0, 14}, {2, 18}}, {4}));
        const POSITION tab = Add(MakeTab({0, 2}));
        Group(1, {staff, tab}, true);
        count = 2;
        break;
      }
    }
    AddText("Last line");
    return count;
  }
};

TEST_P(ClipRoundTripTest, CutAndPasteBackGivesTheSameScore) {
  const int count = AddPiece(GetParam().piece);
  Layout(1, 0);
  // The whole document's archive before the edit; the test passes only if the archive after the
  // paste is byte for byte equal to it.
  const std::vector<BYTE> before = StoreDocument(doc);

  SelectWhole(1, count);
  // The snapshot is taken before the delete, so it still holds the lines that are pasted back.
  std::unique_ptr<KClipStream> snapshot = view->SerializeSelection(viewclip::kSnapshot);
  ASSERT_NE(snapshot, nullptr);
  // If the reader refused its own snapshot, the paste further on would insert nothing.
  ASSERT_TRUE(ReadClipStream(*snapshot).has_value());
  // The fuzz seeds of the stream reader are these snapshots.
  if (const char* seeds = std::getenv("STAVLIN_CLIP_SEED_DIR")) {
    // Each case writes a file named after the case, but only when the environment variable is set.
    // Otherwise the test touches no files.
    std::ofstream out(std::string(seeds) + "/" + GetParam().name + ".clip", std::ios::binary);
    const std::vector<BYTE> bytes = snapshot->ToBytes();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A cut (first argument 1, the DeleteRegionTest kCut) that returns 1. It leaves only the two
  // text lines, whatever count was.
  ASSERT_EQ(view->DeleteSelectedRegion(1, 2, 1), 1);
  ASSERT_EQ(view->GetDisplayLineCount(), 2);

  // With the caret on the title line, the insert must put the lines back between the two text
  // lines for the archive to match.
  view->m_currentLine = 0;
  view->PasteSerializedLines(viewclip::kPasteInsert, snapshot.get(), 0, -1);

  // The two text lines plus the count pasted lines; for kGroup that is 4.
  EXPECT_EQ(view->GetDisplayLineCount(), count + 2);
  const std::vector<BYTE> after = StoreDocument(doc);
  EXPECT_TRUE(after == before) << cliptest::FirstDifference(after, before);
}

TEST_P(ClipRoundTripTest, ClipboardCarriesTheLinesIntoAnotherScore) {
  const int count = AddPiece(GetParam().piece);
  Layout(1, 0);
  SelectWhole(1, count);
  // Set to 1 only around the copy call and reset afterwards, the same value the fixture restores
  // in SetUp and TearDown.
  g_clipboardCommand = 1;
  view->SerializeSelection(viewclip::kCopy);
  g_clipboardCommand = 0;
  // The copy must have put data in the Stavlin format on the fixture's in-memory clipboard.
  ASSERT_TRUE(IsClipboardFormatAvailable(StavlinClipFormat()));
  // Dumped now so the pasted copy in the other score can be compared with it.
  const std::string copied = Dump(1);

  // A second score in its own view, with one text line.
  CStavlinDoc other;
  FakeViewHost otherHost;
  otherHost.client = RECT{0, 0, 800, 2000};
  otherHost.frame = &frame;
  CStavlinView otherView(&other, &otherHost);
  otherView.m_show[8] = 1;
  // The same text fonts as the first view, so the pasted text is laid out with the same fonts.
  otherView.m_textFonts = view->m_textFonts;
  other.AddTailLine(new KStrLine("Other score", 0));
  otherView.RebuildDisplayLines(0);
  otherView.m_currentLine = 0;

  // With a null stream the paste takes its data from the clipboard, which the damaged-stream test
  // also relies on.
  otherView.PasteSerializedLines(viewclip::kPasteInsert, nullptr, 0, -1);

  // The other score's own text line plus the count pasted lines.
  ASSERT_EQ(otherView.GetDisplayLineCount(), 1 + count);
  EXPECT_EQ(otherView.GetDisplayLineObj(1)->GetType(), Line(1)->GetType());
  EXPECT_EQ(DumpLine(otherView.GetDisplayLineObj(1)), copied);
  // A group is created in the other score only when the copied lines were grouped.
  EXPECT_EQ(other.GetLineGroupCount(), GetParam().piece == Piece::kGroup ? 1 : 0);
  EXPECT_EQ(TextOf(otherView.GetDisplayLineObj(1)), Text(1));
}

// The names become test names through the lambda below and seed file names through the environment
// variable.
const RoundTripCase kRoundTrips[] = {
    {"StaffWithBarsAndAttachments", Piece::kStaff},
    {"Tablature", Piece::kTab},
    {"RhythmSymbolsAndTexts", Piece::kRhythm},
    {"ChordDiagrams", Piece::kChords},
    {"TextWithHighBytes", Piece::kText},
    {"StaffAndTablatureGroup", Piece::kGroup},
};

INSTANTIATE_TEST_SUITE_P(Families, ClipRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace clip_round_trip_test
}  // namespace
