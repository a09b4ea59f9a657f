// The parts of the ABC writer of staff lines (KStaffLine::WriteAbc) that its
// files share: the text of a note column, the signs the attachments put
// around columns, the ties and slurs (KStaffLineAbcArcs.cpp) and the bars
// written in two voices (KStaffLineAbcVoices.cpp).
#pragma once

#include <array>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"

class CObList;
class KChord;
struct KColumnTime;
class KExtendedObj;
class KLineTime;
class KStaffLine;

namespace abc_writer {

// The text of one note column: its decorations, its notes (a chord between
// "[" and "]" when there are several), and apart from them its bar signs.
// barRest: the ticks of a whole rest that fills its bar alone (0: none).
struct ColumnText {
  std::string notes;
  std::string bars;
};

// Entries of a column taken apart from the rest (true: taken).
using EntryMask = std::vector<bool>;

// The column's notes and bars as ABC. mask: only these entries are written
// (null: all). A note is written as long as it sounds, its dots as the
// column places them. carried: accidental codes by row, written before the
// notes of rows that have no accidental of their own in the column.
ColumnText NoteColumnText(const KChord& column, int unit, int rowOffset, bool grace, int barRest = 0,
                          const EntryMask* mask = nullptr, const std::map<int, int>* carried = nullptr);
// A column of grace notes.
bool IsGraceColumn(const KChord& column);
// The grace notes a column of full-size notes holds beside them, as ABC
// writes them between braces before the notes ("g" of "{g}c"); empty when
// it holds none. carried: accidental codes by row, written before the grace
// notes of rows that have no accidental of their own in the column.
std::string OwnGraceText(const KChord& column, int unit, int rowOffset,
                         const std::map<int, int>* carried = nullptr);
// A note entry: a note (not a rest) of some length.
bool IsNoteEntry(int code);
// The ticks of a rest code (14..20); 0 for other codes.
int RestTicks(int code);
// The ABC sign of a decoration code ("." for a staccato); null for others.
const char* DecorationText(int code);
// The accidental sign of a code; null for other codes.
const char* AccidentalText(int code);
// The stems of the column's notes: 1 up, -1 down, 0 none (rests, whole
// notes, bars).
int StemDirection(const KChord& column);
// A length in ticks as ABC writes it in units of `unit` ticks ("3/2").
std::string LengthText(int ticks, int unit);
// The time a tuplet of so many notes takes in ABC where its sign gives
// none ("(3" plays three in the time of 2); 0 where that hangs on the meter.
int AbcTupletTime(int notes);
// The ABC sign of a tuplet bracket's text ("-3") over `span` notes ("(3",
// "(3::2"); empty for a text of no tuplet.
std::string TupletSign(const CString& text, int span);
// A tuplet bracket's text's number of notes and the time they take ("-6:2":
// 6 and 2; ABC's time for the number where the text says none); 0, 0 for a
// text of no tuplet.
std::pair<int, int> TupletNotesAndTime(const CString& text);
// Whole notes or breves alone in column k of a bar of two voices, where one
// voice is behind the other in the line's time: that voice, which the line's
// time gives them to (0 the lower, 1 the upper); -1 where the voices stand
// level, in a bar timed as one voice, or for any other column.
int WholesVoiceBehind(const std::vector<KColumnTime>& columns, std::size_t k);
// The columns of notes or rests a tuplet bracket spans, as the line's time
// counts them.
int TupletSpan(const KExtendedObj& bracket, const KLineTime& time);
// The same, counting its columns up to `lastColumn` only.
int TupletSpanUpTo(const KExtendedObj& bracket, const KLineTime& time, int lastColumn);
// Where the sign goes of a bracket of one voice whose first columns (from
// `from`) hold the other voice's notes alone, which it does not scale:
// before its first note or rest of its own voice, where a reader starts
// counting the tuplet's notes. Else at `from`.
int FirstCountedColumn(const KExtendedObj& bracket, const KLineTime& time, int from);
// A tuplet of every voice from a bar of one voice that goes on past the
// bar line into a bar written in two voices and ends there: a reader counts
// its notes after the bar line in the voice read first, rests filling that
// voice's silences too, and leaves the other voice's notes unscaled. It is
// written as one sign for its notes before the bar line and, in the bar
// after it, one in each voice (as a tuplet that starts in that bar). The bar
// line and the column of the bar's first notes or rests; -1, -1 for any
// other bracket.
std::pair<int, int> TupletPartAfterBarLine(const KExtendedObj& bracket, const KLineTime& time);

// The signs the attachments put around columns: before the column they start
// at, and (ties and slur ends) after the notes of the column they end at.
struct Pieces {
  std::multimap<int, std::string> before;
  std::multimap<int, std::string> ties;  // "-" right after the tied note
  std::multimap<int, std::string> after;
  // A tie to a note that is not in the next note column (in a bar of two
  // voices, the other voice's notes stand between): its column and the
  // pitches it holds on, which say the voice it is written in.
  std::map<int, std::vector<int>> tiedPitches;
  // Of those, the columns whose tie's arc ends at the next column, where
  // each note of a pitch of that column is struck while the tied note of
  // its pitch still sounds (the note held is a later one).
  std::set<int> tiedPastStruckNotes;
  // When the notes each tie of tiedPitches holds on into start, by its
  // column.
  std::map<int, int> tiedInto;
  // The sign of a tuplet of one voice of a bar of two voices, at its
  // column, and the line's time's voice it scales.
  std::multimap<int, std::pair<std::string, int>> tupletVoices;
  // The slurs between notes of the line: the column of each "(" and that of
  // the ")" that closes it.
  std::multimap<int, int> slurEnds;
  // The slurs kept beside another of the other voice they cross (see
  // SlurVoices): the column of each one's ")", and whether it closes in the
  // lower voice of its bar (else the upper one).
  std::multimap<int, bool> voicedSlurEnds;
};

// Moves the pieces of `from` with keys up to `last` (inclusive) onto out.
void Flush(std::multimap<int, std::string>& from, int last, std::string& out);
// The same for the signs written before a note, in the order the reader
// needs them.
void FlushBefore(std::multimap<int, std::string>& from, int last, std::string& out);

// A key change within a line: an inline key field.
void WriteKeyChange(const KChord& column, std::string& out);
// The meter of a time-signature column as ABC writes it ("6/8"), and the
// unit length the reader takes with it; empty for another column.
std::string MeterText(const KChord& column, int& unit);
// The unit length field's value ("1/8") of a unit length in ticks.
std::string UnitLengthText(int unit);
// The note value of the tempo mark a column holds (4 for a quarter); 0 for none.
int TempoDenominatorOf(const KChord& column);
// The tempo field ("Q:1/4=96") of a tempo column; empty without a number.
std::string TempoField(int denominator, int pos, const CObList& attachments);

// The note columns of a line as they are written (grace notes aside), and
// where the line ends.
struct LineShape {
  std::map<int, const KChord*> notes;
  int lastPos = -1;         // the line's last column
  bool closingBar = false;  // that column is a bar
};

// The slurs of a line's bars written in two voices, by the voice each is
// written in: of two slurs that cross in time (one starts within the other
// and ends after it), the reader reads back both where they are of
// different voices and the first one's ")" is read while the second is not
// open (before its "(", or after its ")"), as the upper voice of a bar is
// read before the lower one.
class SlurVoices {
 public:
  explicit SlurVoices(const KLineTime& time);
  // Whether the two crossing slurs (the columns of their first and last
  // notes) read back both as they are.
  bool ReadApart(std::pair<int, int> a, std::pair<int, int> b) const;
  // Whether the slur's ")" closes in the lower voice of a bar written in
  // two voices; null where that is not known.
  std::optional<bool> ClosesBelow(std::pair<int, int> slur) const;
  // Whether the slur's ")" is read while `later`, a slur that starts with
  // it or after it, is open (its "(" read, its ")" not yet): the reader
  // would close `later` with it. False where either's signs are not known.
  bool ClosesWhileOpen(std::pair<int, int> slur, std::pair<int, int> later) const;

