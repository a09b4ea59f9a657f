// Music lines: notes, rests, bars, chords, signs and annotations become the
// columns and attachments of a treble staff line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "support/CaseName.h"

namespace {
namespace abc_music_line_test {

namespace {

KStaffLine* AsStaff(const std::unique_ptr<KLineObj>& line) { return dynamic_cast<KStaffLine*>(line.get()); }

struct BodyCase {
  const char* body;
  const char* columns;
};

class AbcBodyTest : public AbcReaderTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(AbcBodyTest, ReadsColumns) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read(GetParam().body);
  KStaffLine* staff = AsStaff(line);
  ASSERT_NE(staff, nullptr) << GetParam().body;
  EXPECT_EQ(DumpColumns(*staff), GetParam().columns) << GetParam().body;
}

// Rows: C 24, D 23, A 19, B 18, c 17, c' 10, C, 31; a beam group keeps the
// stem direction of its first note, and a bar starts a new group.
INSTANTIATE_TEST_SUITE_P(
    Bodies, AbcBodyTest,
    ::testing::Values(
        BodyCase{"A3/2", "0:eighth@19,dot@19"}, BodyCase{"A3/2B", "0:eighth@19,dot@19 2:eighth@18"},
        BodyCase{"c'", "0:eighth-stem-down@10"}, BodyCase{"c''", "0:eighth-stem-down@3"},
        BodyCase{"C,", "0:eighth@31"}, BodyCase{"ABc|", "0:eighth@19 1:eighth@18 2:eighth@17 3:bar-line@1"},
        BodyCase{"A2 z", "0:quarter@19 2:eighth-rest@18"}, BodyCase{"A/ B//", "0:sixteenth@19 1:32nd@18"},
        BodyCase{"|: A :: B :| C [| D",
                 "0:start-repeat@1 1:eighth@19 2:repeat-both-ways@1 3:eighth@18 4:end-repeat@1 5:eighth@24 "
                 "6:alt-thick-thin-bar-line@1 7:eighth@23"},
        BodyCase{"A|B||c|]",
                 "0:eighth@19 1:bar-line@1 2:eighth@18 3:double-bar-line@1 4:eighth-stem-down@17 "
                 "5:final-bar-line@1"},
        // A repeat both ways written with a bar between the colons, and a
        // repeat that starts after a thick bar.
        BodyCase{"BA:|:B", "0:eighth@18 1:eighth@19 2:repeat-both-ways@1 3:eighth@18"},
        BodyCase{"BA:||:B", "0:eighth@18 1:eighth@19 2:repeat-both-ways@1 3:eighth@18"},
        BodyCase{"A[|:B", "0:eighth@19 1:start-repeat@1 2:eighth@18"},
        // A broken rhythm written with blanks around its sign.
        BodyCase{"A > B", "0:eighth@19,dot@19 2:sixteenth@18"},
        BodyCase{"A < B", "0:sixteenth@19 1:eighth@18,dot@18"},
        BodyCase{"A >> B", "0:eighth@19,double-dot@19 2:32nd@18"},
        BodyCase{"A>B", "0:eighth@19,dot@19 2:sixteenth@18"},
        BodyCase{"A<B", "0:sixteenth@19 1:eighth@18,dot@18"},
        BodyCase{"[CEG]", "0:eighth@20,eighth@22,eighth@24"},
        BodyCase{"^A_B=c", "0:eighth@19,sharp@19 1:eighth@18,flat@18 2:eighth@17,natural@17"},
        // Dotted values whose ticks the staff cuts to whole ticks: a 32nd
        // with three dots lasts 112 (7/15 of an eighth), a 64th with three
        // dots 56 and with two dots 52.
        BodyCase{"A7/15", "0:32nd@19,alt-triple-dot@19"}, BodyCase{"A7/30", "0:64th@19,alt-triple-dot@19"},
        BodyCase{"A13/60", "0:64th@19,double-dot@19"}));

TEST_F(AbcReaderTest, MeterAndTempoColumnsOpenTheFirstLine) {
  std::unique_ptr<KLineObj> line = Read("A");
  KStaffLine* staff = AsStaff(line);
  ASSERT_NE(staff, nullptr);
  EXPECT_EQ(DumpColumns(*staff),
            "0:time-signature@1,4@1,4@1 1:alt-metronome-mark-quarter-note@9 2:eighth@19");
  EXPECT_EQ(DumpAttachmentTexts(*staff), "1:120");
  EXPECT_FALSE(GetAbcReaderState().titlePending || GetAbcReaderState().meterPending ||
               GetAbcReaderState().tempoPending);

  // The next line has neither.
  line = Read("B");
  EXPECT_EQ(DumpColumns(*AsStaff(line)), "0:eighth@18");
}

TEST_F(AbcReaderTest, AnnotationsBecomeTextsAndChordNamesArePrefixed) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read("\"x\"A");
  EXPECT_EQ(DumpAttachmentTexts(*line), "0:x");
  EXPECT_FALSE(GetAbcReaderState().chordNamesSeen);

