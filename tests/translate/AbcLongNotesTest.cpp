// Notes and rests longer than any one value the staff can write, and broken
// rhythm signs with no note before them: the staff keeps the time ABC
// players give them. A note longer than a value becomes notes tied one to
// the next (a rest, rests in a row) whose lengths add up to its own; a
// chord becomes tied chords. Each case's expectation is what abc2midi
// plays for the same text, ties sounding as one note.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "model/KLineTime.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"

namespace {
namespace abc_long_notes_test {

namespace {

using stavlin_test::NotePitchesAlong;
using stavlin_test::ReadAbcStaves;

// Every note the staff sounds as "name@start:ticks", by start and pitch
// (lowest first), its length scaled by its tuplet. A note tied to one of its pitch that starts when it ends
// sounds on as one note, for both their lengths; rests sound nothing.
std::string SoundedNotes(const KStaffLine& staff) {
  static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  std::set<int> tieStarts;
  CObList* marks = const_cast<KStaffLine&>(staff).GetAttachments();
  for (POSITION node = marks->GetHeadPosition(); node != nullptr;) {
    const auto* mark = static_cast<const KExtendedObj*>(marks->GetNext(node));
    if (mark->GetKind() == KExtendedObj::kTie) tieStarts.insert(mark->GetPos());
  }
  struct Sounded {
    int start;
    int midi;
    int length;
    int column;
    bool joined;
  };
  std::vector<Sounded> notes;
  NotePitchesAlong pitches(staff);
  stavlin_test::ForEachSoundedNote(
      staff, true, [&](const KColumnTime& column, const KChord& chord, int i, const NotePair& note) {
        // (Under a tuplet a note sounds its written length scaled, where
        // the tuplet is of its voice.)
        notes.push_back({column.start, pitches.At(note.position, chord.GetPos()) + KStaffLine::kPitchToMidi,
                         column.NoteTicks(chord, i), chord.GetPos(), false});
      });
  std::sort(notes.begin(), notes.end(), [](const Sounded& a, const Sounded& b) {
    return std::tie(a.start, a.midi) < std::tie(b.start, b.midi);
  });
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (notes[i].joined) continue;
    // Follow the ties from this note on.
    for (std::size_t held = i; tieStarts.count(notes[held].column) > 0;) {
      const int ends = notes[i].start + notes[i].length;
      const auto next = std::find_if(notes.begin() + static_cast<std::ptrdiff_t>(held) + 1, notes.end(),
                                     [&](const Sounded& later) {
                                       return !later.joined && later.start == ends && later.midi == notes[i].midi;
                                     });
      if (next == notes.end()) break;
      notes[i].length += next->length;
      next->joined = true;
      held = static_cast<std::size_t>(next - notes.begin());
    }
  }
  std::string out;
  for (const Sounded& note : notes) {
    if (note.joined) continue;
    if (!out.empty()) out += ' ';
    out += std::string(kNames[note.midi % 12]) + std::to_string(note.midi / 12 - 1) + '@' +
           std::to_string(note.start) + ':' + std::to_string(note.length);
  }
  return out;
}

struct TimeCase {
  const char* name;
  const char* unit;  // the "L:" field's value
  const char* music;
  const char* played;  // what abc2midi plays
};

std::ostream& operator<<(std::ostream& out, const TimeCase& c) { return out << c.music; }

class AbcLongNotesTest : public AbcReaderTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(AbcLongNotesTest, SoundsForAsLongAsAbcPlayersHoldIt) {
  const TimeCase& c = GetParam();
  const std::vector<std::unique_ptr<KStaffLine>> staves =
      ReadAbcStaves(std::string("X:1\nM:4/4\nL:") + c.unit + "\nK:C\n" + c.music);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(SoundedNotes(*staves[0]), c.played) << DumpColumns(*staves[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, AbcLongNotesTest,
    ::testing::Values(
        TimeCase{"forty-three eighths", "1/8", "e43 c|", "E5@0:10320 C5@10320:240"},
        TimeCase{"nine eighths", "1/8", "e9 c|", "E5@0:2160 C5@2160:240"},
        TimeCase{"five eighths", "1/8", "e5 c3|", "E5@0:1200 C5@1200:720"},
        TimeCase{"eleven eighths", "1/8", "e11 c|", "E5@0:2640 C5@2640:240"},
        TimeCase{"a dotted whole and more", "1/8", "e13 c|", "E5@0:3120 C5@3120:240"},
        TimeCase{"a double dotted breve and more", "1/8", "e29 c|", "E5@0:6960 C5@6960:240"},
        TimeCase{"a rest of forty-three eighths", "1/8", "z43 c|", "C5@10320:240"},
        TimeCase{"a rest of nine eighths", "1/8", "z9 c|", "C5@2160:240"},
        TimeCase{"a rest of five eighths", "1/8", "z5 c|", "C5@1200:240"},
        TimeCase{"a chord of nine eighths", "1/8", "[ce]9 d|", "C5@0:2160 E5@0:2160 D5@2160:240"},
        TimeCase{"a chord of five eighths", "1/8", "[ce]5 d|", "C5@0:1200 E5@0:1200 D5@1200:240"},
        TimeCase{"a chord of forty-three eighths", "1/8", "[ce]43 d|", "C5@0:10320 E5@0:10320 D5@10320:240"},
        // Lengths of three digits, as abc2midi plays them.
        TimeCase{"a rest of two hundred eighths", "1/8", "z200 c|", "C5@48000:240"},
        TimeCase{"a note of a hundred eighths", "1/8", "e100 c|", "E5@0:24000 C5@24000:240"},
        TimeCase{"a chord of a hundred and twenty eighths", "1/8", "[ce]120 d|",
                 "C5@0:28800 E5@0:28800 D5@28800:240"},
        // Past 64 of the longest value (here whole rests) a length is held
        // to them: the line holds no longer rest.
        TimeCase{"a rest longer than sixty-four whole rests", "1/8", "z9999 c|", "C5@122880:240"},
        TimeCase{"five quarters", "1/4", "e5 c|", "E5@0:2400 C5@2400:480"},
        TimeCase{"a rest of nine quarters", "1/4", "z9 c|", "C5@4320:480"},
        TimeCase{"seventeen sixteenths", "1/16", "e17 c|", "E5@0:2040 C5@2040:120"},
        TimeCase{"thirty-five sixteenths", "1/16", "e35 c|", "E5@0:4200 C5@4200:120"},
        TimeCase{"a rest of thirty-five sixteenths", "1/16", "z35 c|", "C5@4200:120"},
        TimeCase{"bars of long notes", "1/8", "c5 e3|g9 e7|c12 e4|",
                 "C5@0:1200 E5@1200:720 G5@1920:2160 E5@4080:1680 C5@5760:2880 E5@8640:960"},
        TimeCase{"a long note in a triplet", "1/8", "(3e9cc|", "E5@0:1440 C5@1440:160 C5@1600:160"},
        TimeCase{"a long chord in a triplet", "1/8", "(3[ce]9dd|", "C5@0:1440 E5@0:1440 D5@1440:160 D5@1600:160"},
        TimeCase{"a long rest in a triplet", "1/8", "(3z9cc|", "C5@1440:160 C5@1600:160"},
        TimeCase{"a long note ending a triplet", "1/8", "(3cce9 d|", "C5@0:160 C5@160:160 E5@320:1440 D5@1760:240"},
        TimeCase{"a dotted rhythm sign starting the line", "1/8", ">C D|", "C4@0:240 D4@240:240"},
        TimeCase{"a double dotted rhythm sign starting the line", "1/8", ">>C D|", "C4@0:240 D4@240:240"},
        TimeCase{"a short-long rhythm sign starting the line", "1/8", "<C D|", "C4@0:240 D4@240:240"},
        TimeCase{"a dotted rhythm sign after a bar line", "1/8", "C|>D E|", "C4@0:360 D4@360:120 E4@480:240"},
        TimeCase{"a short-long rhythm sign after a bar line", "1/8", "C D|<E F|",
                 "C4@0:240 D4@240:120 E4@360:360 F4@720:240"},
        TimeCase{"a dotted rhythm sign after a slur", "1/8", "(C D)>E F|",
                 "C4@0:240 D4@240:360 E4@600:120 F4@720:240"},
        // A tuplet counts its notes on into the next voice of the bar.
        TimeCase{"a triplet ended by the next voice", "1/8", "(3bb&A2|c",
                 "A4@0:320 B5@0:160 B5@160:160 C5@320:240"},
        // The next voice's notes that the bar line cuts short are its part
        // of the tuplet; the first voice's notes after the bar go on with it,
        // and its note before the tuplet keeps its length.
        TimeCase{"a triplet opened after a note, gone on with by the next voice and after the bar", "1/8",
                 "D(3D&c2|zc", "D4@0:240 C5@0:320 D4@240:160 C5@560:240"},
        TimeCase{"a triplet opened after a note, ended after the bar", "1/8", "D(3D&c2|c",
                 "D4@0:240 C5@0:320 D4@240:160 C5@400:160"},
        // A voice overlay on a continued line starts at its bar's start.
        TimeCase{"an overlay on a continued line", "1/8", "C\\\nz&E8", "C4@0:240 E4@0:1920"},
        // A third voice's rest keeps its time where it outlasts both voices
        // before it (the lower voice rests up to its next note).
        TimeCase{"a third voice's rest longer than the voices before it", "1/8", "b2b2&A4&z6G2",
                 "A4@0:960 B5@0:480 B5@480:480 G4@1440:480"},
        TimeCase{"a third voice's rest longer than the voices before it, one ending early", "1/8",
                 "b2b2&A2&z6G2", "A4@0:480 B5@0:480 B5@480:480 G4@1440:480"},
        TimeCase{"a third voice's rest ending inside the second voice's note", "1/8", "B2&A6&z4G2",
                 "A4@0:1440 B4@0:480 G4@960:480"},
        TimeCase{"a third voice's note beside the second voice's rest", "1/8", "f4e&z6B&B",
                 "B4@0:240 F5@0:960 E5@960:240 B4@1440:240"},
        // A third voice's later note where the voices before it have both
        // ended comes when its own note before it ends, not when the first
        // two voices' shorter note does.
        TimeCase{"a third voice's note after both voices before it have ended", "1/8", "d3&f4&C8C",
                 "C4@0:1920 D5@0:720 F5@0:960 C4@1920:240"},
        // (So also where the second and third voices' notes of different
        // lengths share a column: the shorter one's end is not when the
        // fourth voice's later note comes.)
        TimeCase{"a fourth voice's note after the voices before it, two of them sharing a column", "1/8",
                 "z8&d3&f4&C8C", "C4@0:1920 D5@0:720 F5@0:960 C4@1920:240"},
        TimeCase{"a third voice's note after its dotted quarter beside the first voice's dotted rhythm", "1/8",
                 "F>B&B&G3c|", "F4@0:360 G4@0:720 B4@0:240 B4@360:120 C5@720:240"},
        TimeCase{"a third voice's note after its half note, the first voice's tie ended before it", "1/8",
                 "C-B&B2&B,4D|", "B3@0:960 C4@0:240 B4@0:480 B4@240:240 D4@960:240"},
        // A third voice's last notes beside the second voice's rest and the
        // first voice's shorter notes: the second voice's note after its
        // rest comes when the rest ends, however long they sound.
        TimeCase{"a third voice's dotted note beside the second voice's shorter rest", "1/8",
                 "z/2[CD] & c/2zc & z/2e3/2|", "C5@0:120 C4@120:240 D4@120:240 E5@120:360 C5@360:240"},
        TimeCase{"a third voice's quarter beside the second voice's rest", "1/8", "z/2[CD] & c/2zc & z/2e2|",
                 "C5@0:120 C4@120:240 D4@120:240 E5@120:480 C5@360:240"},
        TimeCase{"a third voice's dotted chord beside the second voice's rest, the first voice going on", "1/8",
                 "z[CE]G & czc & z[ce]3/2|", "C5@0:240 C4@240:240 E4@240:240 C5@240:360 E5@240:360 G4@480:240 C5@480:240"},
        // A dot lengthens what stands a row from it: the other voice's
        // notes beside a dotted note keep their own lengths.
        TimeCase{"a third voice's dotted note beside the first voice's", "1/8", "d3/2B & [G,B] & c3/2|",
                 "G3@0:240 B4@0:240 C5@0:360 D5@0:360 B4@360:240"},
        TimeCase{"the second voice's note a row below a dotted note", "1/8", "d>c&[Bc]|",
                 "B4@0:240 C5@0:240 D5@0:360 C5@360:120"},
        TimeCase{"the second voice's note a row above a dotted note", "1/8", "d>B&[ef]|",
                 "D5@0:360 E5@0:240 F5@0:240 B4@360:120"},
        TimeCase{"a note between two dotted notes of the other voice", "1/8", "c2B & [B3d3]B|",
                 "B4@0:720 C5@0:480 D5@0:720 B4@480:240 B4@720:240"},
        // The same long note in both voices: abc2midi sounds each voice's E
        // from 0 for all its length (10080 and 2160 ticks) on one key, so
        // that it is heard as one note, struck once; the staff holds it once.
        TimeCase{"the same long note in both voices", "1/8", "E42&E42", "E4@0:10080"},
        // A note held past a breve sounds on as one note in any voice (in
        // the second voice of a bar of two, once the first has ended, it is
        // written as tied stemmed notes, which say their voice).
        TimeCase{"a long note of the second voice", "1/8", "e&eE84c8|",
                 "E5@0:240 E5@0:240 E4@240:20160 C5@20400:1920"},
        TimeCase{"a long note of the second of three voices", "1/8", "G4&f41/&d|", "G4@0:960 D5@0:240 F5@0:4920"},
        TimeCase{"a long note of the third voice", "1/8", "G4&d&f41/|", "G4@0:960 D5@0:240 F5@0:4920"},
        TimeCase{"a long note of the first voice", "1/8", "f41/&G4&d|", "G4@0:960 D5@0:240 F5@0:4920"},
        TimeCase{"the same tied whole note in both voices", "1/8", "E9&E9", "E4@0:2160"},
        TimeCase{"the same tied whole note in both voices, then notes of each", "1/8", "E9c&E9d",
                 "E4@0:2160 C5@2160:240 D5@2160:240"},
        // A tied whole note of one voice: the other voice's note of its
        // pitch where the tie arrives is struck again, as its own.
        TimeCase{"a tied whole note beside the other voice's rest", "1/8", "f8-f & z8f|]",
                 "F5@0:2160 F5@1920:240"},
        TimeCase{"a tied whole note beside the other voice's whole note", "1/8", "f8-f & c8f|]",
                 "C5@0:1920 F5@0:2160 F5@1920:240"},
        TimeCase{"a whole note tied to a quarter beside the other voice's rest", "1/8", "f8-f2 & z8f2|]",
                 "F5@0:2400 F5@1920:480"},
        // Both voices write the whole note, the first voice's tied on: the
        // second voice's note after it is struck again.
        TimeCase{"the same whole note in both voices, the first's tied on", "1/8", "f8-f & f8f|]",
                 "F5@0:2160 F5@1920:240"},
        // Rests of the first voice beside the second voice's tied breves,
        // after notes of both: from there the breves' voice is the upper
        // one, and its half note after them goes on from its time.
        TimeCase{"the second voice's tied breves beside rests after a unison", "1/8",
                 "ez15z15z6B8 & eE16-E16-E4|", "E5@0:240 E5@0:240 E4@240:8640 B4@8880:1920"},
        // A tie between notes of two pitches holds neither on: the note does
        // not go on into the other voice's note of its pitch after it.
        TimeCase{"a tie between two pitches before the other voice's note", "1/8", "c6B&D4B2-A|",
                 "D4@0:960 C5@0:1440 B4@960:480 A4@1440:240 B4@1440:240"}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_long_notes_test
}  // namespace