 private:
  struct Place {
    int bar = 0;
    int start = 0;
    bool twoVoices = false;
    int voices = 0;  // the voices the column's own notes are of
  };
  // Where a slur's signs are read: by bar, voice (upper first), time, and
  // "(" before ")".
  using ReadAt = std::array<int, 4>;
  struct Signs {
    ReadAt open;
    ReadAt close;
  };
  // The slur's signs, where the voice they are written in is known.
  std::optional<Signs> SignsOf(std::pair<int, int> slur) const;
  // Where a sign (0 "(", 1 ")") at the column is read, where the column's
  // own notes are of one voice, it holds rests alone, or its bar is of one.
  std::optional<ReadAt> SignAt(int column, int sign) const;
  // The slur's signs as SignsOf knows them, else with the notes they stand
  // by (a slur from one voice's notes to the other's).
  std::optional<Signs> SignsOrNotesOf(std::pair<int, int> slur) const;
  std::map<int, Place> m_columns;                 // by column
  std::map<std::pair<int, int>, int> m_voicesAt;  // by bar and start: the voices with notes, and rests
};

// The ties and slurs of the line as ABC signs on its note columns.
void CollectArcs(const KStaffLine& line, const CObList& attachments, const LineShape& shape,
                 const KLineTime& time, Pieces& pieces);

// The notes of the column (of the entries taken) differ in how long they sound.
bool HasUnequalNotes(const KChord& column, const EntryMask* mask = nullptr);
// Two notes of the column on one row, one in each voice.
bool HasUnisonOfVoices(const KChord& column);
// Two notes of the column on one row of one stem and different lengths.
bool HasUnisonOfLengths(const KChord& column);
// A bar of one voice splits into two voices by its notes' lengths and reads
// back so (lastBar: nothing sounds after it; barLineAfter: a bar line
// follows it).
bool SplitsInTwo(const std::vector<const KChord*>& bar, const KLineTime& time, bool lastBar,
                 bool barLineAfter);
// Every note of the bar shorter than a whole note has its stem down (and
// there is one): its notes are the lower voice's alone.
bool OfStemsDownOnly(const std::vector<const KChord*>& bar);
// One rest sign of the program's values lasts so long (plain or dotted).
bool IsOneRest(int ticks);
// A bar written in two voices, as ABC's voice overlay. leadingGraces: the
// grace notes written just before the bar; tookGraces: true where the bar
// writes them itself, before the lower voice's first notes.
std::string TwoVoiceBar(const KStaffLine& line, const std::vector<const KChord*>& columns,
                        const KLineTime& time, int rowOffset, Pieces& pieces, const CObList& attachments,
                        bool byLength, const std::string& leadingGraces, bool& tookGraces);
// What a voice of a bar of two voices writes that starts at one time, as
// the reader tells the voices apart by it: rests alone, whole notes or
// breves alone, or other notes (KStaffLineAbcVoiceOrder.cpp).
enum class VoiceItem { kNone, kRests, kWholes, kOther };
// The things a voice writes by when they start.
using VoiceItems = std::map<int, VoiceItem>;
// The thing the entries of the column taken write.
VoiceItem ItemOf(const KChord& column, const EntryMask& part);
// Adds what a voice writes at `start` (two different things there: other).
void AddItem(VoiceItems& items, int start, VoiceItem item);
// The voice writes rests alone somewhere.
bool WritesRests(const VoiceItems& items);
// The reader, reading `first & second`, turns the voices before it reads a
// note: the first voice's rests stand beside whole notes or breves alone of
// the second that start with them, and the first voice's notes are drawn
// with stems down, the second's with stems up.
bool ReaderTurnsVoicesFirst(const VoiceItems& first, const VoiceItems& second);
// It may turn them anywhere in the bar (at `from` or later).
bool ReaderMayTurnVoices(const VoiceItems& first, const VoiceItems& second, int from = INT_MIN);
// Where the reader, reading `first & second`, first turns the voices: the
// first time a rest of the first voice stands beside whole notes or breves
// alone of the second (-1: nowhere). In a bar of no tuplet it does so after
// notes too, and from there the first voice's notes are drawn with stems
// down.
int ReaderTurnsVoicesAt(const VoiceItems& first, const VoiceItems& second);
// Writes the two voices of a bar of no tuplet that the reader turns at
// `turn` (after notes) with their music from `turn` on changed over, as the
// reader draws it: each voice's text keeps what it holds before then, and
// goes on with the other voice's. False (the texts left as they were) where
// the texts hold something read by their order there, a tie across that
// time, or something this does not know how to time. barStart: when the
// bar starts; unit: the ticks of the unit length.
bool ChangeVoicesOverAt(std::string& upper, std::string& lower, int barStart, int turn, int unit);
// A voice's text reads alike whether it comes first or after the "&": it
// holds no slur, tuplet, grace note, chord name, inline field or ending.
bool ReadInEitherOrder(const std::string& voice);
// The voice's text without its slur signs where each slur it opens closes in
// it and it closes none it did not open, or where the other voice's text
// holds no slur sign (the reader reads such slurs alike whichever voice
// comes first); else the text as it is.
std::string WithoutClosedSlurs(const std::string& voice, const std::string& other);

// Widens the span of each tuplet sign of a first voice left open at a voice
// overlay ("&") by the overlay's notes and rests, which a reader counts in
// it too, parts a sign at the bar line where a reader closes its part there,
// and leaves out the signs a reader skips inside another tuplet
// (KStaffLineAbcTuplets.cpp).
void WidenTupletsOverOverlays(std::string& out);
// Writes on each note whose letter took an accidental in another octave
// earlier in its voice of the bar the accidental the note sounds, so that
// players that carry an accidental to every octave of its letter play the
// staff's pitch too. lineKey: the key the line starts in
// (KStaffLineAbcOctaveAccidentals.cpp).
void WriteAccidentalsCarriedToOctaves(std::string& out, int lineKey);
// The key change or tempo field of a signature column within a bar, inline.
std::string InlineField(const KChord& column, const CObList& attachments);

}  // namespace abc_writer