  line = Read("\"Am\"A B");
  EXPECT_EQ(DumpAttachmentTexts(*line), "0:@@Am");
  EXPECT_TRUE(GetAbcReaderState().chordNamesSeen);
}

struct ChordNameCase {
  const char* name;
  const char* body;
  const char* texts;  // DumpAttachmentTexts of the line
};

void PrintTo(const ChordNameCase& c, std::ostream* os) { *os << c.name; }

class AbcChordNameTest : public AbcReaderTest, public ::testing::WithParamInterface<ChordNameCase> {};

TEST_P(AbcChordNameTest, StandsOnTheColumnItWasWrittenBefore) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read(GetParam().body);
  ASSERT_NE(line, nullptr) << GetParam().body;
  EXPECT_EQ(DumpAttachmentTexts(*line), GetParam().texts) << GetParam().body;
}

// A second name written before a bar line stands on the bar's column,
// however soon after the first it comes, as one before a note stands on
// the note's.
INSTANTIATE_TEST_SUITE_P(
    ChordNames, AbcChordNameTest,
    ::testing::Values(ChordNameCase{"before a bar line ending the line", "\"D\"d\"A\"|", "0:@@D|1:@@A"},
                      ChordNameCase{"before a bar line and a note", "\"D\"d\"A\"|e", "0:@@D|1:@@A"},
                      ChordNameCase{"before a bar line mid-line", "cd\"D\"d\"A\"|e|f", "2:@@D|3:@@A"},
                      ChordNameCase{"before a bar line after a long note", "\"D\"d2\"A\"|e", "0:@@D|2:@@A"},
                      ChordNameCase{"before a bar line and before the note after it",
                                    "\"D\"d\"A\"|\"G\"e|f", "0:@@D|1:@@A|2:@@G"}),
    [](const ::testing::TestParamInfo<ChordNameCase>& info) { return viewtest::CaseName(info.param.name); });

TEST_F(AbcReaderTest, ContinuedLineGoesOnFillingTheSameStaff) {
  ClearPending();
  EXPECT_EQ(Read("AB \\", 1), nullptr);
  EXPECT_EQ(Read("K:G"), nullptr);
  std::unique_ptr<KLineObj> line = Read("c", 0);
  KStaffLine* staff = AsStaff(line);
  ASSERT_NE(staff, nullptr);
  // The key change sits between the two parts; the line says it has one.
  EXPECT_EQ(DumpColumns(*staff), "0:eighth@19 1:eighth@18 2:key-signature@1,2@1 5:eighth-stem-down@17");
  EXPECT_EQ(staff->GetFlagWord() & 0x800, 0x800u);
  EXPECT_EQ(GetAbcReaderState().continued, nullptr);

  // Without continuation allowed the "\" is ignored.
  line = Read("AB\\", 0);
  EXPECT_NE(line, nullptr);
}

// A line of a lone bar after a line that goes on ("\\") ends the staff line
// and takes none of the bars it holds already.
TEST_F(AbcReaderTest, ALoneBarAfterAContinuedLineKeepsTheBarsBeforeIt) {
  ClearPending();
  EXPECT_EQ(Read("CD|EF|\\", 1), nullptr);
  std::unique_ptr<KLineObj> line = Read("|", 1);
  ASSERT_NE(AsStaff(line), nullptr);
  EXPECT_EQ(DumpColumns(*AsStaff(line)),
            "0:eighth@24 1:eighth@23 2:bar-line@1 3:eighth@22 4:eighth@21 5:bar-line@1");
}

