// A voice overlay ("&" within a bar) is a second voice of the bar: its notes
// stand in the bar's columns at the times they sound, with stems down under
// the first voice's stems up, so that each voice keeps its own time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "model/KLineTime.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"

namespace {
namespace abc_voice_overlay_test {

namespace {

struct Timed {
  int start;
  int midi;
  int length;
  bool down;  // the note's stem goes down (the lower voice)
};

// Every note of the staff lines as "name@start:ticks", in order of start and
// pitch (lowest first), with "v" after the lower voice's notes when the bar
// is written in two voices.
std::string TimedNotes(const std::vector<std::unique_ptr<KLineObj>>& lines) {
  static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  std::vector<std::tuple<int, int, int, bool, bool>> notes;
  int offset = 0;
  for (const auto& line : lines) {
    const auto* staff = dynamic_cast<const KStaffLine*>(line.get());
    if (staff == nullptr) continue;
    stavlin_test::ForEachSoundedNote(
        *staff, true, [&](const KColumnTime& column, const KChord& chord, int i, const NotePair& note) {
          const int midi = staff->GetPitchAtRow(note.position, chord.GetPos()) + 20;
          notes.emplace_back(offset + column.start, midi, chord.GetNoteLength(i), note.code % 2 == 1,
                             column.twoVoices);
        });
    offset += KLineTime(*staff).End();
  }
  std::sort(notes.begin(), notes.end());
  std::string out;
  for (const auto& [start, midi, length, down, two] : notes) {
    if (!out.empty()) out += ' ';
    out += std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1) + '@' + std::to_string(start) +
           ':' + std::to_string(length) + (two && down ? "v" : "");
  }
  return out;
}

struct OverlayCase {
  const char* name;
  const char* abc;
  const char* notes;  // TimedNotes of what it reads as
};

void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class AbcVoiceOverlayTest : public AbcReaderTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(AbcVoiceOverlayTest, EachVoiceSoundsInItsOwnTime) {
  EXPECT_EQ(TimedNotes(ReadAbcText(GetParam().abc)), GetParam().notes) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, AbcVoiceOverlayTest,
    ::testing::Values(
        // A held note under a melody: it sounds from the bar's start, and the
        // melody goes on over it.
        OverlayCase{"held note under a melody", "L:1/8\nK:C\nA2 B2 c4 & C8 |",
                    "C4@0:1920 A4@0:480 B4@480:480 C5@960:960"},
        // Notes of both voices that start together share a column; one that
        // starts while the other voice holds gets a column of its own.
        OverlayCase{
            "onsets of either voice", "L:1/8\nK:C\ncdef & C2 D/E/F |",
            "C4@0:480v C5@0:240 D5@240:240 D4@480:120v E5@480:240 E4@600:120v F4@720:240v F5@720:240"},
        // The bar after the overlay starts when both voices have ended.
        OverlayCase{"next bar after both voices", "L:1/8\nK:C\nc2d2 & C4- | C2 e2 |",
                    "C4@0:960v C5@0:480 D5@480:480 C4@960:480 E5@1440:480"},
        // A rest in the overlay keeps the lower voice's time.
        OverlayCase{"rest in the overlay", "L:1/8\nK:C\nc2d2 & z2 D2 |", "C5@0:480 D4@480:480v D5@480:480"},
        // A dot lengthens what stands a row away from it: a dotted rest
        // beside the other voice's note, or a rest beside its dotted note,
        // lengthens only its own voice.
        OverlayCase{"dotted rest beside a note of the other voice", "L:1/8\nK:C\nz3 B & c2 d2 |",
                    "C5@0:480v D5@480:480v B4@720:240"},
        OverlayCase{"rest beside a dotted note of the other voice", "L:1/8\nK:C\nz2 c2 & B3 A |",
                    "B4@0:720v C5@480:480 A4@720:240v"},
        // Rests of both voices that start together rest both voices as long
        // as the shorter one: the notes after it sound then, while the longer
        // rest goes on (the times are abc2midi's).
        OverlayCase{"rest of the first voice shorter than a rest of the second", "L:1/8\nK:C\nzD2 & z4 |",
                    "D4@240:480"},
        OverlayCase{"rest of the second voice shorter than a rest of the first", "L:1/8\nK:C\nz2 & zb |",
                    "B5@240:240v"},
        OverlayCase{"chord after a rest shorter than a rest of the other voice",
                    "L:1/8\nK:C\nz[G,2B,2e2] & z2 |", "G3@240:480 B3@240:480 E5@240:480"},
        OverlayCase{"breve after a rest shorter than a dotted rest of the other voice",
                    "L:1/8\nK:C\nzc16 & z3 |", "C5@240:3840"},
        OverlayCase{"rests of both voices twice", "L:1/8\nK:C\nzz3 & z4D |", "D4@960:240"},
        OverlayCase{"rests of one voice beside a rest of the other that no one rest lasts",
                    "L:1/8\nK:C\nzzzC & z8 |", "C4@720:240"},
        OverlayCase{"rest beside a dotted whole rest of the other voice", "L:1/8\nK:C\nz12 & zf4 |",
                    "F5@240:960v"},
        // A rest of the first voice beside a whole note or breve of the
        // second: each voice goes on from its own (the times are abc2midi's).
        OverlayCase{"rest of the first voice beside a whole note of the second", "L:1/8\nK:C\nz2A4B2 & c8 |",
                    "C5@0:1920 A4@480:960v B4@1440:480v"},
        OverlayCase{"rest of the first voice beside a breve of the second", "L:1/8\nK:C\nz2A4 & c16 |",
                    "C5@0:3840 A4@480:960v"},
        // So they do where the second voice's notes after its whole note
        // are a tuplet (the times are abc2midi's).
        OverlayCase{"rest of the first voice beside a whole note of the second before its triplet",
                    "L:1/8\nK:C\nz & F8 (3def |", "F4@0:1920 D5@1920:240 E5@2080:240 F5@2240:240"},
        OverlayCase{"rest of the first voice beside a breve of the second after rests of both",
                    "L:1/8\nK:C\nz4e4 & zE16 |", "E4@240:3840 E5@960:960v"},
        // A whole note beside the other voice's rests: that voice goes on
        // when its rests end.
        OverlayCase{"whole note beside rests of the other voice", "L:1/8\nK:C\nA8 A8 & z7 z B8 |",
                    "A4@0:1920 A4@1920:1920 B4@1920:1920"},
        // Tuplets of both voices over one column scale its notes once.
        OverlayCase{"tuplets of both voices over one column", "L:1/8\nK:C\n(2::1A z3/2 z & (2AA z |",
                    "A4@0:240 A4@0:240v A4@360:240v"},
        // Tuplets of both voices over the same time are one tuplet, which
        // scales the notes and rests of both.
        OverlayCase{"tuplets of both voices over the same time", "L:1/8\nK:C\n(3::4FGzA & (3FzF |",
                    "F4@0:240 F4@0:240v G4@160:240 F4@320:240v A4@480:240"},
        // A tuplet of one voice from a column of equal notes of both: the
        // other voice's notes keep their length. Where it goes on into the
        // overlay, it scales the overlay's rest there (the times are
        // abc2midi's).
        OverlayCase{"triplet of the first voice from a column of equal notes of both",
                    "L:1/8\nK:C\n(3dgg & dgg |",
                    "D5@0:240 D5@0:240v G5@160:240 G5@240:240v G5@320:240 G5@480:240v"},
        OverlayCase{"triplet of the overlay from a column of equal notes of both",
                    "L:1/8\nK:C\nGcc & (3Gcc |",
                    "G4@0:240 G4@0:240v C5@160:240v C5@240:240 C5@320:240v C5@480:240"},
        // A tuplet of the overlay over one note beside an equal note of the
        // first voice scales the overlay's note alone (abc2midi: G lasts an
        // eighth, and A follows it).
        OverlayCase{"one-note tuplet of the overlay beside an equal note of the first voice",
                    "L:1/8\nK:C\nGA & (3::1gf |", "G4@0:240 G5@0:240v F5@160:240v A4@240:240"},
        OverlayCase{"triplet that goes on into the overlay's rest", "L:1/8\nK:C\n(3cd & zE |",
                    "C5@0:240 E4@160:240v D5@160:240"},
        OverlayCase{"triplets of both voices from one column of unequal spans",
                    "L:1/8\nK:C\n(3cdec & (3CE2G |",
                    "C4@0:240v C5@0:240 E4@160:480v D5@160:240 E5@320:240 G4@480:240v C5@480:240"},
        OverlayCase{"rest of a tuplet of another ratio beside the overlay's triplet",
                    "L:1/8\nK:C\n(3:1:1z4z & (3dad |", "D5@0:240v A5@160:240v D5@320:240v"},
        OverlayCase{"triplet that goes on into the overlay's first note", "L:1/8\nK:C\nd(3de & dGe |",
                    "D5@0:240 D5@0:240v G4@160:240v D5@240:240 E5@400:240 E5@400:240v"},
        // A tuplet the overlay leaves open past the bar line is the lower
        // voice's, and goes on over the next bar's notes.
        OverlayCase{"tuplet the overlay leaves open past the bar line", "L:1/8\nK:C\ne2 & (2G | A |",
                    "G4@0:240v E5@0:480 A4@480:240"},
        // Where every column it has in its bar holds a note of each voice,
        // the first voice's notes there are no part of it: the bar lasts as
        // that voice's note (the times are abc2midi's).
        OverlayCase{"tuplet the overlay leaves open past a bar whose columns hold both voices",
                    "L:1/8\nK:C\ne & (3d | B D |", "D5@0:240v E5@0:240 B4@240:240 D4@400:240"},
        // Where the first voice goes on after the tuplet's notes in the
        // overlay start, its notes are none of the tuplet: the overlay's
        // notes are the tuplet's part in the bar, the first voice's after
        // the bar line the rest (the lengths are abc2midi's; the next bar
        // starts when both voices have ended).
        OverlayCase{"duplet the overlay leaves open while the first voice goes on", "L:1/8\nK:C\nGAg & c(2e12|c8|]",
                    "G4@0:240 C5@0:240v A4@240:240 E5@240:2880 G5@480:240 C5@4560:1920"},
        OverlayCase{"triplet the overlay leaves open while the first voice goes on", "L:1/8\nK:C\nGAg & c(3de|f2|",
                    "G4@0:240 C5@0:240v A4@240:240 D5@240:240v E5@400:240v G5@480:240 F5@720:480"},
        // One opened after the overlay's last note starts at the next bar's
        // first note.
        OverlayCase{"tuplet opened after the overlay's last note", "L:1/8\nK:C\nz e & C (2 | G G |",
                    "C4@0:240v E5@240:240 G4@480:240 G4@840:240"},
        // A rest or a whole note alone in its column keeps the time of the
        // voice it was read in, where the other voice has ended before it.
        OverlayCase{"rest alone of the second voice after the first has ended", "L:1/8\nK:C\ne & z16 e2 |",
                    "E5@0:240 E5@3840:480v"},
        OverlayCase{"rests alone between notes of the second voice after the first has ended",
                    "L:1/8\nK:C\ne & zdzzd |", "E5@0:240 D5@240:240v D5@960:240v"},
        OverlayCase{"whole note of the second voice after the first has ended", "L:1/8\nK:C\ne & z2 E8 |",
                    "E5@0:240 E4@480:1920"},
        OverlayCase{"rest alone of the first voice after the second has ended", "L:1/8\nK:C\nz2 z2 c2 & C |",
                    "C4@0:240v C5@960:480"},
        // A third voice meets the two before it as they were read: the rests
        // that keep a voice in time come after it.
        OverlayCase{"third voice where the second voice rests alone after the first has ended",
                    "L:1/8\nK:C\ncdef & C2D/EF z & C4 E A |",
                    "C4@0:480v C4@0:960v C5@0:240 D5@240:240 D4@480:120v E5@480:240 E4@600:240v F5@720:240 "
                    "F4@840:240v E4@960:240 A4@1200:240"},
        // A third voice's rests before its first notes, one starting while
        // the breves of the voices before it sound: its note joins their
        // second column, when the rests end (the times are abc2midi's).
        OverlayCase{"third voice's rests before its note beside the other voices' second breves",
                    "L:1/8\nK:C\nC16C16 & D16-D16 & z8z8f8 |", "C4@0:3840 D4@0:3840 C4@3840:3840 D4@3840:3840 F5@3840:1920"},
        // Tied breves alone that keep the second voice's time, the first
        // voice resting through the first of them.
        OverlayCase{"tied breves of the second voice after the first and third have ended",
                    "L:1/8\nK:C\ndgB & G62 & B2 |",
                    "G4@0:3840 B4@0:480v D5@0:240 G5@240:240 B4@480:240 G4@3840:3840 G4@7680:7200"},
        // A third voice beside a longer note of the second joins the lower
        // voice where the first voice rests there: its notes after the rest
        // keep their time.
        OverlayCase{"third voice beside a longer note of the second where the first rests",
                    "L:1/8\nK:C\nzA & d4 & C2 e b e |",
                    "C4@0:480v D5@0:960v A4@240:240 E5@480:240v B5@720:240v E5@960:240v"},
        // A note of the lower voice's pitch and length in a further voice,
        // or written twice in the overlay's chord, sounds twice: the upper
        // voice, as long there, holds its second head (the times are
        // abc2midi's, which strikes B twice in each).
        OverlayCase{"third voice's note of the lower voice's pitch and length", "L:1/8\nK:C\nc & B & B |",
                    "B4@0:240 B4@0:240 C5@0:240"},
        OverlayCase{"unison written twice in the overlay's chord", "L:1/8\nK:C\nc & [BB] |",
                    "B4@0:240 B4@0:240 C5@0:240"},
        // So does one that the lower voice's dot lengthens beside a shorter
        // note of the upper voice: the dot of the row lengthens the upper
        // voice's head as well (abc2midi strikes D twice, each 360).
        OverlayCase{"third voice's dotted note of the lower voice's pitch beside a shorter upper note",
                    "L:1/8\nK:C\nd & D3/2 & D3/2 |", "D4@0:360 D4@0:360v D5@0:240"},
        OverlayCase{"dotted unison written twice in the overlay's chord beside a shorter upper note",
                    "L:1/8\nK:C\nd & [D3/2D3/2] |", "D4@0:360 D4@0:360v D5@0:240"},
        // So in a bar that ties other notes, in the voice read before the
        // unison or after it, or has a triplet after them: no tie holds the
        // unison's notes, no tuplet scales them.
        OverlayCase{"dotted unison of a third voice beside a shorter upper note before its tied note",
                    "L:1/8\nK:C\nde-e & D3/2 & D3/2 |", "D4@0:360 D4@0:360v D5@0:240 E5@240:240 E5@480:240"},
        OverlayCase{"dotted unison written twice in the overlay's chord before the overlay's tied note",
                    "L:1/8\nK:C\nd & [D3/2D3/2]E/2-E |",
                    "D4@0:360 D4@0:360v D5@0:240 E4@360:120v E4@480:240v"},
        OverlayCase{"dotted unison of a third voice beside a shorter upper note before a triplet",
                    "L:1/8\nK:C\nd(3efg & D3/2 & D3/2 |",
                    "D4@0:360 D4@0:360v D5@0:240 E5@240:240 F5@400:240 G5@560:240"},
        OverlayCase{"unison written twice in the overlay's chord beside a third voice",
                    "L:1/8\nK:C\ncd & [BB]c & B2 |", "B4@0:240 B4@0:240 B4@0:480 C5@0:240 C5@240:240 D5@240:240"},
        // Beside a dotted note of its pitch in the lower voice it is that
        // note's head: a row holds one dot, which would lengthen it too.
        OverlayCase{"third voice's note beside a dotted note of its pitch in the lower voice",
                    "L:1/8\nK:C\nc2 & B3 & B2 |", "B4@0:720v C5@0:480"},
        // A third voice's dot stands where it lengthens that voice's notes
        // alone: a row away from notes of the voices before it that have
        // none (the times are abc2midi's).
        OverlayCase{"third voice's dotted note a row above a unison of the voices before it",
                    "L:1/8\nK:C\nf & f & g3/2 |", "F5@0:240 F5@0:240 G5@0:360"},
        OverlayCase{"third voice's dotted chord around an undotted note of the second voice",
                    "L:1/8\nK:C\nd3/2 & c & [B3/2d3/2] |", "B4@0:360v C5@0:240v D5@0:360 D5@0:360v"},
        // A rest of the first voice takes a dot a row away as a note does: it
        // stands clear of the dot, which goes off the second voice's note.
        // A breve of the upper voice on the row of the lower voice's whole
        // note: the lower voice's notes after the whole note follow it, the
        // breve holding the upper voice (the times are abc2midi's).
        OverlayCase{"upper voice's breve on the row of the lower voice's whole note, then lower notes",
                    "L:1/8\nK:C\ncg28 & zg8g/2g28 |",
                    "C5@0:240 G5@240:1920 G5@240:6720 G5@2160:120v G5@2280:6720"},
        OverlayCase{"third voice's dotted note beside a rest of the first voice and a note of the second",
                    "L:1/8\nK:C\nzG & eG & d3/2 |", "D5@0:360v E5@0:240v G4@240:240 G4@240:240v"},
        // A dot the voices before it share on the row of their unison moves
        // to the unison's other side, off a third voice's note a row from
        // where it stood.
        OverlayCase{"third voice's whole note beside the dot of a unison of the voices before it",
                    "L:1/8\nK:C\nc3 & c6 & e8 |", "C5@0:720 C5@0:1440v E5@0:1920"},
        // A rest of the voices before a third voice moves off the row of its
        // dotted note: a row holds one dot, and it lengthens the third
        // voice's note alone (the times are abc2midi's).
        OverlayCase{"third voice's dotted note on the row of the first voice's rest",
                    "L:1/8\nK:C\nz8 & G, & B3 |", "G3@0:240v B4@0:720v"},
        // Long notes written as tied breves beside a shorter whole note of
        // another voice: each breve sounds when the one before it ends, not
        // when the whole note does (the times are abc2midi's).
        OverlayCase{"third voice's long note beside a long note of the first and a whole note of the second",
                    "L:1/8\nK:C\nf32g & d8 & C40 |",
                    "C4@0:3840 D5@0:1920 F5@0:3840 C4@3840:5760 F5@3840:3840 G5@7680:240"},
        // The voices before stand apart where the dot of the lower voice's
        // note would lengthen the upper voice's unison of its value too; a
        // third voice's note starting with them joins the lower voice's
        // column, and the lower voice's note still starts with the bar.
        OverlayCase{"third voice's note beside the voices before it standing apart by the dot of their unison",
                    "L:1/8\nK:C\n[Dd]z/2G & D3/2c/2 & G6 |",
                    "D4@0:240 D4@0:360v G4@0:1440v D5@0:240 G4@360:240 C5@360:120v"},
        // An overlay with nothing in it, or standing alone, leaves the bar as it is.
        OverlayCase{"empty overlay", "L:1/4\nK:C\nc d & | e &&", "C5@0:480 D5@480:480 E5@960:480"},
        // A third voice joins the second, under the first.
        OverlayCase{"third voice", "L:1/4\nK:C\nc d & E2 & C2 |", "C4@0:960v E4@0:960v C5@0:480 D5@480:480"},
        // A tuplet that goes on through three voices scales each column once:
        // the third voice's notes of it join the second voice's under its
        // bracket (the onsets are abc2midi's).
        OverlayCase{"tuplet that goes on through three voices", "L:1/8\nK:C\n(4D&cD&cD |",
                    "D4@0:240 C5@0:240 D4@180:240"},
        OverlayCase{"sextuplet that goes on through three voices", "L:1/8\nK:C\n(6c&dcdc&dc |",
                    "C5@0:240 D5@0:240 C5@80:240 D5@160:240 C5@240:240"},
        // It meets each of their columns when that column sounds, though the
        // second voice's long note puts the first voice's next note later
        // among the bar's columns.
        OverlayCase{
            "third voice beside a long note of the second", "L:1/8\nK:C\nc4 d4 & e2 f6 & G,2 A,2 B,2 C2 |",
            "G3@0:480v C5@0:960 E5@0:480v A3@480:480v F5@480:1440v B3@960:480v D5@960:960 C4@1440:480v"},
        // Its notes go to the upper voice where, joined to the lower one, they
        // would move that voice's next notes: beside a longer note of the
        // lower voice, or while it still sounds, where the upper voice's
        // notes are as long or the upper voice has just ended.
        OverlayCase{"third voice as long as the first beside a longer second",
                    "L:1/8\nK:C\neD & B8E & c |",
                    "B4@0:1920 C5@0:240 E5@0:240 D4@240:240 E4@1920:240v"},
        OverlayCase{"third voice beside the first while the second sounds",
                    "L:1/8\nK:C\nc2 d2 & E8 & z2 f2 |",
                    "E4@0:1920 C5@0:480 D5@480:480 F5@480:480"},
        OverlayCase{"third voice after the first while the second sounds", "L:1/8\nK:C\nC & E8 & B F2 c3 |",
                    "C4@0:240 E4@0:1920 B4@0:240 F4@240:480 C5@720:720"},
        // Beside a longer note of the lower voice that has a note after it,
        // which must come when the long note ends, a third voice's note
        // longer than the upper voice's joins the upper voice: it sounds on
        // past the upper voice's next column (the times are abc2midi's).
        OverlayCase{"third voice longer than the first beside a longer second that goes on",
                    "L:1/8\nK:C\ncBA2 & G6e & B2 |",
                    "G4@0:1440v B4@0:480 C5@0:240 B4@240:240 A4@480:480 E5@1440:240v"},
        // Where nothing of the lower voice follows, the third voice's note
        // joins it as before: the lower voice's time moves no note.
        OverlayCase{"third voice longer than the first beside a longer second that ends the bar",
                    "L:1/8\nK:C\ncBA2 & G6 & B2 |",
                    "G4@0:1440v B4@0:480v C5@0:240 B4@240:240 A4@480:480"},
        // Where the voices before it end with notes of one length, a third
        // voice's longer note takes the lower voice alone (their notes go
        // up): its next note waits for it, as abc2midi plays it, and does
        // not follow their shorter notes.
        OverlayCase{"third voice's note after its long note beside the last notes of the others",
                    "L:1/8\nK:C\nD & c & G4 E |", "D4@0:240 G4@0:960v C5@0:240 E4@960:240v"},
        // A third voice's rest shorter than the notes of both voices before
        // it that it starts with brings its next note in when it ends (the
        // times are abc2midi's).
        OverlayCase{"third voice's rest beside notes of both voices of one length",
                    "L:1/8\nK:C\nc2 & d2 & z F, |", "C5@0:480 D5@0:480 F3@240:240v"},
        OverlayCase{"third voice's rest beside whole notes of both voices",
                    "L:1/8\nK:C\nA8 & D8 & z4 F,4 |", "D4@0:1920 A4@0:1920 F3@960:960v"},
        // A broken rhythm pairs two notes of one voice: a sign whose voice
        // ends at "&" before a note follows changes nothing (the times are
        // abc2midi's).
        OverlayCase{"broken rhythm sign before the overlay", "L:1/8\nK:C\nc>&d2|", "C5@0:240 D5@0:480v"},
        OverlayCase{"broken rhythm sign and blank before the overlay", "L:1/8\nK:C\nc> &d2|",
                    "C5@0:240 D5@0:480v"},
        OverlayCase{"double broken rhythm sign before the overlay", "L:1/8\nK:C\nc>>&d2|",
                    "C5@0:240 D5@0:480v"},
        OverlayCase{"shortening broken rhythm sign before the overlay", "L:1/8\nK:C\nBc<&d2|",
                    "B4@0:240 D5@0:480v C5@240:240"},
        // A key change in the overlay holds on after the bar.
        OverlayCase{"key change in the overlay", "L:1/4\nK:C\nc d & C [K:D] F | F |",
                    "C4@0:480 C5@0:480 F#4@480:480 D5@480:480 F#4@960:480"},
        // The overlay takes the key as the first voice leaves it at the "&":
        // a key change of the first voice holds for the overlay's notes from
        // the bar's start, before the change's column.
        OverlayCase{"overlay after a key change of the first voice", "L:1/8\nK:C\nCD[K:D]z2 & c4 |",
                    "C4@0:240 C#5@0:960v D4@240:240"},
        OverlayCase{"overlay after a key change of the first voice to flats", "L:1/8\nK:C\nCD[K:Bb]z2 & B2 e2 |",
                    "C4@0:240 A#4@0:480v D4@240:240 D#5@480:480v"},
        OverlayCase{"overlay after a key change of the first voice and the bar after",
                    "L:1/8\nK:C\nCD[K:D]F2 & F2 c2 | F c |",
                    "C4@0:240 F#4@0:480v D4@240:240 F#4@480:480 C#5@480:480v F#4@960:240 C#5@1200:240"},
        // Several bars each with its overlay; a plain bar between them.
        OverlayCase{"overlay in several bars", "L:1/4\nK:C\nc d & C2 | e f | g a & G,2 |",
                    "C4@0:960v C5@0:480 D5@480:480 E5@960:480 F5@1440:480 G3@1920:960v G5@1920:480 "
                    "A5@2400:480"},
        // A breve beside the other voice's whole note holds on; the rest
        // after the whole note is the other voice's, and each voice's next
        // note comes when its own time is up.
        OverlayCase{"overlay whole note and rest under a breve", "L:1/8\nK:C\nc16 A4 & G,8 z12|",
                    "G3@0:1920 C5@0:3840 A4@3840:960"},
        OverlayCase{"overlay breve under a whole note and a rest", "L:1/8\nK:C\nc8 z12 d & G,16 B,|",
                    "G3@0:3840 C5@0:1920 B3@3840:240v D5@4800:240"},
        // The same where the two voices strike one pitch together: the rest
        // after the breve G is the lower voice's, whose breve E has ended.
        OverlayCase{"overlay breve beside a whole note of its pitch then a rest", "L:1/8\nK:C\nE8 G16 z4 & E16 z8 C4|",
                    "E4@0:1920 E4@0:3840 G4@1920:3840 C4@5760:960v"},
        // Breves of both voices of two lengths, then a breve of the first
        // voice while the longer one sounds, and a rest of the second: the
        // rest is the longer breve's voice, and the first voice's eighth
        // comes when its second breve ends (the times are abc2midi's).
        OverlayCase{"dotted breve under breves then a rest", "L:1/8\nK:C\nG16G16g & G,24z4 |",
                    "G3@0:5760 G4@0:3840 G4@3840:3840 G5@7680:240"},
        // So is a breve on the longer breve's row where a rest alone follows
        // it: the second C sounds when the first ends.
        OverlayCase{"breve on the row of the longer breve then a rest", "L:1/8\nK:C\nd8C16C16 & C16z8 |",
                    "C4@0:3840 D5@0:1920 C4@1920:3840 C4@5760:3840"},
        // So are breves above and below the whole note, where the lower
        // voice's breve rest beside the last C makes the bar two voices.
        OverlayCase{"breves above and below a whole note then a breve rest", "L:1/8\nK:C\nd8C16C16 & [C16f16]z16 |",
                    "C4@0:3840 D5@0:1920 F5@0:3840 C4@1920:3840 C4@5760:3840"},
        // A row holds one dot, which lengthens the notes on it: where the
        // voices strike one pitch together at one value, dotted in one voice
        // only, each voice keeps a column of its own, so that each note keeps
        // its length (G3 makes the bar two voices).
        OverlayCase{"dotted and plain notes of one pitch and value in each voice",
                    "L:1/8\nK:C\nG3 b3/2 b & b b b b3/2 b3/4 |",
                    "G4@0:720 B5@0:240v B5@240:240v B5@480:240v B5@720:360 B5@720:360v B5@1080:180v "
                    "B5@1080:240"},
        // A breve beside a dotted note of its pitch in the other voice: each
        // keeps a column of its own, the breve's second, so that it stands in
        // the voice that is behind and the dotted note and the note after it
        // keep their time (the rest beside A makes the bar two voices).
        OverlayCase{"breve beside a dotted note of its pitch in the other voice", "L:1/8\nK:C\nzg16 & ag6b8z2 |",
                    "A5@0:240v G5@240:1440v G5@240:3840 B5@1680:1920"},
        // The first voice's chord of many dotted notes a step apart shares
        // dots between neighbours, as a dot of each would not fit its column.
        OverlayCase{"first voice's chord of eleven dotted notes a step apart",
                    "L:1/8\nK:C\n[CDEFGABcdef]3/2 & z3/2 |",
                    "C4@0:360 D4@0:360 E4@0:360 F4@0:360 G4@0:360 A4@0:360 B4@0:360 C5@0:360 D5@0:360 E5@0:360 "
                    "F5@0:360"},
        OverlayCase{"dotted note of a chord beside a plain note of its pitch in the other voice",
                    "L:1/8\nK:C\nc4 [G3/2B3/2] & C2 C2 B2 |",
                    "C4@0:480v C5@0:960 C4@480:480v G4@960:360 B4@960:360 B4@960:480v"}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return viewtest::CaseName(info.param.name); });

// Every tie and slur of the first staff line as "tie@start-end" or
// "slur@start-end", by the times of the columns its ends stand on (the right
// end's column as playback reads it).
std::string Arcs(std::vector<std::unique_ptr<KLineObj>> lines) {
  constexpr int kColumnWidth = 18;
  for (const auto& line : lines) {
    auto* staff = dynamic_cast<KStaffLine*>(line.get());
    if (staff == nullptr) continue;
    const KLineTime time(*staff);
    auto startOf = [&](int column) {
      const KColumnTime* at = time.At(column);
      return at == nullptr ? std::string("?") : std::to_string(at->start);
    };
    std::string out;
    CObList* marks = staff->GetAttachments();
    for (POSITION node = marks->GetHeadPosition(); node != nullptr;) {
      const auto* mark = dynamic_cast<const KExtendedObj*>(marks->GetNext(node));
      if (mark == nullptr ||
          (mark->GetKind() != KExtendedObj::kTie && mark->GetKind() != KExtendedObj::kSlur))
        continue;
      const int right = mark->GetPos() * kColumnWidth + mark->GetOffset().x + mark->GetSize().cx;
      if (!out.empty()) out += ' ';
      out += std::string(mark->IsSlurOnly() ? "slur@" : "tie@") + startOf(mark->GetPos()) + '-' +
             startOf(right / kColumnWidth);
    }
    return out;
  }
  return {};
}

struct ArcCase {
  const char* name;
  const char* abc;
  const char* arcs;  // Arcs of what it reads as
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class AbcOverlayArcTest : public AbcReaderTest, public ::testing::WithParamInterface<ArcCase> {};

// The two voices of a bar number their columns apart until they are merged;
// merged, the columns between an arc's ends may grow in number. The arc still
// ends on the note it was closed at.
TEST_P(AbcOverlayArcTest, EndsOnTheNoteItWasClosedAt) {
  EXPECT_EQ(Arcs(ReadAbcText(GetParam().abc)), GetParam().arcs) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, AbcOverlayArcTest,
    ::testing::Values(
        // c d e f over C2 D/E/F: the lower voice's E/ adds a column before f.
        ArcCase{"slur closed in the first voice", "L:1/8\nK:C\n(cdef) & C2 D/E/F |", "slur@0-720"},
        ArcCase{"slur closed in the second voice", "L:1/8\nK:C\ncdef & C2 (D/E/F) |", "slur@480-720"},
        // Opened in the first voice, closed in the second.
        ArcCase{"slur over both voices", "L:1/8\nK:C\nc(def & C2 D/E/F) |", "slur@240-720"},
        // Closed in the second voice on a note that comes after the slur's
        // first note in time, though before it in the second voice's own
        // columns (the first voice's f2 is one column, the second's G4 one).
        ArcCase{"slur over both voices closed on a later column of the second voice",
                "L:1/8\nK:C\nef2d(eA & cG4B)e |", "slur@960-1200"},
        // A ")" of the second voice closes the slur opened last of those
        // that start by its note: one the first voice opened later in time
        // waits for a later ")".
        ArcCase{"slurs of the first voice closed in the second in the order they start",
                "L:1/8\nK:C\n(d3/2(A/2 & Ge)e) |", "slur@0-240 slur@360-480"},
        ArcCase{"slurs of the first two voices closed in a third in the order they start",
                "L:1/8\nK:C\n(c2(d2 & C4 & Ee)e2e) |", "slur@0-240 slur@480-960"},
        ArcCase{"slur from the bar before closed in the second voice before a later slur opens",
                "L:1/8\nK:C\n(f4 | z(D & c)z | a) |", "slur@0-960 slur@1200-1440"},
        // Slurs nest in time: a ")" closes the open slur that starts last in
        // time, though the first voice's "(" was read before the second's.
        ArcCase{"slur of the first voice inside one of the second closed there first",
                "L:1/8\nK:C\nz2(d2 & (A2Bc)d) |", "slur@0-960 slur@480-720"},
        // (Inside a tuplet still open, which scales the note before the ")".)
        ArcCase{"slur of the first voice after a note in the open tuplet of the second waits for a later note",
                "L:1/8\nK:C\nz3(d & (3:2:4(A2B2c2)d2) |", "slur@0-640 slur@720-960"},
        // The first voice's signs are read before the second's: all five
        // "(" are read while none is closed, yet in time two are open at
        // most, each closed at the second voice's next note.
        ArcCase{"five slurs of the first voice each closed in the second before the next opens",
                "M:5/4\nL:1/8\nK:C\n(c2(d2(e2(f2(g2 & zc2)d2)e2)f2)g) |",
                "slur@0-240 slur@480-720 slur@960-1200 slur@1440-1680 slur@1920-2160"},
        // One opened while four are open that the second voice does not
        // close opens nothing, as in a bar of one voice (the second voice
        // closes c's slur; those of d, e and f run on past the line).
        ArcCase{"fifth slur of the first voice left open by the second opens nothing",
                "L:1/8\nK:C\n(c(d(e(f(g2a2 & C8) |", "slur@0-0 slur@240-? slur@480-? slur@720-?"},
        // The lower voice's notes do not end the upper voice's tie.
        ArcCase{"tie out of the first voice", "L:1/8\nK:C\nA8- & C4 E4 | A8 |", "tie@0-1920"},
        ArcCase{"tie out of the second voice", "L:1/8\nK:C\nc4 d4 & C8- | C8 |", "tie@0-1920"}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return viewtest::CaseName(info.param.name); });

class AbcTieSignTest : public AbcReaderTest, public ::testing::WithParamInterface<ArcCase> {};

// A tie sign holds a note on into the next note of its voice where that
// sounds the same pitch, however it is spelled, as ABC players hold it; one
// into another pitch is drawn as a slur.
TEST_P(AbcTieSignTest, HoldsTheNoteWhereAbcPlayersHoldIt) {
  EXPECT_EQ(Arcs(ReadAbcText(GetParam().abc)), GetParam().arcs) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Ties, AbcTieSignTest,
    ::testing::Values(
        ArcCase{"tie from a sharp into the flat of the same pitch", "L:1/8\nK:C\n^A4-_B4 |", "tie@0-960"},
        ArcCase{"tie from an accidental the bar carries into another spelling", "L:1/8\nK:C\n__B4 B4-A4 |",
                "tie@960-1920"},
        ArcCase{"tie from a carried accidental in the second voice", "L:1/8\nK:C\nC12 & __B4 B4-A4 |",
                "tie@960-1920"},
        ArcCase{"tie into another pitch", "L:1/8\nK:C\nd4-B4 |", "slur@0-960"},
        ArcCase{"tie into a pitch the natural sign changes", "L:1/8\nK:C\n^A4-=B4 |", "slur@0-960"}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return viewtest::CaseName(info.param.name); });

// The times of the columns the endings of the first staff line start at.
std::string EndingStarts(std::vector<std::unique_ptr<KLineObj>> lines) {
  for (const auto& line : lines) {
    auto* staff = dynamic_cast<KStaffLine*>(line.get());
    if (staff == nullptr) continue;
    const KLineTime time(*staff);
    std::string out;
    CObList* marks = staff->GetAttachments();
    for (POSITION node = marks->GetHeadPosition(); node != nullptr;) {
      const auto* mark = dynamic_cast<const KExtendedObj*>(marks->GetNext(node));
      if (mark == nullptr || mark->GetKind() != KExtendedObj::kFirstBracketLine) continue;
      const KColumnTime* at = time.At(mark->GetPos());
      if (!out.empty()) out += ' ';
      out += at == nullptr ? std::string("?") : std::to_string(at->start);
    }
    return out;
  }
  return {};
}

class AbcOverlayEndingTest : public AbcReaderTest, public ::testing::WithParamInterface<ArcCase> {};

// An ending opened within either voice of a bar starts at the note it was
// written before, where the merged voices put that note.
TEST_P(AbcOverlayEndingTest, StartsAtTheNoteItWasOpenedAt) {
  EXPECT_EQ(EndingStarts(ReadAbcText(GetParam().abc)), GetParam().arcs) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, AbcOverlayEndingTest,
    ::testing::Values(
        // The other voice's sixteenths put columns between the voice's notes.
        ArcCase{"ending in the first voice", "L:1/8\nK:C\nc[2B & E/E/E/E/", "240"},
        ArcCase{"ending in the second voice", "L:1/8\nK:C\nc/c/c/c/ & E[2E", "240"},
        // One ending in each voice of the bar: the second voice's keeps the
        // first voice's, however their columns are numbered apart.
        ArcCase{"ending in each voice", "L:1/8\nK:C\nc[1B & E/E/E/[2E/", "240 360"},
        ArcCase{"ending in each voice, sooner in the second", "L:1/8\nK:C\ncd[1B & [2E/E/E/E/", "0 480"}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return viewtest::CaseName(info.param.name); });

// Each voice of a bar of two voices reads its own accidentals, as ABC
// players do: an accidental of one voice leaves the other voice's notes on
// its row as their key gives them, and the staff keeps each voice's pitches
// (the pitches are abc2midi's).
class EachVoiceOfTheBar : public AbcReaderTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(EachVoiceOfTheBar, ReadsItsOwnAccidentals) {
  EXPECT_EQ(TimedNotes(ReadAbcText(GetParam().abc)), GetParam().notes) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, EachVoiceOfTheBar,
    ::testing::Values(OverlayCase{"sharp of the first voice before a plain note of the second",
                                  "L:1/8\nK:C\n^f4 & z2 f2 |", "F#5@0:960 F5@480:480v"},
                      OverlayCase{"natural of the second voice beside a note the first voice's sharp holds",
                                  "L:1/8\nK:C\n^f2 f2 & z2 =f2 |", "F#5@0:480 F5@480:480v F#5@480:480"},
                      OverlayCase{"flat of the second voice before a plain note of the first",
                                  "L:1/8\nK:C\nc2 B2 & _B2 z2 |", "A#4@0:480v C5@0:480 B4@480:480"}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return viewtest::CaseName(info.param.name); });

// Where the two voices start a row at different pitches beside whole notes
// or breves in both, the notes keep their onsets: a column of such notes
// holds both voices, and one kept apart from it by pitch would start when
// it ends. (Each note as "start:ticks", in text order; the onsets are
// abc2midi's. The notes' names are left out, as one column sounds a row at
// one pitch.)
std::string Onsets(const std::string& notes) {
  std::vector<std::string> onsets;
  for (std::size_t at = notes.find('@'); at != std::string::npos; at = notes.find('@', at + 1)) {
    const std::size_t end = notes.find_first_of(" v", at);
    onsets.push_back(notes.substr(at + 1, end == std::string::npos ? end : end - at - 1));
  }
  std::sort(onsets.begin(), onsets.end());
  std::string out;
  for (const std::string& onset : onsets) out += (out.empty() ? "" : " ") + onset;
  return out;
}

class WholesOfBothVoicesAtOtherPitches : public AbcReaderTest,
                                         public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(WholesOfBothVoicesAtOtherPitches, KeepTheirOnsets) {
  EXPECT_EQ(Onsets(TimedNotes(ReadAbcText(GetParam().abc))), GetParam().notes) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, WholesOfBothVoicesAtOtherPitches,
    ::testing::Values(OverlayCase{"sharp whole note of the first voice beside a plain breve of the second",
                                  "L:1/8\nK:C\n^c8 B8 B4 & c16 A8 |", "0:1920 0:3840 1920:1920 3840:1920 3840:960"},
                      OverlayCase{"sharp breve of the first voice beside a plain whole note of the second",
                                  "L:1/8\nK:C\n^c16 B4 & c8 A8 A8 |", "0:1920 0:3840 1920:1920 3840:1920 3840:960"},
                      OverlayCase{"chords of both voices with one row at other pitches",
                                  "L:1/8\nK:C\n[^cE]8 B8 B4 & [cA]16 A8 |",
                                  "0:1920 0:1920 0:3840 0:3840 1920:1920 3840:1920 3840:960"}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return viewtest::CaseName(info.param.name); });

// Where the first two voices of a bar start a row at different pitches after
// the bar's first column, a further voice's note that starts before and
// sounds on over that onset keeps every voice's notes at their onsets (the
// onsets are abc2midi's; the row there sounds at one pitch, as one column).
class FurtherVoiceOverVoicesAtOtherPitches : public AbcReaderTest,
                                             public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(FurtherVoiceOverVoicesAtOtherPitches, KeepsTheirOnsets) {
  EXPECT_EQ(Onsets(TimedNotes(ReadAbcText(GetParam().abc))), GetParam().notes) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, FurtherVoiceOverVoicesAtOtherPitches,
    ::testing::Values(OverlayCase{"a half note of a third voice over a natural and a sharp",
                                  "L:1/8\nK:C\nG2 =f2 e4 & G,2 ^f2 z4 & C4 D4 |",
                                  "0:480 0:480 0:960 480:480 480:480 960:960 960:960"},
                      OverlayCase{"a whole note of a fourth voice over them too",
                                  "L:1/8\nK:C\nG2 =f2 e4 & G,2 ^f2 z4 & C4 D4 & E,8 |",
                                  "0:1920 0:480 0:480 0:960 480:480 480:480 960:960 960:960"}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return viewtest::CaseName(info.param.name); });

// A line of ABC and how the staff read from it plays.
struct ReadPlayedCase {
  const char* name;
  const char* abc;
  const char* played;  // PlayedOnStaff of the line read, each note's length
};

void PrintTo(const ReadPlayedCase& c, std::ostream* os) { *os << c.name; }

// Each case's text read as one staff line plays as the case says.
class ReadPlayedTest : public AbcReaderTest, public ::testing::WithParamInterface<ReadPlayedCase> {
 protected:
  static void ExpectPlayed() {
    const std::vector<std::unique_ptr<KStaffLine>> staves = stavlin_test::ReadAbcStaves(GetParam().abc);
    ASSERT_EQ(staves.size(), 1u);
    EXPECT_EQ(stavlin_test::PlayedOnStaff(*staves[0], true), GetParam().played) << GetParam().abc;
  }
};

// A tuplet a third voice leaves open at the bar line goes on over the first
// voice's notes after it; where the voices before it have no column where its
// notes in the bar start, those notes are its part there, under a bracket of
// their own, and the notes beside them keep their lengths (the times are
// abc2midi's).
class ThirdVoiceTupletOverTheBar : public ReadPlayedTest {};

TEST_P(ThirdVoiceTupletOverTheBar, ScalesItsOwnNotesAndThoseAfterTheBarOnly) {
  ExpectPlayed();
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, ThirdVoiceTupletOverTheBar,
    ::testing::Values(ReadPlayedCase{"duplet beside a long note of the first voice",
                                           "L:1/8\nK:C\ne34 & & a(2D | G |",
                                           "0:56/3840+61/240 240:42/360 3840:56/3840 7680:56/480 8160:47/360+| 8520:| end 8520 ties 2"}),
    [](const ::testing::TestParamInfo<ReadPlayedCase>& info) { return viewtest::CaseName(info.param.name); });

// A tuplet of one voice over one column, beside a note of the other voice of
// the same value that starts with it, scales its own voice's note only: the
// other voice's note keeps its length, where a further column makes the bar
// two voices (the times are abc2midi's).
class TupletOfOneColumnBesideTheOtherVoice : public ReadPlayedTest {};

TEST_P(TupletOfOneColumnBesideTheOtherVoice, LeavesTheOtherVoicesNoteItsLength) {
  ExpectPlayed();
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, TupletOfOneColumnBesideTheOtherVoice,
    ::testing::Values(ReadPlayedCase{"triplet note of the first voice beside an eighth of the second",
                                          "L:1/8\nK:C\n(3::1B(3:1:1z(3::1f & az |",
                                          "0:51/160+61/240 240:57/160 480:| end 480 ties 0"},
                      ReadPlayedCase{"triplet note of the second voice beside an eighth of the first",
                                          "L:1/8\nK:C\naz & (3::1B(3:1:1z(3::1f |",
                                          "0:51/160+61/240 240:57/160 480:| end 480 ties 0"},
                      ReadPlayedCase{"triplet note of the first voice beside a second voice with a later triplet",
                                          "L:1/8\nK:C\n(3::1B(3:1:1z(3::1f & a(3zzz |",
                                          "0:51/160+61/240 240:57/160 720:| end 720 ties 0"},
                      ReadPlayedCase{"triplet note of the second voice beside a first voice with a later triplet",
                                          "L:1/8\nK:C\na(3zzz & (3::1B(3:1:1z(3::1f |",
                                          "0:51/160+61/240 240:57/160 720:| end 720 ties 0"}),
    [](const ::testing::TestParamInfo<ReadPlayedCase>& info) { return viewtest::CaseName(info.param.name); });

// Where the first two voices of a bar start a row at different pitches, each
// in a column of its own, a further voice's rests that reach over that onset
// hold neither column back: the two stay apart, each at its own pitch (the
// pitches are abc2midi's).
class VoicesApartByAccidentalsBesideFurtherRests : public ReadPlayedTest {};

TEST_P(VoicesApartByAccidentalsBesideFurtherRests, KeepTheirPitches) {
  ExpectPlayed();
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, VoicesApartByAccidentalsBesideFurtherRests,
    ::testing::Values(ReadPlayedCase{"a flat and a natural beside rests of a third voice",
                                     "L:1/8\nK:C\ng_G_c/2 & c/2z/2f=cD & z3g3/2 |",
                                     "0:52/120+59/240 240:46/240+57/240 480:51/120+52/240 720:42/240+59/360 960:| "
                                     "end 1080 ties 0"},
                      ReadPlayedCase{"a flat and a natural beside rests of a fourth voice",
                                     "L:1/8\nK:C\ng_G_c/2 & c/2z/2f=cD & _G3/2 & z3g3/2 |",
                                     "0:46/360+52/120+59/240 240:46/240+57/240 480:51/120+52/240 "
                                     "720:42/240+59/360 960:| end 1080 ties 0"}),
    [](const ::testing::TestParamInfo<ReadPlayedCase>& info) { return viewtest::CaseName(info.param.name); });

// An overlay's tuplet left open at the bar line, whose notes in the bar stand
// around the first voice's (its last note joining the first voice's column of
// that onset), scales the overlay's notes and the note after the bar: the
// first voice's notes beside it keep their lengths (the times are abc2midi's).
class OverlayTupletAroundTheFirstVoice : public ReadPlayedTest {};

TEST_P(OverlayTupletAroundTheFirstVoice, ScalesTheOverlaysNotesOnly) {
  ExpectPlayed();
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, OverlayTupletAroundTheFirstVoice,
    ::testing::Values(ReadPlayedCase{"a half note and an eighth of a quadruplet around four eighths",
                                     "L:1/8\nK:C\n[CD]CCC & (4::3D4c|C |",
                                     "0:40/240+42/240+42/720 240:40/240 480:40/240 720:40/240+52/180 960:40/180+| 1140:| end 1140 ties 0"}),
    [](const ::testing::TestParamInfo<ReadPlayedCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_voice_overlay_test
}  // namespace
