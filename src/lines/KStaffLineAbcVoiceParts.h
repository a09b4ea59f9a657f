// What the files of the ABC writer's bars in two voices share
// (KStaffLineAbcVoice*.cpp): the voices, the parts of columns each writes,
// and the steps the bar's writing (TwoVoiceBar) is made of.
#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "model/KChord.h"
#include "model/KLineTime.h"

namespace abc_writer {

// Voices of a bar written in two: the upper voice has its stems up (even
// codes), the lower one down (odd codes).
constexpr int kUpper = 1;
constexpr int kLower = 0;

// The shortest rest the reader makes: a shorter one reads back as long.
constexpr int kShortestRest = 30;

// The parts of a bar's columns each voice writes (by kLower and kUpper), by
// column.
using SettledParts = std::map<int, std::array<EntryMask, 2>>;

// When columns of notes with a dot start (`starts`), with the lengths of
// their dotted notes: a rest read back into one of them may take that dot,
// unless it is just as long as a dotted note there (it is written with that
// dot itself).
struct DottedColumns {
  std::set<int> starts;
  std::map<int, std::set<int>> lengths;
  // Whether a rest of so many ticks that starts at `at` may take a dot.
  bool TakesADot(int at, int rest) const {
    const auto dotted = lengths.find(at);
    return starts.contains(at) && (dotted == lengths.end() || !dotted->second.contains(rest));
  }
  // Whether one of the rests, one after another from `from`, may take a dot.
  bool TakesADot(int from, const std::vector<int>& rests) const {
    for (const int rest : rests) {
      if (TakesADot(from, rest)) return true;
      from += rest;
    }
    return false;
  }
};

// Stands around a tuplet sign of a further overlay's notes until the bar's
// overlays are known (see TwoVoiceBarWriter).
constexpr char kOverlaySignMark = '\x01';
// Stands around the one-note sign a tuplet of every voice gives each further
// overlay's note under it until the bar's overlays are known.
constexpr char kOverlayTupletSignMark = '\x03';

// Stand around a further overlay's rests up to its notes until the bar's
// columns as read back are all known (see TwoVoiceBarWriter).
constexpr char kOverlayRestsOpen = '\x02';

constexpr char kOverlayRestsClose = '\x03';

// --- Which voice each entry of a column goes to (KStaffLineAbcVoiceColumns.cpp).

// Whether the entries of the column that the mask picks hold a note (not
// a rest or a sign).
bool HoldsNotes(const KChord& column, const EntryMask& mask);
// Whether the entries the part picks hold a note on the row.
bool PartHoldsNoteOn(const KChord& column, const EntryMask& part, int row);
// The entries of the column that belong to the voice: its notes and rests,
// and the accidentals and dots on their rows (the upper voice takes those on
// rows of no note, and the decorations). Empty when the voice has none.
EntryMask VoicePart(const KChord& column, const KColumnTime& timed, int voice);
// A column of a bar of one voice split by its notes' lengths: the upper part
// holds its shortest notes (they set the time of the bar's next column) with
// its rests and decorations, the lower part its longer notes, each part
// with the accidentals and dots of its rows. Empty for a part with nothing.
// within: only these entries are parted (null: all).
EntryMask LengthPart(const KChord& column, int voice, const EntryMask* within = nullptr);
// The part's notes are all as long as one another once each note that its
// row's dot lengthens only beside a note of the other part (of `other`,
// whose notes are all of one length) of its value on that row counts
// without that dot, and some note does so: that note of the other part is
// written with the dot, and read back the row's dot lengthens both notes
// again, so the part's chord is written at its notes' own length, where
// parted by lengths the note would go into the other part's chord beside
// its own unison, which reads back as one note ("[Dc] & D7/4").
bool EvenButForARowDotOfTheOtherPart(const KChord& column, const EntryMask& part, const EntryMask& other);
// The voice's part of a column of rests alone that both voices take, where
// the voices are level, under the other voice's tuplet: the line's time has
// scaled the rest in both voices (the tuplet scales a rest of its voice, and
// this one is both voices'), but the voice's own text holds no sign of that
// tuplet, and writes one of a single rest for it (see SharedRestTupletSign).
bool SharedRestOfOtherTuplet(const KColumnTime& timed, const EntryMask& part, int voice);
// The time a voice's part of a column takes in the line: its written step,
// scaled by a tuplet over that voice.
int PartStep(const KChord& column, const EntryMask& part, const KColumnTime& timed, int voice);
// The column's notes are all of the part (those of a third voice or of the
// other voice are not).
bool HoldsNotesOnlyOf(const KChord& column, const EntryMask& part);
// When the voices' parts of a column a tie of one voice holds into must end
// for the voices to trade them (see HeldIntoTheTiesVoice): any time where no
// notes follow in the bar; else by the bar's next column where the tie's
// column holds notes of its voice only, which the reader would not hold on
// into the other voice's note, and never where it holds others (the tie
// reads back as it is written).
long long TradeBy(const std::vector<const KChord*>& columns, const KLineTime& time, int start, bool tieAlone,
                  bool notesFollow);
// The bar's next column after `pos` that takes time holds notes of stems
// down and none of stems up: the lower voice's notes, which go on when the
// shorter notes of a column of whole notes or breves of two lengths end.
bool LowerNotesNext(const std::vector<const KChord*>& columns, const KLineTime& time, int pos);
// The column at `pos` holds whole notes or breves alone of two lengths that
// the line's time holds in the upper voice (the longer above the shorter),
// and the bar's next notes with stems start while notes before them still
// sound: read back, those notes go on in the voice their stems say, from the
// longer notes where that is the upper voice, which so writes them. (Whole
// notes and breves alone say no voice, and notes with stems that start
// once the notes before them have ended go on from either: there either
// voice may write the longer notes.)
bool LongerWholesHeldAbove(const std::vector<const KChord*>& columns, const KLineTime& time, int pos);
// The lower voice's part of a column holds notes that start while that
// voice's notes before them still sound (clock): a third voice's notes that
// the reader joined to the lower voice, which written in that voice would
// start only when those end.
bool StartsWhileTheLowerVoiceSounds(const KChord& column, const KColumnTime& timed, const int clock[2],
                                    const EntryMask& lowerPart);
// The upper voice's part of a column of notes holds whole notes or breves
// alone, beside notes of the lower voice, that start while the upper
// voice's notes before them still sound (clock): written in the upper voice
// they would start only when those end, so they go out as an overlay of
// their own, which the reader joins to the lower voice's column.
bool WholesStartWhileTheUpperVoiceSounds(const KChord& column, const KColumnTime& timed, const int clock[2],
                                         const EntryMask parts[2]);
// The upper voice's part of a column (parts, by the voices' time before it)
// goes to the lower voice, which has none there: whole notes or breves
// alone in their column while the upper voice still sounds and the lower
// one is silent (written in the upper one they would wait for its note to
// end), and whole notes or breves alone under a tuplet of the lower voice
// that holds them (that voice has no note of its own here), which sound as
// long as that tuplet makes them (written in the upper voice, outside its
// sign, they would read back as long as written).
bool WholesGoToTheLowerVoice(const KChord& column, const KColumnTime& timed, const int clock[2],
                             const EntryMask parts[2]);
// The parts of a column of a bar written in two voices that each voice
// writes (empty: none), by the voices' time before it (clock).
void ColumnVoiceParts(const KChord& column, const KColumnTime& timed, const int clock[2], bool byLength,
                      const std::multiset<int>& columnStarts, EntryMask parts[2], bool lowerNotesNext);

// --- Inline fields and key changes within a bar (KStaffLineAbcVoiceFields.cpp).

// The inline fields of a run of them ("[K:D][M:3/4]"), in their order.
std::vector<std::string> InlineFields(const std::string& fields);
bool IsKeyField(const std::string& field);
// Takes the key fields ("[K:...]") out of inline fields and returns them,
// in their order; the other fields stay.
std::string TakeKeyFields(std::string& fields);
// The columns of the bar's key changes that are written inside it (one at
// its first column goes before the bar): each key holds from the column
// after its own. Only a line that says it has key changes reads them.
std::vector<int> InnerKeyChanges(const KStaffLine& line, const std::vector<const KChord*>& columns);
// The column holds an accidental on the row.
bool HoldsAccidentalOn(const KChord& column, int row);
// Where the bar changes the key, a voice's notes take the accidental of the
// pitch they sound wherever its text could read them at another. The reader
// reads the lower voice after the upper one, in the key the upper voice's
// text leaves: a key change written there holds for the lower voice's notes
// from the bar's start, before its column. (keyChanges: the columns after
// which each key of the bar holds, the one it starts in too, any of which
// the upper voice's text may end in.) A lower voice's note that sounds
// otherwise in any of those keys, or on a row whose accidental the lower
// voice wrote before, sounds alike either way only with an accidental of
// its own. Read back,
// such an accidental stands in its column and holds on its row for both
// voices to the bar line (`bar`: the accidentals by row so far, as read
// back): a note of either voice after it on its row that sounds another
// pitch takes its own. lowerPart and lowerAccidentals: the lower voice's
// entries of the column and the accidentals its text has written by row;
// carried: the accidentals taken by row; added: those that the column does
// not hold. The upper voice's text reads its notes in the key of the last
// key change written in it: textKeyAt, a column in that key (-1 for the
// lower voice's notes).
void KeepPitchesOverKeyChange(const KStaffLine& line, const KChord& column, const EntryMask& part,
                              const EntryMask& lowerPart, const std::vector<int>& keyChanges,
                              const std::map<int, int>& lowerAccidentals,
                              const std::map<int, int>& bar, std::map<int, int>& carried,
                              std::map<int, int>& added, int textKeyAt = -1);
// Where the bar changes the key, the grace notes of a column take the
// accidental of the pitch they sound where any key of the bar (keys: the
// columns after which each holds) would sound them otherwise: they go with
// either voice, whose text may read them in another key than the staff
// has at their column. (Not on a row where an accidental of the bar
// stands, bar: those by row, which sets their pitch either way.)
std::map<int, int> GraceAccidentalsOverKeyChange(const KStaffLine& line, const KChord& column,
                                                 const std::vector<int>& keys,
                                                 const std::map<int, int>& bar);
// The accidentals a column writes set the bar's on their rows (bar: by row),
// each row's first one, which its notes sound.
void SetBarAccidentals(const KChord& column, std::map<int, int>& bar);
// The accidentals of the grace columns of the staff's bar before the column
// at pos that a key change follows there (by row, as SetBarAccidentals sets
// them): grace notes written before the bar's voices with the key field,
// whose accidentals the staff holds on over the key change while both
// voices' texts read their notes in the new key.
std::map<int, int> GraceAccidentalsOverKeyBefore(const KStaffLine& line, int pos);

// --- The rests that fill a voice (KStaffLineAbcVoiceRests.cpp).

// The rests that fill a voice's silence where nothing else is known of it:
// rests of the program's values where they fill it, else such rests and a
// last one of a tuplet ("(3::1z/2", two thirds of a sixteenth): the time
// a tuplet of the other voice leaves (80 ticks beside a triplet's quarter)
// is no sum of those values. starts: when each rest starts, from `from`.
// otherRests: the other voice's rests alone by their starts (a rest that
// starts with one of them is as long as it: see RestPiecesBeside).
std::string RestsText(int from, int ticks, int unit, std::vector<int>& starts,
                      const std::map<int, int>& otherRests = {});
// The rests that fill a voice's silence from `from` to `to` with each rest
// starting where a column of the bar starts (so that it joins that column
// and makes none of its own): their lengths, or nothing when no such rests
// fill it. Under a tuplet whose notes sound num / den of their written
// length, each rest is one rest as written.
std::vector<int> GapRests(int from, int to, const std::set<int>& onsets, int num = 1, int den = 1);
// The rests of a tuplet's time (its notes sound num / den of their written
// length) that fill a voice's silence under it: those GapRests gives, else
// the longest that fit one after another from `from`, each standing in a
// column of its own when read back (nothing where no such rests fill it).
std::vector<int> TupletGapRests(int from, int to, const std::set<int>& onsets, int num, int den);
// Rests as GapRests gives them, unless one of them would start with a
// column of a dotted note and take its dot: then rests that start with the
// bar's columns too and take no dot (the longest first), where such rests
// fill the time ("z7" from a dotted half's column becomes "z6z" where a
// column starts after the half): read back, the voice's rests keep their
// lengths and join the columns they start with. (Each of them a plain rest
// or one as long as a dotted note it starts with: a rest's dot would dot
// the notes on its row in a column it joins.)
std::vector<int> GapRestsClearOfDots(int from, int to, const std::set<int>& onsets, const DottedColumns& dots);
// Rests as GapRests gives them, or where its rests, each as long as it can
// be, run into a time no one rest goes on from (or one is shorter than the
// reader makes a rest), others that start with the columns too where there
// are such (the longest first, none that short): a further overlay's rests
// start with the columns as the bar reads back, and with more of them
// known, rests that start with some of them fill the time still.
std::vector<int> OverlayGapRests(int from, int to, const std::set<int>& onsets);
// The rests of the program's values, each after the first starting where
// no column of `onsets` does (the longest that fit where those do), that
// bring a further overlay silent since `from` (a column of the bar) up
// to its first notes at `to`, which join a column of the other voices there,
// where no rests that start with the columns do (OverlayGapRests): read
// back, such rests before the overlay's first notes, each after the first
// starting where no column does, leave nothing (empty: one of them would
// start with a column, or be shorter than the reader makes a rest, however
// they are chosen).
std::vector<int> OverlayLeadingRests(int from, int to, const std::set<int>& onsets);
// The rests that bring the lower voice of a split bar from `from` up to a
// column both voices take at `to`: rests that start with the bar's columns
// of notes (they join those columns), else rests in columns of their own,
// which read back as the lower voice's where no column of the bar starts
// with them (the upper voice still sounds there). Their lengths; not ok
// where one would join a rest alone of the bar's, or is shorter than the
// shortest rest the reader makes (a 32nd).
std::vector<int> CatchUpRests(int from, int to, const std::set<int>& onsets, const std::set<int>& restStarts,
                              bool& ok);

// The part holds rests and the dots on their rows alone: no note, and no
// sign that a rest would carry.
bool HoldsRestsAlone(const KChord& column, const EntryMask& part);

// --- A bar of one voice split by its notes' lengths (KStaffLineAbcVoiceSplit.cpp).

// When the bar's columns of one kind start (kNotes: its notes; kRest: its
// rests alone).
std::set<int> StartsOf(const std::vector<const KChord*>& bar, const KLineTime& time, KColumnTime::Kind kind);
// Split by its notes' lengths, the bar reads back as a bar of one voice
// again: every column split holds whole notes and breves only (they count in
// both voices, so their lengths make no second voice), and the lower voice's
// notes follow one another from the bar's start with no rest between them (a
// rest beside the other voice's notes would make the bar one of two voices).
bool SplitReadsBackInOneVoice(const std::vector<const KChord*>& bar, const KLineTime& time);
// The bar's last column of notes: where it holds whole notes or breves
// alone (one pitch at two lengths, "d16 & d8"), nothing after them in the
// bar waits for them, and they split as other notes do.
const KChord* LastNotesOf(const std::vector<const KChord*>& bar, const KLineTime& time);

// --- Ties and slurs between the voices (KStaffLineAbcVoiceTies.cpp).

// A later column of the line struck at `when` sounds one of the pitches of
// the column's notes taken.
bool StruckAgainAt(const KStaffLine& line, const KChord& column, const EntryMask& part, const KLineTime& time,
                   int when);
// The later column sounds one of the pitches of the column's notes taken.
bool SoundsAPitchOf(const KStaffLine& line, const KChord& column, const EntryMask& part, const KChord& later);
// The column's notes taken sound one of the pitches a tie from the column
// holds on into a later note past the other voice's notes.
// Some note of the column's part (of the whole column where `part` is null)
// has one of the pitches.
bool HoldsAPitchOf(const KStaffLine& line, const KChord& column, const EntryMask* part, const std::set<int>& pitches);
bool HoldsATiedPitch(const KStaffLine& line, const KChord& column, const EntryMask& part, const Pieces& pieces);
// Another column of the bar that starts at `start` with the column at `pos`
// holds notes of the upper voice of one of the pitches: a tie of the upper
// voice that holds those pitches on goes into that voice's own note there,
// and the other voice's notes of its pitch beside it stay that voice's.
bool UpperVoiceHoldsAPitchBeside(const KStaffLine& line, const std::vector<const KChord*>& columns,
                                 const KLineTime& time, int pos, int start, const std::set<int>& pitches);
// A text's sign, an annotation above the staff ("^dolce").
bool IsTextSign(const std::string& sign);
// An ending's sign ("[1").
bool IsEndingSign(const std::string& sign);
// A tuplet's sign ("(3", "(3:1:1").
bool IsTupletSign(const std::string& sign);
// Notes that stand in `voice` by their stems start after the column at `pos`
// starts and before `until`.
bool NotesOfVoiceStartBefore(const std::vector<const KChord*>& columns, const KLineTime& time, int pos,
                             long long until, int voice);
// Signs stand before or after the notes of the column at `pos` (a slur's,
// a tuplet's, a text's, a decoration's).
bool SignsAt(const Pieces& pieces, int pos);
// The slur signs ("(" opening, ")" closing) among the signs; a tuplet's
// "(3" is none, nor is a parenthesis in a text or a chord name.
int SlurSigns(const std::string& signs, char sign);
// The entries of a later column that a tie from notes of a further overlay
// of the lower voice holds on into, where they can go on in that overlay
// alone: the notes of the tied pitches (all of them there, of one length,
// the longest of a unison on a row of no dot nor accidental) with the
// accidentals and dots of their rows, while
// other notes of the column stay with the voices and no sign of its own (a
// tie, a slur, a decoration; an ending's may) stands on the column. Empty
// otherwise.
// (With `alone`, the column may hold those notes alone: the voices are
// silent there.)
EntryMask HeldIntoAnOverlay(const KStaffLine& line, const KChord& next, const std::set<int>& pitches,
                            const Pieces& pieces, bool alone = false);
// The column at `pos` and every column of the bar after it that takes time
// hold notes of the pitches given alone (no rest), each tied on from the
// one before: a tie that goes on into them in a further overlay leaves the
// voices silent to the bar's end.
bool OnlyHeldPitchesFollow(const KStaffLine& line, const std::vector<const KChord*>& columns, const KLineTime& time,
                           int pos, const std::set<int>& pitches, const Pieces& pieces);
// No column of the bar after the one at `pos` holds notes or rests of the
// upper voice: a further overlay may write the rest of the bar where no
// other voice starts a note.
bool UpperVoiceSilentAfter(const std::vector<const KChord*>& columns, const KLineTime& time, int pos);
// The column holds a note with its stem up: a note of the upper voice.
bool HoldsStemUp(const KChord& column);
// A column of the bar from the one at `pos` on holds a note with its stem up.
bool StemsUpFrom(const std::vector<const KChord*>& columns, int pos);
// The columns of the bar after the one at `pos` are plain chords a further
// overlay can write after the notes it takes at `pos`: each of notes alone,
// of one length (with their accidentals and dots), with no tuplet,
// decoration or sign of its own (a slur, a field; a tie only into the next
// of them), each starting when the one before ends; or none follows (the
// column at `pos` is the bar's last, which the overlay may take alone). The
// column at `pos` bears no tie of its own.
bool PlainChordsFollow(const std::vector<const KChord*>& columns, const KLineTime& time, int pos,
                       const Pieces& pieces);
// One note alone of the pitches given, of the bar's columns before the one
// at `pos`, ends where that column starts and is tied there: a further
// overlay whose tie holds on into the column may take its notes alone.
// Where a note of another voice is tied into them too, its tie would end
// in the overlay, which ABC does not read (a tie holds a note only into
// the next note of its own voice): the notes stay with the voices.
bool TiedIntoByOneNote(const KStaffLine& line, const std::vector<const KChord*>& columns, const KLineTime& time,
                       int pos, const std::set<int>& pitches, const Pieces& pieces);
// The voices' parts of a column without the entries a tie from a further
// overlay holds on into (a part left with nothing is empty); false where a
// voice cannot give them up: where notes follow in the bar, a voice whose
// notes there they all are, or whose shortest notes they are, would be
// silent or longer there, and its later notes would lose their time.
bool PartsWithoutHeld(const KChord& column, const KColumnTime& timed, const EntryMask& held, bool notesFollow,
                      const EntryMask parts[2], EntryMask left[2]);
// The bar's next column after a column of whole notes or breves of two
// lengths (`wholes`, on rows of their own) that takes time starts when the
// shorter of them end and holds whole notes or breves alone, none on a row
// of the longer ones, each tied on into a note of the lower voice (and no
// later column holds two notes on its row, either of which the tie may
// hold): they are the lower voice's, which goes on with them from the
// shorter notes. (Only where the column's tie holds its longer notes on too,
// into notes that start when they end.)
bool WholesTiedIntoTheLowerVoiceNext(const KStaffLine& line, const std::vector<const KChord*>& columns,
                                     const KLineTime& time, const KChord& wholes, const KColumnTime& wholesTimed,
                                     const Pieces& pieces);
// Whole notes or breves alone in their column that the upper voice takes,
// where both voices are silent, and that tie on into a note of the lower
// voice: in the upper voice their tie would end in the other voice, so they
// go to the lower one (with the dots and accidentals on their rows). Those
// of other rows stay, and so do those of the rows in `heldInUpper`, which a
// tie of the upper voice holds on into: their tie in would end in the other
// voice instead. With `sharedRestIsUpper`, a rest both voices could take
// may stand beside them (on or above the middle line): it stays the upper
// voice's, which rests while the lower voice holds the tied notes.
void TieOnIntoTheLowerVoice(const KChord& column, const std::vector<const KChord*>& columns,
                            const Pieces& pieces, EntryMask parts[2], const std::set<int>& heldInUpper = {},
                            bool sharedRestIsUpper = false);
// A tied note of the lower voice whose pitch the next column of notes
// sounds in the upper voice alone, as long as the upper voice's notes
// beside it and ending where that column starts: ABC ties a note only to
// the next note of its own voice, so it goes into the upper voice's chord
// (with the accidentals and dots on its row), "e-B2 & [Be]" written
// "[Be]-B2 & e". The lower voice keeps notes of its own there.
void TieOnIntoTheUpperVoice(const KStaffLine& line, const KChord& column, const KColumnTime& timed,
                            const std::vector<const KChord*>& columns, const KLineTime& time,
                            const Pieces& pieces, EntryMask parts[2]);
// Notes of the other voice that a tie of `voice` holds on into (by their
// pitches, `held`), where that voice has no note of those pitches and is
// silent by then: ABC ties a note only to the next note of its own voice,
// so they go into that voice's chord ("[G4g4]-a & z4g" written
// "[G4g4]-[ga] & z4"), with the accidentals and dots on their rows. A rest
// of the tie's voice just as long as they are gives way to them: it goes
// to the other voice where they were all that voice had there ("z4g2 &
// g4-z2" written "z4z2 & g4-g2"), else it is left out (the other voice's
// notes sound then). Left where they are when the chord would hold notes
// of different lengths; there the voices trade their parts of the column
// instead, where the tie's voice has notes of its own there and both parts
// end by `next` (see TradeBy), or the parts are as long ("g2-c & z2g/2"
// written "g2-g/2 & z2c"): the voices are silent where they were by then.
void HeldIntoTheTiesVoice(const KStaffLine& line, const KChord& column, const KColumnTime& timed, int voice,
                          const std::set<int>& held, long long next, EntryMask parts[2]);

// --- Tuplet signs of each voice (KStaffLineAbcVoiceTuplets.cpp).

// A tuplet bracket over both voices that the bar parts between them: it
// starts by the bar's last column of notes or rests (at a key or meter
// change before the bar's first column too), it scales notes or rests of the
// bar, every column of notes or rests under it is one of the bar's (first
// and last: the bar's first and last such column; one that reaches over a
// bar line is left as it is) and scales both voices, and no bracket of one
// voice stands beside it (read from "(2::1A & (2AA", that one keeps the
// other voice's notes there in its own time: this one stays where it is, in
// the voice that writes the column, as it was read). One that goes on from a
// bar of one voice (TupletPartAfterBarLine) counts as the later bar's from
// its bar line, and may scale one voice of a column alone there or stand
// beside a voice's own bracket.
bool PartedTupletOfBothVoices(const KExtendedObj& bracket, const KLineTime& time, const CObList& attachments,
                              int first, int last);
// A tuplet over both voices of a bar (the line's time scales the notes of
// both under its bracket) is written in each voice that has columns under
// it, its sign counting that voice's notes and rests: ABC keeps a tuplet to
// the voice it is written in. Its sign moves from the signs before the
// column to each voice's first column under the bracket (by position, for
// each voice). A voice silent under the bracket between its columns writes
// rests there in the tuplet, counted in its sign (gapTuplets: the columns
// those rests go before, and the tuplet's num and den); where such rests
// cannot start with the bar's columns, that voice writes a sign for each run
// of its columns instead. Left where it is where it joins a third voice's
// longer notes. settled: the parts each column is written in, where
// a writing of the bar has found them (ties move notes between the voices);
// null: the parts the columns' stems and the voices' time give. byLength: a
// bar of one voice split by its notes' lengths (shortest notes above), whose
// voices both read back under the bracket too.
void SplitTuplets(const std::vector<const KChord*>& columns, const KLineTime& time, const CObList& attachments,
                  const std::multiset<int>& columnStarts, const std::set<int>& onsets, int barStart,
                  Pieces& pieces, std::map<int, std::string> voiceTuplets[2],
                  std::map<int, std::pair<int, int>> gapTuplets[2], std::map<int, std::string>& extraTuplets,
                  const SettledParts* settled, bool byLength);
// The sign of a tuplet of one note for a further overlay's notes (part of
// the column) where the line's time scales them: the reader scales them in
// the column either way, but the overlay's own time goes on after them by
// their written length without it.
std::string OverlayTupletSign(const KChord& column, const EntryMask& part, const CObList& attachments,
                              const KLineTime& time, const KColumnTime& timed);
// The sign of a tuplet of one rest that scales a voice's part of a column of
// rests alone both voices take under the other voice's tuplet
// (SharedRestOfOtherTuplet) as the line's time does: the voice's later
// notes and rests start when it ends. Empty for another part.
std::string SharedRestTupletSign(const EntryMask& part, const CObList& attachments, const KLineTime& time,
                                 const KColumnTime& timed, int voice);

// Where a tie from a further overlay's notes of the column (part, silent
// again at `end`) goes on in that overlay: the column of the notes it holds
// on into, whose pitches it gives; -1 where it does not. It goes on where it
// holds that overlay's notes alone (none of the column's other notes is
// struck again when it ends) into a column of the bar at its end whose
// voices give those notes up (HeldIntoAnOverlay, PartsWithoutHeld). (Not in
// a bar with a tuplet, whose signs each voice counts apart; nor into a
// column with notes that sound past the bar's end where a bar line or more
// music follows: its notes are written as long as its shortest, in one
// chord.)
template <typename NotesFollow>
int OverlayTieGoesOnTo(const KStaffLine& line, const KChord& column, const KColumnTime& timed,
                       const std::vector<const KChord*>& columns, const KLineTime& time, const EntryMask parts[2],
                       const std::vector<EntryMask>& longer, const EntryMask& part, int end,
                       const NotesFollow& notesFollowAt, const Pieces& pieces, std::set<int>& pitches,
                       bool goingOn = false) {
  const int pos = column.GetPos();
  const bool tuplets = std::any_of(columns.begin(), columns.end(), [&](const KChord* other) {
    const KColumnTime* at = time.At(other->GetPos());
    return at != nullptr && at->tupletNum != at->tupletDen;
  });
  if (tuplets || pieces.ties.count(pos) != 1 || !StruckAgainAt(line, column, part, time, end)) return -1;
  // The column's other notes struck again when they end would be held too:
  // the tie stands on their column. (Not those the tie is known to pass: it
  // holds other pitches on into a later note, past the other voice's notes,
  // and a column of notes or rests starts between the note struck again and
  // the overlay's next notes, so that the tie's arc, which reaches those
  // notes read back, ends past the note struck again.)
  const auto heldToo = [&](const EntryMask& other, int otherEnd) {
    if (!StruckAgainAt(line, column, other, time, otherEnd)) return false;
    if (!pieces.tiedPitches.contains(pos) || HoldsATiedPitch(line, column, other, pieces)) return true;
    return std::none_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& between) {
      return (between.kind == KColumnTime::Kind::kNotes || between.kind == KColumnTime::Kind::kRest) &&
             between.start > otherEnd && between.start < end;
    });
  };
  for (const int voice : {kUpper, kLower}) {
    if (!parts[voice].empty() &&
        heldToo(parts[voice], timed.start + PartStep(column, parts[voice], timed, voice)))
      return -1;
  }
  for (const EntryMask& other : longer) {
    if (&other != &part && heldToo(other, timed.start + PartStep(column, other, timed, kLower))) return -1;
  }
  pitches.clear();
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (!part[static_cast<std::size_t>(i)] || !IsNoteEntry(note.code)) continue;
    EntryMask one(static_cast<std::size_t>(column.GetNoteCount()), false);
    one[static_cast<std::size_t>(i)] = true;
    if (StruckAgainAt(line, column, one, time, end)) pitches.insert(line.GetPitchAtRow(note.position, pos));
  }
  // (A tie whose note ends past the other voice's notes holds the pitches
  // it was found to: these.)
  if (const auto tied = pieces.tiedPitches.find(pos);
      tied != pieces.tiedPitches.end() &&
      !std::all_of(tied->second.begin(), tied->second.end(), [&](int pitch) { return pitches.contains(pitch); }))
    return -1;
  long long barEnd = std::numeric_limits<long long>::max();
  if (std::any_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& after) {
        return after.pos > columns.back()->GetPos() && after.kind != KColumnTime::Kind::kSignature &&
               after.kind != KColumnTime::Kind::kNone;
      })) {
    barEnd = 0;
    for (const KChord* other : columns) barEnd = std::max(barEnd, 0LL + time.At(other->GetPos())->end);
  }
  long long lastStart = 0;
  for (const KChord* other : columns) lastStart = std::max(lastStart, 0LL + time.At(other->GetPos())->start);
  // (Or the upper voice is silent in every later column of the bar: its
  // notes there end before the overlay's, and it starts no note after.
  // Another overlay's longer notes of the column end with the tied note,
  // or sound past the bar's last onset, like the upper voice's.)
  const bool longerEnd = std::all_of(longer.begin(), longer.end(), [&](const EntryMask& other) {
    const long long otherEnd = timed.start + PartStep(column, other, timed, kLower);
    return &other == &part || otherEnd <= end || otherEnd > lastStart;
  });
  const bool upperHoldsToTheEnd =
      ((HoldsNotes(column, parts[kUpper]) &&
        timed.start + PartStep(column, parts[kUpper], timed, kUpper) > lastStart) ||
       UpperVoiceSilentAfter(columns, time, pos)) &&
      longerEnd;
  // (Or the held notes are the bar's last, with no other tie into them and
  // no note of a stem up beside them: the voices end before them, and the
  // overlay holds them on to their end. Left to a voice, the tie would stand
  // after a note of another pitch there and hold nothing.)
  const auto lastHeld = [&](const KChord& later) {
    return !HoldsStemUp(later) && TiedIntoByOneNote(line, columns, time, later.GetPos(), pitches, pieces) &&
           OnlyHeldPitchesFollow(line, columns, time, later.GetPos(), pitches, pieces);
  };
  const auto onlyHeld = [&](const KChord& later) {
    for (int i = 0; i < later.GetNoteCount(); ++i) {
      const NotePair note = later.GetNote(i);
      if (IsNoteEntry(note.code) && !pitches.contains(line.GetPitchAtRow(note.position, later.GetPos())))
        return false;
    }
    return true;
  };
  for (const KChord* later : columns) {
    const KColumnTime* at = time.At(later->GetPos());
    if (later->GetPos() <= pos || at == nullptr || at->kind != KColumnTime::Kind::kNotes || at->start != end)
      continue;
    // (The voices there give the notes up, as far as can be told now.)
    // (The voices may give up all their notes there only where the tie
    // goes on from them, or goes on from an earlier such column.)
    // (Or the overlay takes the rest of the bar from there: the upper voice
    // holds its notes past the bar's last onset, so no other voice starts a
    // note.)
    const bool alone = ((goingOn || pieces.ties.count(later->GetPos()) == 1) &&
                        OnlyHeldPitchesFollow(line, columns, time, later->GetPos(), pitches, pieces)) ||
                       // (Or no note of a stem up stands from there on: the plain
                       // chords there are none of the upper voice's. Only where
                       // the held notes stand alone in their column: a note of
                       // another pitch beside them is another voice's, and read
                       // back, the notes the overlay takes there do not stay
                       // with it.)
                       ((upperHoldsToTheEnd ||
                         (longerEnd && !StemsUpFrom(columns, later->GetPos()) && onlyHeld(*later))) &&
                        PlainChordsFollow(columns, time, later->GetPos(), pieces) &&
                        TiedIntoByOneNote(line, columns, time, later->GetPos(), pitches, pieces)) ||
                       lastHeld(*later);
    const EntryMask into = HeldIntoAnOverlay(line, *later, pitches, pieces, alone);
    const EntryMask voiceParts[2] = {VoicePart(*later, *at, kLower), VoicePart(*later, *at, kUpper)};
    EntryMask left[2];
    if (into.empty() || !PartsWithoutHeld(*later, *at, into, notesFollowAt(at->start) && !alone, voiceParts, left))
      continue;
    bool within = true;
    for (int i = 0; i < later->GetNoteCount(); ++i) {
      within = within && (!IsNoteEntry(later->GetNote(i).code) ||
                          at->start + 1LL * later->GetNoteLength(i) * at->tupletNum / std::max(1, at->tupletDen) <=
                              barEnd);
    }
    // (A tie of that column goes on in the overlay as well, from the notes
    // it takes there: else those notes stay with the voices.)
    std::set<int> further;
    if (within && pieces.ties.count(later->GetPos()) != 0 &&
        OverlayTieGoesOnTo(line, *later, *at, columns, time, left, {}, into,
                           at->start + PartStep(*later, into, *at, kLower), notesFollowAt, pieces, further,
                           true) < 0)
      continue;
    if (within) return later->GetPos();
  }
  return -1;
}

}  // namespace abc_writer