TEST_F(AbcReaderTest, LinesWithoutMusicGiveNothing) {
  ClearPending();
  EXPECT_EQ(Read("123 ,' /"), nullptr);
  EXPECT_EQ(Read("|"), nullptr);
}

}  // namespace

namespace {

struct MeterColumnCase {
  const char* field;
  const char* column;
};

class AbcMeterColumnTest : public AbcReaderTest, public ::testing::WithParamInterface<MeterColumnCase> {};

TEST_P(AbcMeterColumnTest, WritesTheMeterCodes) {
  GetAbcReaderState().tempoPending = false;
  EXPECT_EQ(Read(GetParam().field), nullptr);
  std::unique_ptr<KLineObj> line = Read("z");
  ASSERT_NE(AsStaff(line), nullptr);
  EXPECT_EQ(DumpColumns(*AsStaff(line)).text.substr(0, std::string(GetParam().column).size()),
            GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(Meters, AbcMeterColumnTest,
                         ::testing::Values(MeterColumnCase{"M:6/8", "0:time-signature@1,6@1,8@1"},
                                           MeterColumnCase{"M:C", "0:time-signature@1,common-time@1,4@1"},
                                           MeterColumnCase{"M:C|", "0:time-signature@1,cut-time@1,4@1"}));

struct TempoMarkCase {
  const char* field;
  const char* columns;
  const char* texts;
};

class AbcTempoMarkTest : public AbcReaderTest, public ::testing::WithParamInterface<TempoMarkCase> {};

TEST_P(AbcTempoMarkTest, WritesTheMark) {
  GetAbcReaderState().titlePending = GetAbcReaderState().meterPending = false;
  EXPECT_EQ(Read(GetParam().field), nullptr);
  std::unique_ptr<KLineObj> line = Read("B");
  ASSERT_NE(AsStaff(line), nullptr);
  EXPECT_EQ(DumpColumns(*AsStaff(line)), GetParam().columns);
  EXPECT_EQ(DumpAttachmentTexts(*line), GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Tempos, AbcTempoMarkTest,
    ::testing::Values(TempoMarkCase{"Q:1/2=60", "0:alt-metronome-mark-half-note@9 1:eighth@18", "0:60"},
                      TempoMarkCase{"Q:1/8=90", "0:alt-metronome-mark-8th-note@9 1:eighth@18", "0:90"},
                      // A beat no metronome note shows is counted in
                      // quarters: 90 beats of three eighths are 135 quarters.
                      TempoMarkCase{"Q:C3=90", "0:alt-metronome-mark-quarter-note@9 1:eighth@18", "0:135"},
                      TempoMarkCase{"Q:3/8=100", "0:alt-metronome-mark-quarter-note@9 1:eighth@18", "0:150"},
                      TempoMarkCase{"Q:1/64=80", "0:alt-metronome-mark-quarter-note@9 1:eighth@18", "0:5"},
                      // A number alone counts quarters.
                      TempoMarkCase{"Q:100", "0:alt-metronome-mark-quarter-note@9 1:eighth@18", "0:100"}));

}  // namespace

namespace {

struct AttachmentCase {
  const char* body;  // also the case's name
  int kind;
  int pos;
  int width;
  const char* text;
};

void PrintTo(const AttachmentCase& c, std::ostream* out) { *out << '"' << c.body << '"'; }

class AbcSpanTest : public AbcReaderTest, public ::testing::WithParamInterface<AttachmentCase> {};

// Slurs, ties, tuplets and endings span their columns, 18 pixels a column; a
// tuplet's bracket reaches into its last note's column, so that the last
// note is played as part of the tuplet.
TEST_P(AbcSpanTest, AddsTheSpanningAttachment) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read(GetParam().body);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetAttachmentCount(), 1) << GetParam().body;
  const auto* span = static_cast<const KExtendedObj*>(line->GetAttachments()->GetHead());
  EXPECT_EQ(span->GetKind(), GetParam().kind);
  EXPECT_EQ(span->GetPos(), GetParam().pos);
  EXPECT_EQ(span->GetSize().cx, GetParam().width);
  EXPECT_EQ(std::string(span->GetText().View()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, AbcSpanTest,
    ::testing::Values(AttachmentCase{"(ABc)", KExtendedObj::kSlur, 0, 36, ""},
                      AttachmentCase{"A-A", KExtendedObj::kTie, 0, 18, ""},
                      AttachmentCase{"B (3ABc d", KExtendedObj::kNumberedBracket, 1, 50, "-3"},
                      AttachmentCase{"A [1 B c :|", KExtendedObj::kFirstBracketLine, 1, 36, "1."},
                      // An ending runs over plain bar lines to the repeat sign.
                      AttachmentCase{"A [1 B | c :|", KExtendedObj::kFirstBracketLine, 1, 54, "1."},
                      // A tie at the line's end reaches past its closing bar.
                      AttachmentCase{"A B-|", KExtendedObj::kTie, 1, 36, ""}));

TEST_F(AbcReaderTest, GraceNotesAndDecorations) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read("{g}A {ef}B .c");
  // A single grace note is the grace-note symbol; a grace group is 32nds in
  // small notes; the staccato dot stands at its note's row.
  EXPECT_EQ(DumpColumns(*AsStaff(line)),
            "0:grace-note@13 1:eighth@19 2:32nd@15 3:32nd@14 4:eighth@18 5:eighth-stem-down@17,staccato@17");
}

TEST_F(AbcReaderTest, ADotBeforeATieOrSlurDrawsItDottedAndMarksNoStaccato) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read("c.-c .(de)");
  const std::string columns = DumpColumns(*AsStaff(line));
  EXPECT_EQ(columns.find("staccato"), std::string::npos) << columns;
  // The arcs are still there: the tie and the slur.
  EXPECT_EQ(line->GetAttachmentCount(), 2);
}

TEST_F(AbcReaderTest, TextOnlyLineGivesTheTempoMarkBack) {
  GetAbcReaderState().titlePending = GetAbcReaderState().meterPending = false;
  std::unique_ptr<KLineObj> line = Read("\"Intro\"");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetAttachmentCount(), 0);
  EXPECT_TRUE(GetAbcReaderState().tempoPending);
  EXPECT_TRUE(GetAbcReaderState().meterPending);
}

}  // namespace

namespace {

// The stem values of one voice along a line's note columns.
std::string Stems(KListLine& line, int voice) {
  std::string out;
  for (POSITION node = line.GetObjList()->GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(line.GetObjList()->GetNext(node));
    if (column != nullptr) out += std::to_string(column->GetVoiceStem(voice)) + " ";
  }
  return out;
}

// Notes written together are beamed together, stems up or down alike.
TEST_F(AbcReaderTest, NotesWrittenTogetherAreBeamedWhicheverWayTheirStemsPoint) {
  ClearPending();
  std::unique_ptr<KLineObj> up = Read("GAB");
  std::unique_ptr<KLineObj> down = Read("def");
  std::unique_ptr<KLineObj> apartUp = Read("G A B");
  std::unique_ptr<KLineObj> apartDown = Read("d e f");
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  // A beamed column carries its beam in its stem value; a lone note has none.
  auto beamed = [](const std::string& stems) { return (" " + stems).find(" 0 ") == std::string::npos; };
  EXPECT_TRUE(beamed(Stems(*up->AsListLine(), 1))) << Stems(*up->AsListLine(), 1);
  EXPECT_TRUE(beamed(Stems(*down->AsListLine(), 0))) << Stems(*down->AsListLine(), 0);
  EXPECT_EQ(Stems(*apartUp->AsListLine(), 1), "0 0 0 ");
  EXPECT_EQ(Stems(*apartDown->AsListLine(), 0), "0 0 0 ");
}

// A note of a quarter or longer takes no beam, and ends the group of the
// notes written together before it, as ABC engravers draw them: the eighths
// on either side are not beamed over it.
TEST_F(AbcReaderTest, ANoteThatTakesNoBeamEndsTheGroupAroundIt) {
  struct Case {
    const char* music;
    const char* stems;  // each column beamed ("b") or alone ("0")
  };
  for (const Case& c : {Case{"GA2B", "0 0 0 "}, Case{"G[CE]8B", "0 0 0 "}, Case{"GAB2cd", "b b 0 b b "},
                        Case{"G2AB", "0 b b "}}) {
    ClearPending();
    std::unique_ptr<KLineObj> line = Read(c.music);
    ASSERT_NE(line, nullptr) << c.music;
    std::string stems;
    for (POSITION node = line->AsListLine()->GetObjList()->GetHeadPosition(); node != nullptr;) {
      const KChord* column = AsChord(line->AsListLine()->GetObjList()->GetNext(node));
      if (column == nullptr) continue;
      // (Stem values past the plain one open, pass and close a beam.)
      const int stem = column->GetVoiceStem(1);
      stems += std::string(stem < 0 || stem > KChord::kStemPlain ? "b" : "0") + " ";
    }
    EXPECT_EQ(stems, c.stems) << c.music;
  }
}

}  // namespace

namespace {

// "line:kind@pos/width" of the ties and slurs of each line read, separated by blanks.
std::string ArcsOf(const std::vector<std::unique_ptr<KLineObj>>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    CObList* list = lines[i]->GetAttachments();
    for (POSITION node = list->GetHeadPosition(); node != nullptr;) {
      const auto* arc = static_cast<const KExtendedObj*>(list->GetNext(node));
      if (arc->GetKind() != KExtendedObj::kTie && arc->GetKind() != KExtendedObj::kSlur) continue;
      if (!out.empty()) out += ' ';
      out += std::to_string(i) + ':' + (arc->GetKind() == KExtendedObj::kTie ? "tie" : "slur") + '@' +
             std::to_string(arc->GetPos()) + '/' + std::to_string(arc->GetSize().cx);
    }
  }
  return out;
}

struct ArcCase {
  const char* name;
  const char* abc;   // music lines, one per "\n"
  const char* arcs;  // ArcsOf the lines read
};

class AbcArcTest : public AbcReaderTest, public ::testing::WithParamInterface<ArcCase> {};

// The ties and slurs read from the text are the arcs of the staff lines.
TEST_P(AbcArcTest, KeepsTheArc) {
  ClearPending();
  EXPECT_EQ(ArcsOf(ReadAbcText(GetParam().abc)), GetParam().arcs) << GetParam().abc;
}

// A slur or tie opened on one text line and closed on the next is kept.
INSTANTIATE_TEST_SUITE_P(ArcsOverLines, AbcArcTest,
                         ::testing::Values(
                             // Over a line break the slur reaches past the first line's end and
                             // goes on from the next line's first note to the note that closes it.
                             ArcCase{"slur over a line break", "A (B c\nd e) f", "0:slur@1/36 1:slur@0/18"},
                             // A slur opened on the line's last note holds that note too: it
                             // reaches past the line's end like any other.
                             ArcCase{"slur from the last note of a line", "A B (c\nd e) f",
                                     "0:slur@2/18 1:slur@0/18"},
                             // A line ending in "\" goes on in the same staff line, with its arcs.
                             ArcCase{"slur over a continued line", "A (B \\\nc) d", "0:slur@1/18"},
                             ArcCase{"tie over a continued line", "A B- \\\nB c", "0:tie@1/18"}),
                         [](const auto& info) { return viewtest::CaseName(info.param.name); });

// Ties and slurs already closed take no room from those still open: the
// reader keeps four open at once, and keeps every tie of a long run.
INSTANTIATE_TEST_SUITE_P(ArcRoom, AbcArcTest,
                         ::testing::Values(
                             // Three slurs open and one closed: the slur from the second d opens.
                             ArcCase{"slur after a closed one under three open slurs", "(B(B((de)(df))))",
                                     "0:slur@0/90 0:slur@1/72 0:slur@2/54 0:slur@2/18 0:slur@4/18"},
                             // A bar's second voice: its closed ties wait for the voices to
                             // merge, and every tie of the run is kept.
                             ArcCase{"six ties in the second voice of a bar", "g8 & c-c-c-c-c-c-c",
                                     "0:tie@0/36 0:tie@2/18 0:tie@3/18 0:tie@4/18 0:tie@5/18 0:tie@6/18"},
                             // A long note of the second voice is a run of tied breves.
                             ArcCase{"long note in the second voice of a bar", "g8 & c96",
                                     "0:tie@0/36 0:tie@2/36 0:tie@4/36 0:tie@6/36 0:tie@8/36"}),
                         [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_music_line_test
}  // namespace
