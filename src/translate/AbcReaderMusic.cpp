#include "translate/AbcReaderMusic.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "lines/AbcChordSymbol.h"
#include "lines/AbcQuotedText.h"
#include "lines/KStaffLine.h"
#include "lines/KStrLine.h"
#include "model/AccidentalCodes.h"
#include "model/AttachmentServices.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/NoteValues.h"
#include "translate/AbcReader.h"
#include "translate/AbcReaderState.h"
#include "translate/AbcReaderUnisonTies.h"
#include "translate/AbcReaderVoicePitches.h"

namespace {

constexpr int kColumnWidth = 18;  // pixels of one column
constexpr int kMiddleRow = 18;
constexpr int kTextRow = 9;
constexpr int kMaxOpenArcs = 4;
constexpr int kDotCodes[4] = {0, 36, 37, 10036};
constexpr int kWholeRestCode = 14;
// A note or rest is written in at most so many tied notes or rests.
constexpr std::size_t kMaxPieces = 64;
constexpr int kHalfTicks = 960;
constexpr int kBreveTicks = 3840;

bool IsNoteLetter(char c) { return (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Whether a bar sign starts at c (the character after it: next): one that
// ends a bar's overlay ("|", ":|", "::", "[|").
bool StartsBarSign(char c, char next) {
  return c == '|' || (c == ':' && (next == '|' || next == ':')) || (c == '[' && next == '|');
}

// The largest factor or divisor of a length taken from the text: a note of
// the longest unit that many times over still fits the line's time, and
// more digits than that say nothing a staff can hold.
constexpr int kMostLengthFactor = 9999;
// The longest a note read may last: the longest unit (a half note) that
// many times over.
constexpr long kLongestLength = 960L * kMostLengthFactor;
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Walks a bar's text from `start` to its bar line, a comment or the line's
// end, past quoted strings, decorations and inline fields, and gives each
// other character, with the one after it, to `visit`. Stops where `visit`
// returns true, and returns whether it did.
bool WalkBarText(std::string_view text, std::size_t start, const std::function<bool(char, char)>& visit) {
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '%' || StartsBarSign(c, next)) return false;
    if (c == '"') {
      const std::size_t close = AbcStringEnd(text, i);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '!' || c == '+') {
      if (const std::size_t close = text.find(c, i + 1); close != std::string_view::npos) i = close;
    } else if (c == '[' && IsLetter(next) && i + 2 < text.size() && text[i + 2] == ':') {
      const std::size_t close = text.find(']', i);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (visit(c, next)) {
      return true;
    }
  }
  return false;
}
// A column of a tempo mark's note symbol alone (a quarter, half, eighth or
// sixteenth beat).
bool IsTempoColumn(const KChord& column) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    if (code < 10032 || code > 10035) return false;
  }
  return column.GetNoteCount() > 0;
}
// The rows a treble staff line holds.
bool IsStaffRow(int row) { return row >= KStaffLine::kFirstRow && row <= KStaffLine::kLastRow; }

// The line's last column is a bar line.
bool EndsWithBarLine(const KListLine& line) {
  const CObList* objects = line.GetObjList();
  const KChord* last = objects->IsEmpty() ? nullptr : AsChord(static_cast<const KPosObj*>(objects->GetTail()));
  return last != nullptr && last->IsBarColumn();
}

// The accidental symbol of a number of semitones (-2..2).
int AccidentalCode(int semitones) {
  switch (semitones) {
    case 2:
      return 29;
    case 1:
      return 28;
    case -1:
      return 30;
    case -2:
      return 31;
    default:
      return 27;
  }
}

// The decoration symbol of a "!name!" decoration, or 0 for the decorations
// the staff does not show.
int DecorationCode(std::string_view name) {
  if (name == "staccato") return 52;
  if (name == "roll" || name == "turn") return 64;
  if (name == "downbow") return 76;
  if (name == "upbow") return 77;
  return 0;
}

// The bowing sign a column holds on a row instead of the given one: a
// down-bow (76) and an up-bow (77) share a row only by one turning into the
// other. -1 for the other decorations.
int PairedSymbol(int code) { return code == 76 ? 77 : code == 77 ? 76 : -1; }

// Whether the column holds the entry (row and code).
// The index of the column's entry of the code on the row, or -1.
int EntryIndex(const KChord& chord, int row, int code) {
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    if (chord.GetNote(i).position == row && chord.GetNote(i).code == code) return i;
  }
  return -1;
}

bool HasEntry(const KChord& chord, int row, int code) { return EntryIndex(chord, row, code) >= 0; }

int PitchOfLetter(char c) {
  static constexpr int kUpper[7] = {49, 51, 40, 42, 44, 45, 47};  // A..G
  static constexpr int kLower[7] = {61, 63, 52, 54, 56, 57, 59};  // a..g
  return c >= 'a' ? kLower[c - 'a'] : kUpper[c - 'A'];
}

// One step shorter in the note table, keeping the stem variant; the 64th stays.
int HalveCode(int code) {
  switch (code) {
    case 12:
      return 10;
    case 10:
      return 8;
    case 11:
      return 9;
    case 8:
      return 0;
    case 9:
      return 1;
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      return code + 2;
    default:
      // A rest one step shorter; the 64th rest stays.
      return IsRestCode(code) && code < kLastRestCode ? code + 1 : code;
  }
}

// Halves every note and rest of the column `steps` times (the short side of
// a broken rhythm). A quarter or half drew its voice's stem without flags: a
// voice of eighths now takes its flags and beams again, as a column read as
// eighths does.
void HalveEveryNote(KChord& column, int steps) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    int code = column.GetNote(i).code;
    if (code < 0 || code > kLastRestCode) continue;
    for (int step = 0; step < steps; ++step) code = HalveCode(code);
    column.SetNoteCode(i, code);
  }
  column.ResetPlainStems();
}

// Dots every note and rest of the column (a chord of a broken rhythm is
// dotted whole); a column of none takes the dot on the given row.
void DotEveryNote(KChord& column, int dotCode, int row) {
  std::vector<int> rows;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (NoteCodeTicks(note.code) <= 0 && note.code != KChord::kBreve) continue;
    if (std::find(rows.begin(), rows.end(), note.position) == rows.end()) rows.push_back(note.position);
  }
  if (rows.empty()) rows.push_back(row);
  for (const int at : rows) column.AddNote(at, dotCode);
}

// Whether the column already plays its note of the code on the row
// `length` ticks long: a dot a step away lengthens it as its own would.
bool NoteLastsAlready(const KChord& column, int row, int code, long long length) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (note.position == row && note.code == code) return column.GetNoteLength(i) == length;
  }
  return false;
}

// The lengths of the tied notes (for a rest, the rests in a row) that a
// note or rest is written in, adding up to its length: a length that one
// value (plain or dotted) lasts is one piece; a longer one takes the longest
// value (the breve, for a rest the whole rest) as often as it goes beyond
// that value with three dots, then the longest value within what is left,
// and again, as ABC players hold it for its whole length. Time too short
// for a 64th stays with the last piece, which cannot show it.
// stemmed: of values with a stem only (the half note the longest), as a
// note of a bar of voices is: a whole note or breve, stemless, would not
// say which voice holds it, and the staff's time could give it to the
// other. It may take four times as many pieces, to be held as long.
std::vector<int> WrittenPieces(int length, bool rest, bool stemmed = false) {
  const int longest = stemmed ? kHalfTicks : NoteCodeTicks(rest ? kWholeRestCode : KChord::kBreve);
  const int longestDotted = static_cast<int>(DottedTicks(longest, kDotCodes[3]));
  const std::size_t most = stemmed ? kMaxPieces * static_cast<std::size_t>(kBreveTicks / kHalfTicks) : kMaxPieces;
  std::vector<int> pieces;
  while (length > longestDotted) {
    // Longer than that many of the longest value: the note is held to them
    // (a line holds no longer note).
    if (pieces.size() == most) return pieces;
    pieces.push_back(longest);
    length -= longest;
  }
  while (pieces.size() < most) {
    const int value = LongestWrittenValueWithin(stemmed ? std::min(length, longestDotted) : length, rest);
    if (value == length) break;
    if (value <= 0) {
      if (!pieces.empty()) {
        pieces.back() += length;
        return pieces;
      }
      break;
    }
    pieces.push_back(value);
    length -= value;
  }
  pieces.push_back(length);
  return pieces;
}

// Whether a note is written as tied notes from a breve on: held longer than
// any one value, past what a bar of the common meters holds. In a bar of
// voices it is written in stemmed values; a note held less long keeps the
// values a musician writes it in (a whole note tied to a quarter).
bool HeldAsBreves(const std::vector<int>& pieces) { return pieces.size() > 1 && pieces.front() >= kBreveTicks; }

// Whether a column holds a rest.
bool HoldsRest(const KChord& column) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (IsRestCode(column.GetNote(i).code)) return true;
  }
  return false;
}

// The column at the position, found from the line's end (null: none).
KChord* LastColumnAt(KStaffLine& line, int pos) {
  CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetTailPosition(); node != nullptr;) {
    auto* object = static_cast<KPosObj*>(objects->GetPrev(node));
    if (object->GetPos() < pos) break;
    if (object->GetPos() == pos) return AsChord(object);
  }
  return nullptr;
}

bool IsSoundingNote(int code) { return NoteCodeTicks(code) > 0 && !IsRestCode(code) && DotEighths(code) == 0; }

// Whether a column holds a note (not only rests and signs).
bool HoldsNote(const KChord& chord) {
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    if (IsSoundingNote(chord.GetNote(i).code)) return true;
  }
  return false;
}

// Whether a column from `first` up to (not with) `end` is one the test
// picks.
template <typename Test>
bool AnyColumnBetween(const KStaffLine& line, int first, int end, const Test& test) {
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const KChord* chord = AsChord(static_cast<const KPosObj*>(objects->GetNext(node)));
    if (chord != nullptr && chord->GetPos() >= first && chord->GetPos() < end && test(*chord)) return true;
  }
  return false;
}

// Whether a column from `first` up to (not with) `end` takes time.
bool HoldsTimeBetween(const KStaffLine& line, int first, int end) {
  return AnyColumnBetween(line, first, end, [](const KChord& chord) { return KLineTime::StepOf(chord) > 0; });
}

// Whether a column from `first` up to (not with) `end` holds a note.
bool HoldsNoteBetween(const KStaffLine& line, int first, int end) {
  return AnyColumnBetween(line, first, end, [](const KChord& chord) { return HoldsNote(chord); });
}

// Whether a column from `first` up to (not with) `end` holds a rest, a
// whole note or a breve: each stands in either voice of a bar of two.
bool HoldsRestOrWholeBetween(const KStaffLine& line, int first, int end) {
  return AnyColumnBetween(line, first, end, [](const KChord& chord) {
    for (int i = 0; i < chord.GetNoteCount(); ++i) {
      const int code = chord.GetNote(i).code;
      if (IsRestCode(code) || code == KChord::kWholeNote || code == KChord::kBreve) return true;
    }
    return false;
  });
}

// The notes and rests of a column.
int SoundingEntries(const KChord& chord) {
  int count = 0;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    if (NoteCodeTicks(chord.GetNote(i).code) > 0 && DotEighths(chord.GetNote(i).code) == 0) ++count;
  }
  return count;
}

// Whether two columns of the line hold notes of a pitch in common, each as
// the line sounds it at its column (a tie holds "A-__B" on as it does "A-A").
bool SharesAPitch(const KStaffLine& line, const KChord& a, const KChord& b) {
  for (int i = 0; i < a.GetNoteCount(); ++i) {
    if (!IsSoundingNote(a.GetNote(i).code)) continue;
    const int pitch = line.GetPitchAtRow(a.GetNote(i).position, a.GetPos());
    for (int j = 0; j < b.GetNoteCount(); ++j) {
      if (!IsSoundingNote(b.GetNote(j).code)) continue;
      if (b.GetNote(j).position == a.GetNote(i).position ||
          (pitch >= 0 && line.GetPitchAtRow(b.GetNote(j).position, b.GetPos()) == pitch))
        return true;
    }
  }
  return false;
}

// Whether two columns hold notes on a row in common.
bool SharesANoteRow(const KChord& a, const KChord& b) {
  for (int i = 0; i < a.GetNoteCount(); ++i) {
    if (!IsSoundingNote(a.GetNote(i).code)) continue;
    for (int j = 0; j < b.GetNoteCount(); ++j) {
      if (b.GetNote(j).position == a.GetNote(i).position && IsSoundingNote(b.GetNote(j).code)) return true;
    }
  }
  return false;
}

struct OpenArc {
  int start;
  int end;  // -1 while open
  bool tie;
  bool fromLastLine = false;  // a slur the last text line opened
  // The voice of a bar written in two (ABC's "&") whose columns the start
  // and the end were read in: 0 the first, 1 the overlay. The two voices
  // number their columns apart until they are merged.
  int startVoice = 0;
  int endVoice = 0;
  // A tie between notes of no pitch in common in its own voice ("d-B"):
  // the notes and rests of its first column when it closed (0: none such).
  int pitchlessEntries = 0;
  // A slur the first voice of a bar written in voices opened while the
  // most were open (RoomForSlurInBar): one still open when the bar's next
  // voice has been read opens nothing.
  bool pastTheMost = false;
};

// A note or rest as read from the text, before it goes into its column.
struct ReadNoteValue {
  int row = 0;
  int length = 0;
  bool rest = false;
  int accidental = 0;  // the accidental written before it (symbol code), 0 none
  int letter = -1;     // 0..6 for A..G; -1 for a rest
  // Octaves the note was moved to come onto the staff's rows: up (+) from
  // below them, down (-) from above.
  int movedOctaves = 0;
};

// A tuplet read in the bar: the columns it spans, and its notes sounding
// `time` in the time of `notes`.
struct BarTuplet {
  int first = 0;
  int last = 0;
  int time = 1;
  int notes = 1;
};

class MusicLineReader {
 public:
  MusicLineReader(std::string_view text, int continuation) : m_text(text), m_continuation(continuation) {}

  std::unique_ptr<KLineObj> Read();
  // The line when it read no music but a text over it (besides the tune's
  // meter and tempo mark): a text line of that text.
  std::unique_ptr<KLineObj> TextOnlyLine();
  // The line holds a chord name (besides its tempo mark).
  bool HoldsChordName() const;
  // A plain bar read before the line's first note stands where a bar line
  // already ends the music before it: the staff line so far (a line "\"
  // continues) or the last staff line given.
  bool RepeatsTheLastBar() const;

 private:
  void StartLine();
  void AddMeterColumn();
  void AddTempoMark();
  void ReadSymbols();
  ReadNoteValue ReadNote(bool rest);
  void AddNote(const ReadNoteValue& note);
  // A note or rest outside a chord: one longer than any written value goes
  // in as tied notes of written values (a rest as rests in a row) that add
  // up to its length; the last of them is left open in the column.
  void AddLongNote(const ReadNoteValue& note);
  int ReadLength();
  // The number whose digits start at i (the first is a digit), all of its
  // digits read ("z200" rests 200 units, as ABC players read it), held to
  // kMostLengthFactor; i ends past the digits.
  int ReadLengthNumber(int& i) const;
  // A length multiplier (digits and slashes) after a chord's "]": the
  // numerator and denominator; the position ends on its last character.
  std::pair<int, int> ReadChordLength();
  void CloseChord();
  // Adds the notes of the chord, each length times numerator / denominator;
  // a staff row holds one note head of a column, so a second note on the
  // row (a unison written twice, [FF], or [^F=F]) is left out.
  void AddChordNotes(long numerator, long denominator);
  // An inline field "[K:...]" and the like; m_pos is on the "[".
  void ReadInlineField();
  // A decoration "!name!" or "+name+"; m_pos is on the opening sign.
  void ReadDecoration(char sign);
  void ReadMultiMeasureRest();
  // A key-change column at the current column when the key differs from the
  // last one (a column of the line that is not its start).
  void InsertKeyChange();
  void InsertMeterColumn();
  // The meter column of a line that holds nothing but signatures and tempo
  // marks so far; null when there is none or music came before.
  KChord* OpeningMeterColumn() const;
  void AddTempoSymbol();
  void ReadBrokenRhythm(char sign);
  // The column of the line's last note or rest when it is a note or rest
  // column (null when the line has none yet).
  KChord* LastNoteColumn() const;
  // A tuplet "(p:q:r" (p notes in the time of q, over the next r notes; q
  // and r may be left out); m_pos is on the "(".
  void ReadTuplet();
  // The bracket of the open tuplet's notes read so far in this voice, from
  // m_tupletFirst to m_tupletLast.
  // A part closed after its bar was read (ofBar false) is none of the
  // bar's marks.
  void AddTupletBracket(bool ofBar = true);
  // A tuplet still counting its notes in the overlay at the bar line goes
  // on after the bar in the first voice: the overlay's notes are its part,
  // under a bracket of their own. A third voice's part is closed once the
  // tuplet counts a note after the bar (ClosePendingOverlayPart): at the
  // line's end it stays the whole tuplet.
  void CloseOverlayTupletPart();
  void ClosePendingOverlayPart(int column);
  // When the last column of length of the voices the overlay is read
  // beside starts after the bar's start (-1: none).
  int LastOnsetBefore() const;
  // A column of the open tuplet's part in the third voice being read starts
  // with a column of the voices merged before, or a tuplet of theirs reaches
  // into the bar.
  bool PartMeetsVoicesBefore() const;
  // Of a tuplet the voices before opened: their brackets in the bar hold
  // notes that start after the part's first note, and none a note that
  // starts with one of the part's. The part's bracket, going on over the
  // bar line, would scale their notes a second time (they are the tuplet's
  // part in their voice): it closes at the bar line instead.
  bool PartWouldReachOverTheirTuplet() const;
  // When the notes of the open tuplet's part in the voice being read start
  // in the bar (the voice's own time).
  std::set<int> PartOnsets() const;
  // When the timed columns of the voices merged before, from column first
  // to last in the bar, start (the onsets the merge gave them).
  std::set<int> OnsetsBefore(long long first, long long last) const;
  void CompleteColumn();
  void InsertColumn(std::unique_ptr<KChord> column, int column_pos, bool beamJoin);
  void AddPendingSymbols(KChord& column);
  // noteColumn: the note a chord name stands over (-1: none); atEnd: the
  // line ended after it, so it stands after the music.
  // Where an annotation goes that no note has been read after yet: after
  // the line's music, or (another annotation follows it) before the next
  // column.
  static constexpr int kAfterTheMusic = -1;
  static constexpr int kBeforeNextColumn = -2;
  void FlushAnnotation(int noteColumn, bool atEnd = false);
  // Adds the text after the names and texts already at its column.
  void AddAfterTextsAt(KExtendedObj* text);
  // Adds the arcs and ending brackets whose last column is known.
  void FlushSpans();
  // Fewer slurs and ties than the most are open: one more may open. (Arcs
  // already closed that wait for their bar's voices to merge count for none.)
  bool RoomForArc() const {
    return std::count_if(m_arcs.begin(), m_arcs.end(), [](const OpenArc& arc) { return arc.end < 0; }) <
           kMaxOpenArcs;
  }
  // A "(" read in the bar opens a slur where fewer than the most are open.
  // So does the first voice's first at a note in a bar written in voices:
  // its voice is read before the others, which may close the slurs it
  // opened at earlier notes before this note sounds (slurs from each note
  // of the upper voice to the lower voice's next note are open two at a
  // time, though all of the upper voice's signs are read first). Where none
  // does, the slur is left out when the voices merge (MergeOverlay).
  bool RoomForSlurInBar() {
    if (RoomForArc() || ReadingVoice() != 0 || !InBarOfVoices()) return RoomForArc();
    return std::none_of(m_arcs.begin(), m_arcs.end(), [this](const OpenArc& arc) {
      return !arc.tie && arc.end < 0 && arc.start == m_col && arc.startVoice == ReadingVoice();
    });
  }
  void AddEnding(KStaffLine& line, int last);
  // When the line holds a tie from the column already, it takes the tie of
  // so many pixels too (the shorter of the two) and the call says so.
  bool JoinTie(int start, int width);
  // The bar's ties between notes of no pitch in common in their own voice
  // ("d-B"), which ABC players hold no note on by: one whose column holds
  // notes of that voice only becomes a slur, so that it holds none of them
  // on into a later note of their pitch (the other voice's). One whose
  // column holds the other voice's notes too stays a tie: it is that
  // column's one tie, which holds their notes on.
  void ResolvePitchlessTies();
  void OpenColumn() { m_column = std::make_unique<KChord>(m_col); }
  // Voice overlay: "&" within a bar starts a second voice at the bar's start.
  // Its notes are read into a line of their own, then set into the bar's
  // columns by when they sound (MergeOverlay).
  void StartOverlay();
  // barEnds: no further voice of the bar follows (a third one is merged
  // with the two as they stand, its columns meeting theirs when they sound).
  void MergeOverlay(bool barEnds = true);
  // The bar's first voice holds nothing so far, or nothing but key or meter
  // changes that start the line.
  bool FirstVoiceHoldsNoMusic() const;
  // Rests for a voice of the merged bar that ended before a rest or whole
  // note alone in its column, which the other voice sounds (see the body).
  // thirdVoice: a third voice joined the two, whose notes may come after
  // rests of its own that the columns of the two took in.
  void PadVoicesBehind(bool thirdVoice);
  // A note both voices hold in one head (a whole note or a breve, whose
  // head has no stem to tell the voices apart), tied on into the same note
  // of each voice ("E42 & E42"): the column's tie holds the head into one of
  // them and the other would sound again. They are one note, as the head
  // was, where the bar keeps its time without the lower voice's.
  void JoinTiedUnisons();
  // The marks that can reach the bar's columns, in the line's order: those
  // of the bar (the line's last ones, kept in column order) and those from
  // before it that were added while it was read.
  std::vector<const KExtendedObj*> BarMarks() const;
  // Moves the columns and marks of the line from the column on, and what
  // the reader knows of them, by so many columns to the right.
  void ShiftColumns(int from, int by);
  void ClearBarAccidentals() {
    m_barAccidentals.clear();
    m_carriedAccidentals.clear();
  }
  // The accidentals the bar still open at the line's end holds, for the next line.
  void HandOverBarAccidentals();
  // The ties and slurs a text line left open, taken up by the next one; and
  // those this line leaves open, handed over at its end.
  void TakeOverOpenArcs();
  void HandOverOpenArcs();
  char At(int i) const { return i >= 0 && i < static_cast<int>(m_text.size()) ? m_text[i] : '\0'; }
  bool HasNext() const { return m_pos + 1 < static_cast<int>(m_text.size()); }
  // A "<" or ">" comes next, after any blanks.
  bool BrokenRhythmFollows() const {
    int i = m_pos + 1;
    while (At(i) == ' ' || At(i) == '\t') ++i;
    return At(i) == '<' || At(i) == '>';
  }

  std::string_view m_text;
  int m_continuation;
  AbcReaderState& m_state = GetAbcReaderState();
  std::unique_ptr<KStaffLine> m_line;
  int m_pos = 0;
  int m_col = 0;
  std::unique_ptr<KChord> m_column;
  bool m_columnExtra = false;                            // a blank column follows the column
  int m_columnRow = kMiddleRow;                          // row of the last note read into the column
  bool m_columnHasNote = false;                          // a note (not a rest) went into the column
  bool m_columnStartsGroup = false;                      // its first note started a beam group
  std::vector<int> m_pendingSymbols;                     // decorations of the next note
  int m_pendingAccidental = 0;                           // the accidental of the next note
  std::vector<std::pair<int, int>> m_columnAccidentals;  // (row, code) of the column's notes
  // (row, code) of the accidental in force on a row, written on this staff
  // line earlier in the bar.
  std::vector<std::pair<int, int>> m_barAccidentals;
  // (row, code) of the accidentals a bar the last line left open still
  // holds: this staff line does not show them, so a note on such a row gets
  // its accidental written again.
  std::vector<std::pair<int, int>> m_carriedAccidentals;
  std::vector<ReadNoteValue> m_chordNotes;  // the notes of an open chord
  int m_endingToOpen = 0;                   // an ending number after a bar, opened after it
  bool m_inChord = false;
  bool m_groupStart = true;
  int m_groupDirection = 0;
  bool m_previousJoinable = false;  // the last inserted column can take a beam
  int m_brokenNext = 0;             // >0: next note dotted k; <0: halved k
  int m_brokenApply = 0;
  int m_lastCode = 6;      // code of the previous note (64th before any)
  int m_tupletSize = 0;    // notes the open tuplet spans (0: none open)
  int m_tupletNumber = 0;  // its notes sound in the time of m_tupletTime
  int m_tupletTime = 0;
  int m_tupletCount = 0;
  // The column completing is a piece of a longer note that goes on in the
  // next: a tuplet counts the note once, at its last piece.
  bool m_tiedOn = false;
  int m_tupletFirst = 0;
  int m_tupletLast = 0;  // the column of the tuplet's last note so far
  // The voice of a bar written in two that opened the tuplet (1 the
  // overlay): one it leaves open past the bar's end is still that voice's.
  int m_tupletVoice = 0;
  // The open tuplet went on into the overlay from the first voice.
  bool m_tupletCarriedIn = false;
  // It opened after the first voice's first column of the bar with a length,
  // the bar's only tuplet: a bracket over the overlay's part from the bar's
  // start would reach over that voice's notes before the tuplet.
  bool m_tupletCarriedLate = false;
  // The bar held no other tuplet when it went on into the overlay.
  bool m_tupletCarriedAlone = false;
  // A tuplet was open when the overlay being read began: it goes on into
  // it from the voice before (its bracket starts the bar's columns).
  bool m_overlayTupletCarried = false;
  // The open tuplet's notes read so far are a third voice's part in the bar
  // before, to be closed under a bracket of their own.
  bool m_overlayPartPending = false;
  std::vector<OpenArc> m_arcs;
  // The open ending (1., 2., ...): it runs over plain bar lines to the
  // repeat or double bar that ends it, or to the bar before the next ending.
  int m_ending = 0;
  int m_endingFirst = 0;
  int m_endingVoice = 0;  // the voice of a bar its first column was read in
  int m_endingLast = -1;
  int m_endingBar = -1;  // the last plain bar line inside it
  bool m_singleGrace = false;
  bool m_graceGroup = false;
  // The column holds small grace notes of a value (drawn in the small style).
  bool m_columnSmall = false;
  bool m_hasAnnotation = false;
  CString m_annotation;
  // Chord names written before the pending one, over the same note.
  std::vector<CString> m_heldChordNames;
  int m_annotationFloor = 0;
  int m_lastAnnotationColumn = -1;
  bool m_annotationAdded = false;
  int m_lastNoteColumn = 0;
  int m_lastSymbolRow = kMiddleRow;
  bool m_noteRead = false;
  bool m_tempoColumnAdded = false;
  const KExtendedObj* m_tempoMark = nullptr;  // the tempo mark the line took last
  bool m_continuing = false;                  // the line goes on filling the staff line a "\" left open
  bool m_notesBefore = false;                 // the lines that staff line took read notes
  bool m_textBefore = false;                  // or a text over the staff
  int m_firstCol = 0;                         // the first column this text line fills
  int m_barStartCol = 0;                      // the first column of the bar being read
  // The arcs and tuplet brackets the staff line took while the bar was read
  // (not an overlay's own): one from before the bar may end in it.
  std::vector<KExtendedObj*> m_barSpans;
  // The bar's ties between notes of no pitch in common in their voice, with
  // the number of notes and rests of their first column in that voice.
  std::vector<std::pair<KExtendedObj*, int>> m_pitchlessTies;
  bool m_barOverlaid = false;                 // an overlay joined the bar's columns already
  // Overlays joined to the bar's columns so far (a bar a line before began
  // with overlays counts two: how many is not kept).
  int m_barMerges = 0;
  // The overlay's notes its chords write twice ("[B3B3]"), by column and row:
  // the merge gives each the upper voice's head where it can (UnisonUp).
  std::vector<std::pair<int, int>> m_overlayUnisons;
  // The bar's whole notes and breves that both voices wrote and tie on, by
  // column and row: the one head the merge keeps of them is each voice's
  // (JoinTiedUnisons). A whole note of one voice alone, or tied on in one
  // voice only, stands in the same head, and the other voice's note after
  // it is struck on its own.
  std::vector<std::pair<const KChord*, int>> m_sharedWholes;
  // The upper voice's heads (column, row, code) UnisonUp added in the bar
  // that only the row's dot makes as long as the lower voice's unison.
  std::vector<std::tuple<KChord*, int, int>> m_dottedUnisons;
  bool m_barTupletRead = false;  // a tuplet sign was read in the bar or goes on into it
  // When each column of the voices merged so far sounds after the bar's
  // start: their columns hold two voices, each in its own time, so a voice
  // joining them later finds them by these, not one after another.
  std::map<int, int> m_mergedOnsets;
  // The tuplets each voice of the bar holds (0 the first, 1 the overlay),
  // so that its notes are placed in time when the voices are merged.
  std::vector<BarTuplet> m_barTuplets[2];
  // While an overlay voice is read: the staff line of the bar's first voice
  // (m_line then holds the overlay's own columns), and where that voice ended.
  std::unique_ptr<KStaffLine> m_overlayMain;
  int m_overlayMainEnd = 0;
  // The voice whose columns are being read: 1 in a bar's overlay, else 0.
  int ReadingVoice() const { return m_overlayMain != nullptr ? 1 : 0; }
  // Whether an open slur the bar's first voice opened starts after the
  // overlay's last note read, in the bar's time: a ")" after that note
  // cannot close it.
  bool OpensAfterLastNote(const OpenArc& arc) const;
  // When an open slur starts, in the order of time: one from before the
  // bar by its column (the bars before are merged in time order), one the
  // bar opened by its onset in the bar, in whichever voice it opened.
  std::pair<int, int> SlurStart(const OpenArc& arc) const;
  // The tuplets of the voice being read in the bar, with the one it has
  // open still (which scales its notes read so far).
  std::vector<BarTuplet> ReadingVoiceTuplets() const;
  // Whether the bar being read is written in two voices: one "&" in it
  // (more voices share the lower voice's stems).
  bool InBarOfTwoVoices();
  // Whether the bar being read was begun on the line before, or goes on
  // into the next line after a backslash (which may write ties or tuplets
  // of it there).
  bool BarTextContinues() const;
  // Whether a tie holds notes of a merged column on, into it or over it.
  bool TieTouches(int column) const;
  // Takes out the heads of m_dottedUnisons in columns a tie reaches.
  void DropTiedDottedUnisons();
  // Whether the bar being read is written in voices: an "&" in it (read
  // yet or not).
  bool InBarOfVoices();
  // The overlays of the bar being read (those of the lines before with
  // them), up to two.
  int BarOverlays();
  // Whether the note read now is of a bar's overlay and starts where the
  // bar's first voice has ended: the tied notes it is written in share no
  // column with that voice's notes (a column's tie would hold a pitch of
  // them struck again too).
  bool AfterTheFirstVoice() const;
  // Where the text of the bar being read starts, and the voice overlays of
  // the bar read on the lines before (a continued line).
  std::size_t m_barTextStart = 0;
  int m_barOverlaysBefore = 0;
  // The bar being read began on the line before (a continued line).
  bool m_barContinued = false;
  // The bar start whose voices were counted (npos: none yet), and its
  // overlays ("&"), counted up to two.
  std::size_t m_voicesCountedAt = std::string_view::npos;
  int m_barOverlays = 0;
};

void MusicLineReader::StartLine() {
  m_continuing = m_state.continued != nullptr;
  m_notesBefore = m_continuing && m_state.continuedNotes;
  m_textBefore = m_continuing && m_state.continuedText;
  m_state.continuedNotes = m_state.continuedText = false;
  if (m_continuing) {
    m_line = std::move(m_state.continued);
    m_col = m_state.continuedColumn;
    m_firstCol = m_col;
    m_state.continueFlag = false;
  } else {
    // A line takes the clef in force when it starts; a clef change within
    // it shows from the next line on.
    m_line = std::make_unique<KStaffLine>(m_state.clef, m_state.key, 0);
    m_col = 0;
  }
  m_brokenNext = m_state.brokenRhythmCarried;
  m_state.brokenRhythmCarried = 0;
  // The accidentals of a bar the last music line left open: a line it
  // continues shows them already; a new staff line writes them again.
  if (m_state.heldAccidentalsLineType == m_line->GetType() && m_state.heldAccidentals.size() <= 64) {
    if (m_col != 0) {
      m_barAccidentals = m_state.heldAccidentals;
    } else {
      m_carriedAccidentals = m_state.heldAccidentals;
    }
  }
  m_state.heldAccidentals.clear();
  if (m_state.lastKey < 0) m_state.lastKey = m_state.key;
  // A key field read since the line was made shows as a change within it;
  // a line that holds nothing yet takes the key in force as its own, as a
  // new line would (the key its notes are read in and the key it says it
  // starts in stay one).
  if (m_col != 0) {
    InsertKeyChange();
  } else if (m_continuing) {
    m_line->SetKeySignature(m_state.key, 0, 0);
  }
  m_state.lastKey = m_state.key;
}

void MusicLineReader::HandOverBarAccidentals() {
  m_state.heldAccidentals = m_barAccidentals;
  for (const auto& carried : m_carriedAccidentals) {
    const bool overridden =
        std::any_of(m_barAccidentals.begin(), m_barAccidentals.end(),
                    [&](const std::pair<int, int>& entry) { return entry.first == carried.first; });
    if (!overridden) m_state.heldAccidentals.push_back(carried);
  }
  m_state.heldAccidentalsLineType = m_line->GetType();
}

void MusicLineReader::TakeOverOpenArcs() {
  if (m_continuing) {
    // The same staff line goes on: its open ties and slurs go on too.
    for (const auto& [start, tie] : m_state.openArcs) {
      if (RoomForArc()) m_arcs.push_back({start, -1, tie});
    }
  } else {
    // Slurs the last line left open start again at this line's first note.
    for (int i = 0; i < m_state.slursFromLastLine && RoomForArc(); ++i)
      m_arcs.push_back({m_col, -1, false, true});
  }
  m_state.openArcs.clear();
  m_state.slursFromLastLine = 0;
}

void MusicLineReader::HandOverOpenArcs() {
  if (m_state.continueFlag) {
    for (const OpenArc& arc : m_arcs) {
      if (arc.end < 0) m_state.openArcs.emplace_back(arc.start, arc.tie);
    }
    std::erase_if(m_arcs, [](const OpenArc& arc) { return arc.end < 0; });
    return;
  }
  if (!m_noteRead) return;
  // A tie still open at the end of the line (C4-| before a line break) ties
  // its note to the first of the next line: the arc reaches past the line's
  // last column, so that it ends on that note when a wrap brings the two
  // together; a system that keeps it draws it to its closing bar. A slur
  // still open reaches past the line's end as well, and goes on from the
  // next line's first note to the note that closes it; one that holds no
  // note of this line yet shows on the next line only.
  for (auto it = m_arcs.begin(); it != m_arcs.end();) {
    if (it->end >= 0) {
      ++it;
      continue;
    }
    if (!it->tie) ++m_state.slursFromLastLine;
    if (it->tie ? m_col > it->start : m_lastNoteColumn >= it->start && m_col > it->start) {
      it->end = m_col;
      ++it;
    } else {
      it = m_arcs.erase(it);
    }
  }
}

void MusicLineReader::InsertKeyChange() {
  if (m_state.lastKey < 0) m_state.lastKey = m_state.key;
  if (m_state.key == m_state.lastKey) return;
  auto change = std::make_unique<KChord>(m_col);
  change->AddNote(1, KChord::kKeySignature);
  change->AddNote(1, m_state.key != 0 ? m_state.key : m_state.lastKey + 16);
  m_line->InsertObjAt(change.release(), 0, m_col, nullptr, 0);
  m_line->ModifyFlags(0x800, 1);
  m_col += 3;
  m_state.lastKey = m_state.key;
}

void MusicLineReader::AddMeterColumn() {
  if (!m_state.titlePending && !m_state.meterPending) return;
  InsertMeterColumn();
}

KChord* MusicLineReader::OpeningMeterColumn() const {
  KChord* meter = nullptr;
  CObList* objects = m_line->GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    KChord* column = AsChord(static_cast<KPosObj*>(objects->GetNext(node)));
    if (column == nullptr || column->GetNoteCount() == 0) continue;
    const int code = column->GetNote(0).code;
    if (code == KChord::kTimeSignature) {
      meter = column;
    } else if (code != KChord::kKeySignature && !IsTempoColumn(*column)) {
      return nullptr;
    }
  }
  return meter;
}

void MusicLineReader::InsertMeterColumn() {
  int numerator = 0;
  int denominator = 0;
  if (m_state.meterCode == -404) {
    numerator = 98, denominator = 103;
  } else if (m_state.meterCode == -202) {
    numerator = 99, denominator = 103;
  } else {
    numerator = 99 + m_state.meterCode / 100, denominator = 99 + m_state.meterCode % 100;
  }
  // A meter given again before any music (the header's, then an inline
  // field at the start of the first line) is one meter: the last one given.
  if (KChord* opening = OpeningMeterColumn(); opening != nullptr && opening->GetNoteCount() >= 3) {
    opening->SetNoteCode(1, numerator);
    opening->SetNoteCode(2, denominator);
    m_line->UpdateTimeSigCache();
    return;
  }
  auto meter = std::make_unique<KChord>(m_col);
  meter->AddNote(0, KChord::kTimeSignature);
  meter->AddNote(1, numerator);
  meter->AddNote(2, denominator);
  m_line->InsertObjAt(meter.release(), 0, m_col, nullptr, 0);
  ++m_col;
}

void MusicLineReader::AddTempoMark() {
  AddTempoSymbol();
  m_state.titlePending = false;
  m_state.meterPending = false;
}

void MusicLineReader::AddTempoSymbol() {
  if (!m_state.tempoPending) return;
  int unit = m_state.tempoUnit;
  int tempo = m_state.tempo;
  int symbol = 0;
  switch (unit) {
    case 960:
      symbol = 10035;
      break;
    case 480:
      symbol = 10034;
      break;
    case 240:
      symbol = 10032;
      break;
    case 120:
      symbol = 10033;
      break;
    default:
      // A beat no metronome note shows (a dotted quarter, three eighths)
      // is counted in quarters: 100 dotted quarters are 150 quarters.
      symbol = 10034;
      tempo = static_cast<int>((static_cast<long>(tempo) * unit + 240) / 480);
      break;
  }
  CString number;
  number.Format("%d", tempo);
  auto column = std::make_unique<KChord>(m_col);
  column->AddNote(kTextRow, symbol, 0x1500);
  m_line->InsertObjAt(column.release(), 0, m_col, nullptr, 0);
  m_tempoColumnAdded = true;
  auto mark = std::make_unique<KExtendedObj>(m_col, kTextRow, number, g_defaultTextFontText);
  mark->SetOffset(-1, 0);
  m_tempoMark = mark.get();
  m_line->AddAttachment(mark.release());
  ++m_col;
  m_state.tempoPending = false;
}

int MusicLineReader::ReadLengthNumber(int& i) const {
  int number = 0;
  for (; IsDigit(At(i)); ++i) number = std::min(kMostLengthFactor, number * 10 + (At(i) - '0'));
  return number;
}

int MusicLineReader::ReadLength() {
  long length = m_state.unitLength;
  int i = m_pos + 1;
  if (IsDigit(At(i)) && At(i) != '0') length *= ReadLengthNumber(i);
  if (At(i) == '/') {
    ++i;
    if (IsDigit(At(i)) && At(i) != '0') {
      length /= ReadLengthNumber(i);
    } else {
      // "/" halves, and each further "/" halves again ("A//" is a quarter).
      length /= 2;
      while (At(i) == '/') {
        length /= 2;
        ++i;
      }
    }
  }
  m_pos = i - 1;
  return static_cast<int>(length);
}

std::pair<int, int> MusicLineReader::ReadChordLength() {
  int numerator = 1;
  int denominator = 1;
  int i = m_pos + 1;
  if (IsDigit(At(i)) && At(i) != '0') numerator = ReadLengthNumber(i);
  if (At(i) == '/') {
    ++i;
    if (IsDigit(At(i)) && At(i) != '0') {
      denominator = ReadLengthNumber(i);
    } else {
      denominator = 2;
      while (At(i) == '/' && denominator < 64) {
        denominator *= 2;
        ++i;
      }
    }
  }
  m_pos = i - 1;
  return {numerator, denominator};
}

ReadNoteValue MusicLineReader::ReadNote(bool rest) {
  ReadNoteValue note;
  note.rest = rest;
  // The pitch the letter sounds: an octave treble clef in force ("treble-8")
  // sounds its letters an octave away, also after a clef change within the
  // line, whose staff keeps the clef it started with.
  int pitch = rest ? 0 : PitchOfLetter(m_text[m_pos]) + 12 * (m_state.octave + AbcClefOctave(m_state.clef));
  note.letter = rest ? -1 : (m_text[m_pos] >= 'a' ? m_text[m_pos] - 'a' : m_text[m_pos] - 'A');
  // The staff row of a sounding pitch on the line's own clef.
  const int rowOffset = KStaffLine::RowOffset(m_line->GetType());
  // Each "'" raises an octave and each "," lowers one, as far as the staff
  // has rows.
  int written = pitch;  // the pitch the text asks for
  while (!rest && (At(m_pos + 1) == '\'' || At(m_pos + 1) == ',')) {
    const int step = At(m_pos + 1) == '\'' ? 12 : -12;
    if (IsStaffRow(AbcRowOfPitch(pitch + step) - rowOffset)) pitch += step;
    if (std::abs(written) < 1000) written += step;
    ++m_pos;
  }
  while (At(m_pos + 1) == '\'' || At(m_pos + 1) == ',') ++m_pos;
  // A letter that the clef puts beyond the staff's rows (a lower-case a in
  // the bass clef) is moved by octaves onto them: a row the staff does not
  // have sounds no pitch and writes no note.
  if (!rest) {
    while (AbcRowOfPitch(pitch) - rowOffset < KStaffLine::kFirstRow) pitch -= 12;
    while (AbcRowOfPitch(pitch) - rowOffset > KStaffLine::kLastRow) pitch += 12;
    note.movedOctaves = (pitch - written) / 12;
  }
  note.length = ReadLength();
  note.row = rest ? kMiddleRow : AbcRowOfPitch(pitch) - rowOffset;
  note.accidental = rest ? 0 : m_pendingAccidental;
  m_pendingAccidental = 0;
  return note;
}

void MusicLineReader::AddNote(const ReadNoteValue& note) {
  const bool rest = note.rest;
  // A rest among grace notes ("{zB}", "{[zB]}") takes no time and sounds
  // nothing, as ABC players read it: it is left out, not made a grace note
  // (and "{z}" leads to no grace note at all).
  if (rest && (m_singleGrace || m_graceGroup)) {
    m_singleGrace = false;
    return;
  }
  const int length = note.length;
  // An overlay voice's rest stands low, clear of the upper voice's.
  const int row = rest && m_overlayMain != nullptr && note.row == kMiddleRow ? kMiddleRow + 4 : note.row;
  const bool grace = m_singleGrace || m_graceGroup;

  int code = 0;
  int nominal = 0;
  if (rest) {
    code = AbcRestCodeForLength(length);
    nominal = AbcNoteCodeForLength(length).nominal;
    if (code < 0) code = 20, nominal = 30;
    m_groupDirection = 0;
  } else {
    const AbcLengthCode entry = AbcNoteCodeForLength(length);
    code = entry.code;
    nominal = entry.nominal;
    if (code < 0) {
      code = m_lastCode;
      nominal = 0;
    }
    if (grace) {
      // Grace notes take their own codes and leave the beam group alone.
    } else if (code != KChord::kWholeNote && code != KChord::kBreve) {
      const int base = code & ~1;
      bool up = false;
      if (m_overlayMain != nullptr) {
        up = false;  // an overlay voice is the lower one
      } else if (!m_groupStart && m_groupDirection != 0) {
        up = m_groupDirection > 0;
      } else if (m_inChord && m_groupDirection > 0) {
        up = true;
      } else {
        up = row >= kMiddleRow;
      }
      code = up ? base : base + 1;
      m_groupDirection = up ? 1 : -1;
    } else {
      m_groupDirection = 0;
    }
    m_lastCode = code;
  }
  if (grace) {
    // A grace note sounds a quarter of its written length (as ABC players
    // play it: an eighth at L:1/8 is a 32nd) and is drawn at that value; a
    // single grace of a 32nd is the plain grace note.
    code = AbcNoteCodeForLength(std::clamp(length / 4, NoteCodeTicks(6), NoteCodeTicks(0))).code;
    if (m_singleGrace && code == 4) {
      code = 13;
    } else {
      m_columnSmall = true;
    }
  }
  const bool firstInColumn = m_column->GetNoteCount() == 0;
  if (m_column->AddNote(row, code) < 0) return;
  if (firstInColumn) m_columnStartsGroup = m_groupStart || rest;
  m_columnRow = row;
  m_noteRead = true;
  if (!rest) {
    m_columnHasNote = true;
    // The accidental written before the note, or the one the key asks for
    // beyond its signature (when no accidental stands on the row earlier in
    // the bar: that one still holds).
    const auto onRow = [row](const std::pair<int, int>& entry) { return entry.first == row; };
    const auto altered = std::find_if(m_barAccidentals.begin(), m_barAccidentals.end(), onRow);
    const bool rowAltered = altered != m_barAccidentals.end();
    int accidental = note.accidental;
    if (accidental == 0 && !rowAltered) {
      // An accidental written on the last line holds to the bar line.
      if (const auto carried = std::find_if(m_carriedAccidentals.begin(), m_carriedAccidentals.end(), onRow);
          carried != m_carriedAccidentals.end()) {
        accidental = carried->second;
      } else if (note.letter >= 0 && note.letter < 7) {
        const auto letter = static_cast<std::size_t>(note.letter);
        const int wanted = m_state.keyAccidentals[letter];
        if (wanted != AbcKeySignatureAccidentals(m_state.key)[letter]) accidental = AccidentalCode(wanted);
      }
    }
    if (accidental != 0) {
      m_columnAccidentals.emplace_back(row, accidental);
      if (rowAltered) {
        altered->second = accidental;
      } else {
        m_barAccidentals.emplace_back(row, accidental);
      }
    }
  }
  // A blank before grace notes parts the note they lead to from the one
  // before: the graces leave the beam group to that note.
  if (!grace) m_groupStart = false;
  // The change a broken-rhythm sign asks of the next note goes to the whole
  // column (every note of a chord); grace notes before that note have no
  // length to change.
  if (m_brokenNext != 0 && !grace) {
    m_brokenApply = m_brokenNext;
    m_brokenNext = 0;
  }
  if (!grace && nominal > 0) {
    // A dotted value lasts its ticks as the staff counts them, cut to whole
    // ticks (a 32nd with three dots 112, not 112.5): so long it is dotted.
    int dots = 0;
    for (int d = 3; d >= 1 && dots == 0; --d) {
      if (length >= DottedTicks(nominal, kDotCodes[d])) dots = d;
    }
    // (A note that a neighbour's dot lengthens already takes no dot of its
    // own: a chord of many dotted notes has no room for a dot of each. A
    // later voice of the bar keeps a dot on each of its notes: they join the
    // columns of the voices before it, whose notes may part the neighbours.)
    if (dots > 0 && (m_overlayMain != nullptr ||
                     !NoteLastsAlready(*m_column, row, code, DottedTicks(nominal, kDotCodes[dots]))))
      m_column->AddNote(row, kDotCodes[dots]);
    if (dots > 0 || length > 240) m_columnExtra = true;
  }
}

void MusicLineReader::AddLongNote(const ReadNoteValue& note) {
  const bool grace = m_singleGrace || m_graceGroup;
  std::vector<int> pieces = WrittenPieces(note.length, note.rest);
  if (!grace && !note.rest && HeldAsBreves(pieces) && InBarOfTwoVoices() && AfterTheFirstVoice())
    pieces = WrittenPieces(note.length, note.rest, true);
  if (grace || pieces.size() == 1) {
    AddNote(note);
    return;
  }
  ReadNoteValue piece = note;
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    piece.length = pieces[i];
    AddNote(piece);
    // The accidental written before the note holds to the bar line.
    piece.accidental = 0;
    if (!note.rest && RoomForArc())
      m_arcs.push_back({m_col, -1, true, false, ReadingVoice()});
    m_tiedOn = true;
    CompleteColumn();
    m_tiedOn = false;
    m_groupStart = true;
  }
  piece.length = pieces.back();
  AddNote(piece);
}

void MusicLineReader::CloseChord() {
  m_inChord = false;
  const auto [numerator, denominator] = ReadChordLength();
  m_inChord = true;  // the notes go into the one column, stems as in a chord
  AddChordNotes(numerator, denominator);
  m_inChord = false;
}

// A chord lasts as long as its first note, and every note of it sounds that
// long ("[C2G]" holds both for two units), as ABC players read it; a length
// after the closing bracket scales it ("[CE]2").
void MusicLineReader::AddChordNotes(long numerator, long denominator) {
  // A note moved onto the staff that lands on the row of a note written
  // there goes on by octaves the way it was moved, to a row of its own while
  // the staff has one: it is not lost under the other.
  std::vector<int> taken;
  for (const ReadNoteValue& note : m_chordNotes) {
    if (!note.rest && note.movedOctaves == 0) taken.push_back(note.row);
  }
  for (ReadNoteValue& note : m_chordNotes) {
    if (note.rest || note.movedOctaves == 0) continue;
    const int step = note.movedOctaves > 0 ? -7 : 7;  // a row is a step of the scale; up is fewer rows
    int row = note.row;
    while (std::find(taken.begin(), taken.end(), row) != taken.end() && IsStaffRow(row + step)) row += step;
    note.row = row;
    taken.push_back(row);
  }
  // A rest in the chord (the other voice's rest beside its notes) stands
  // off the rows of its notes: a row holds one dot, and two would read as a
  // double dot.
  const int restRow = m_overlayMain != nullptr ? kMiddleRow + 4 : kMiddleRow;
  for (ReadNoteValue& note : m_chordNotes) {
    if (!note.rest || std::find(taken.begin(), taken.end(), restRow) == taken.end()) continue;
    for (int away = 1; away <= KStaffLine::kLastRow - KStaffLine::kFirstRow; ++away) {
      const int row = restRow + (away % 2 == 1 ? -(away + 1) / 2 : away / 2);
      if (IsStaffRow(row) && row != kMiddleRow && std::find(taken.begin(), taken.end(), row) == taken.end()) {
        note.row = row;
        break;
      }
    }
  }
  const long chordLength = m_chordNotes.empty() ? 0 : m_chordNotes.front().length;
  std::vector<ReadNoteValue> notes;
  std::vector<int> unisons;  // rows of notes an overlay's chord writes twice
  bool rests = false;
  for (std::size_t i = 0; i < m_chordNotes.size(); ++i) {
    const ReadNoteValue& note = m_chordNotes[i];
    const bool repeated = std::any_of(
        m_chordNotes.begin(), m_chordNotes.begin() + static_cast<std::ptrdiff_t>(i),
        [&](const ReadNoteValue& earlier) { return !earlier.rest && !note.rest && earlier.row == note.row; });
    if (repeated) {
      if (m_overlayMain != nullptr && std::find(unisons.begin(), unisons.end(), note.row) == unisons.end())
        unisons.push_back(note.row);
      continue;
    }
    notes.push_back(note);
    rests = rests || note.rest;
  }
  m_chordNotes.clear();
  // Held to what one note may last ("[C9999]9999" would not fit).
  const int length = static_cast<int>(std::min(chordLength * numerator / denominator, kLongestLength));
  // A chord longer than one value is written as chords tied one to the next
  // (a column's tie holds each of its notes), as a note is.
  const bool grace = m_singleGrace || m_graceGroup;
  std::vector<int> pieces =
      grace || notes.empty() ? std::vector<int>{length} : WrittenPieces(length, rests);
  if (!grace && !rests && HeldAsBreves(pieces) && InBarOfTwoVoices() && AfterTheFirstVoice())
    pieces = WrittenPieces(length, rests, true);
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) {
      bool sounding = false;
      for (ReadNoteValue& note : notes) {
        sounding = sounding || !note.rest;
        // The accidentals written before the notes hold to the bar line.
        note.accidental = 0;
      }
      if (sounding && RoomForArc())
        m_arcs.push_back({m_col, -1, true, false, ReadingVoice()});
      m_tiedOn = true;
      CompleteColumn();
      m_tiedOn = false;
      m_groupStart = true;
    }
    for (ReadNoteValue note : notes) {
      note.length = pieces[k];
      AddNote(note);
    }
    if (!grace) {
      for (const int row : unisons) m_overlayUnisons.emplace_back(m_column->GetPos(), row);
    }
  }
}

void MusicLineReader::ReadInlineField() {
  const char letter = At(m_pos + 1);
  const std::size_t valueStart = static_cast<std::size_t>(m_pos) + 3;
  const std::size_t close = m_text.find(']', valueStart);
  const std::size_t end = close == std::string_view::npos ? m_text.size() : close;
  const CString value(m_text.substr(valueStart, end - valueStart));
  m_pos = static_cast<int>(end);
  switch (letter) {
    case 'K':
      ReadAbcKeyField(value);
      InsertKeyChange();
      break;
    case 'M':
      ReadAbcMeterField(value);
      InsertMeterColumn();
      m_state.meterPending = false;
      break;
    case 'L':
      ReadAbcUnitLengthField(value);
      break;
    case 'Q':
      ReadAbcTempoField(value);
      AddTempoSymbol();
      break;
    default:
      // Voices, parts, instructions and the like change nothing here.
      break;
  }
}

void MusicLineReader::ReadMultiMeasureRest() {
  // "Z4" rests for four bars: each bar holds a whole rest alone, which rests
  // for the whole bar whatever the meter. A count past what a tune could
  // mean is held, and so is the sum of every count in one reading (once it is
  // spent a "Z" rests for one bar), so that a hostile text cannot make
  // millions of columns.
  constexpr int kMostBars = 999;
  int bars = 0;
  while (At(m_pos + 1) >= '0' && At(m_pos + 1) <= '9') {
    bars = std::min(kMostBars, bars * 10 + (At(++m_pos) - '0'));
  }
  int& budget = m_state.multiRestBarsLeft;
  bars = std::max(std::min(bars, budget), 1);
  budget = std::max(budget - bars, 0);
  for (int bar = 0; bar < bars; ++bar) {
    if (bar > 0) {
      m_column->AddNote(kMiddleRow, 21);
      ClearBarAccidentals();
      CompleteColumn();
    }
    m_column->AddNote(kMiddleRow, kFirstRestCode);  // the whole rest
    m_columnStartsGroup = true;
    m_groupStart = true;
    m_groupDirection = 0;
    m_noteRead = true;
    if (bar + 1 < bars) CompleteColumn();
  }
}

void MusicLineReader::ReadDecoration(char sign) {
  const std::size_t close = m_text.find(sign, static_cast<std::size_t>(m_pos) + 1);
  // A lone sign is not a decoration.
  if (close == std::string_view::npos) return;
  const std::string_view name =
      m_text.substr(static_cast<std::size_t>(m_pos) + 1, close - static_cast<std::size_t>(m_pos) - 1);
  if (const int code = DecorationCode(name); code != 0) m_pendingSymbols.push_back(code);
  m_pos = static_cast<int>(close);
}

bool MusicLineReader::AfterTheFirstVoice() const {
  // (Not in a bar that a tuplet scales any of: the columns' steps below
  // are their written lengths.)
  if (m_overlayMain == nullptr || m_tupletSize > 0 || m_barTupletRead) return false;
  // The time of a voice's columns from the bar's start up to end; -1 where
  // the bar is too long to count.
  constexpr int kMostColumns = 512;
  const auto voiceTime = [this](const KStaffLine& line, int end) {
    long long time = 0;
    int counted = 0;
    const CObList* objects = line.GetObjList();
    for (POSITION node = objects->GetTailPosition(); node != nullptr;) {
      const auto* object = static_cast<const KPosObj*>(objects->GetPrev(node));
      if (object->GetPos() < m_barStartCol) break;
      if (object->GetPos() >= end) continue;
      if (++counted > kMostColumns) return -1LL;
      if (const KChord* chord = AsChord(object)) time += KLineTime::StepOf(*chord);
    }
    return time;
  };
  const long long first = voiceTime(*m_overlayMain, m_overlayMainEnd);
  const long long onset = voiceTime(*m_line, INT_MAX);
  return first >= 0 && onset >= first;
}

bool MusicLineReader::InBarOfTwoVoices() { return BarOverlays() == 1; }

bool MusicLineReader::InBarOfVoices() { return m_overlayMain != nullptr || m_barOverlaid || BarOverlays() > 0; }

int MusicLineReader::BarOverlays() {
  // (A bar is looked through once, however many long notes it holds.)
  if (m_voicesCountedAt == m_barTextStart) return m_barOverlays;
  bool chord = false;
  int overlays = m_barOverlaysBefore;
  if (overlays < 2) {
    WalkBarText(m_text, m_barTextStart, [&chord, &overlays](char c, char next) {
      if (c == '[' || c == ']') {
        // ("[2" opens an ending, not a chord.)
        chord = c == '[' && !IsDigit(next);
      } else if (c == '&' && !chord) {
        ++overlays;
      }
      return overlays >= 2;
    });
  }
  m_voicesCountedAt = m_barTextStart;
  m_barOverlays = std::min(overlays, 2);
  return m_barOverlays;
}

bool MusicLineReader::BarTextContinues() const {
  if (m_barContinued) return true;
  return WalkBarText(m_text, m_barTextStart, [](char c, char) { return c == '\\'; });
}

// Whether a tie of the line holds notes of the (merged) column on, or into
// it: one from it, into it, or over it; read and closed, or still open. Or
// a tuplet scales it: its bracket is over the column, or it is still open
// from it or before, or goes on into the bar from a line before.
bool MusicLineReader::TieTouches(int column) const {
  if (!m_state.continuedBarTuplets.empty() || (m_tupletSize > 0 && m_tupletFirst <= column)) return true;
  const bool open = std::any_of(m_arcs.begin(), m_arcs.end(), [column](const OpenArc& arc) {
    return arc.tie && arc.start <= column && (arc.end < 0 || column <= arc.end);
  });
  if (open) return true;
  const CObList* marks = m_line->GetAttachments();
  for (POSITION node = marks->GetHeadPosition(); node != nullptr;) {
    const auto* mark = static_cast<const KExtendedObj*>(marks->GetNext(node));
    const bool tie = mark->GetKind() == KExtendedObj::kTie && !mark->IsSlurOnly();
    if (!tie && mark->GetKind() != KExtendedObj::kNumberedBracket) continue;
    const auto [from, to] = KLineTime::BracketColumns(*mark);
    if (from <= column && column <= to) return true;
  }
  return false;
}

// A tie holds each head of its column's row on (or into each), so a
// unison's second head that only the row's dot makes as long as the lower
// voice's (UnisonUp) does not stand in a column a tie reaches: the two
// heads would be held as one.
void MusicLineReader::DropTiedDottedUnisons() {
  // (A column a merge joined into another is gone from the line.)
  std::set<const KPosObj*> bar;
  const CObList* objects = m_line->GetObjList();
  for (POSITION node = objects->GetTailPosition(); node != nullptr;) {
    const auto* object = static_cast<const KPosObj*>(objects->GetPrev(node));
    if (object->GetPos() < m_barStartCol) break;
    bar.insert(object);
  }
  for (auto it = m_dottedUnisons.begin(); it != m_dottedUnisons.end();) {
    auto& [column, row, code] = *it;
    if (bar.count(column) == 0) {
      it = m_dottedUnisons.erase(it);
      continue;
    }
    if (!TieTouches(column->GetPos())) {
      ++it;
      continue;
    }
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair note = column->GetNote(i);
      if (note.position == row && note.code == code) {
        column->RemoveEntry(i);
        break;
      }
    }
    it = m_dottedUnisons.erase(it);
  }
}

void MusicLineReader::ReadBrokenRhythm(char sign) {
  int k = 1;
  while (k < 3 && At(m_pos + 1) == sign) {
    ++k;
    ++m_pos;
  }
  // The column holding the note before the sign changes now; the next note
  // takes the opposite change when its column completes. A column already
  // completed (a bar line or a slur's end came between: "C|>D", "(CD)>E")
  // is the note's column still. A sign with no note before it on the line
  // (">C" starting it) pairs no notes: it changes nothing, as ABC players
  // read it. Nor does one whose voice ends before a note follows ("c>&d"):
  // the pair is of one voice, and the overlay's first note is of another.
  int after = m_pos + 1;
  while (At(after) == ' ' || At(after) == '\t') ++after;
  if (At(after) == '&' && !m_inChord) return;
  KChord* column = m_column.get();
  const bool open = column->GetNoteCount() > 0;
  if (!open) column = LastNoteColumn();
  if (column == nullptr) return;
  if (sign == '<') {
    HalveEveryNote(*column, k);
    m_brokenNext = k;
  } else {
    DotEveryNote(*column, kDotCodes[k], open ? m_columnRow : column->GetNote(0).position);
    if (open) m_columnExtra = true;  // room for the dot, as a written dot gets
    m_brokenNext = -k;
  }
}

KChord* MusicLineReader::LastNoteColumn() const {
  if (!m_noteRead) return nullptr;
  CObList* objects = m_line->GetObjList();
  for (POSITION node = objects->GetTailPosition(); node != nullptr;) {
    KChord* column = AsChord(static_cast<KPosObj*>(objects->GetPrev(node)));
    if (column == nullptr || column->GetPos() > m_lastNoteColumn) continue;
    if (column->GetPos() < m_lastNoteColumn) return nullptr;
    // A column of grace notes, or of signs alone, has no length to change.
    if (KLineTime::IsGraceColumn(*column) || KLineTime::StepOf(*column) <= 0) return nullptr;
    return column;
  }
  return nullptr;
}

void MusicLineReader::ReadTuplet() {
  m_barTupletRead = true;
  int i = m_pos + 1;
  // (A tuplet's notes and time take two digits; the notes it spans may be
  // more than 99, when long notes are written as tied pieces.)
  const auto number = [&](int most = 2) {
    int value = 0;
    for (int digits = 0; digits < most && IsDigit(At(i)); ++digits) value = value * 10 + (At(i++) - '0');
    return value;
  };
  const int notes = number();
  int time = 0;
  int span = 0;
  if (At(i) == ':') {
    ++i;
    time = number();
    if (At(i) == ':') {
      ++i;
      span = number(4);
    }
  }
  m_pos = i - 1;
  // A tuplet written inside another is not played: ABC players keep the
  // outer one's time for every note it spans.
  if (m_tupletSize > 0 || notes < 2 || notes > 19) return;
  if (time == 0) {
    // The time ABC gives a tuplet when it says none: three notes in the time
    // of two, two or four or eight in the time of three, six in the time of
    // two; five, seven and nine in the time of three in a compound meter
    // (6/8, 9/8, 12/8), else of two.
    const int beats = std::abs(m_state.meterCode) / 100;
    const bool compound = m_state.meterCode > 0 && beats % 3 == 0 && beats > 3;
    switch (notes) {
      case 2:
      case 4:
      case 8:
        time = 3;
        break;
      case 3:
      case 6:
        time = 2;
        break;
      default:
        time = compound ? 3 : 2;
        break;
    }
  }
  m_tupletSize = span > 0 ? span : notes;
  m_tupletNumber = notes;
  m_tupletTime = time;
  m_tupletCount = 0;
  m_tupletFirst = m_col;
  m_tupletVoice = ReadingVoice();
  m_tupletCarriedIn = false;
}

void MusicLineReader::AddPendingSymbols(KChord& column) {
  for (const auto& [row, code] : m_columnAccidentals) {
    if (column.AddNote(row, code) >= 0) m_lastSymbolRow = row;
  }
  m_columnAccidentals.clear();
  for (const int symbol : m_pendingSymbols) {
    int row = m_columnRow;
    int packed = 0;
    const bool decoration = symbol == 64 || symbol == 76 || symbol == 77;
    if (decoration && m_groupDirection > 0) {
      packed = 0x1100;
      if (m_lastSymbolRow > 7) {
        row = m_columnRow - 6;
      } else if (m_lastSymbolRow <= 0) {
        row = m_columnRow + 2;
      }
    }
    if (row < 0) row = 0;
    // A sign added on a row where its partner stands would turn that one
    // into it (an up-bow into a down-bow): the column keeps both ("uv[fg]"),
    // the later one on the first row above that holds neither.
    const auto pairedOn = [&](int at) {
      return HasEntry(column, at, symbol) || HasEntry(column, at, PairedSymbol(symbol));
    };
    if (PairedSymbol(symbol) >= 0 && !HasEntry(column, row, symbol)) {
      while (row > 0 && pairedOn(row)) --row;
      if (pairedOn(row)) continue;
    }
    if (column.AddNote(row, symbol, packed) >= 0) m_lastSymbolRow = row;
  }
  m_pendingSymbols.clear();
}

void MusicLineReader::InsertColumn(std::unique_ptr<KChord> column, int columnPos, bool beamJoin) {
  // The join holds for the voice of either stem direction (voice 0 the stems
  // down, voice 1 the stems up); a voice without flagged notes ignores it.
  const int beamFlags[2] = {beamJoin ? 1 : 0, beamJoin ? 1 : 0};
  m_line->InsertObjAt(column.release(), 0, columnPos, beamFlags, 0);
}

void MusicLineReader::AddAfterTextsAt(KExtendedObj* text) {
  // (An attachment is added before those at its column.)
  m_line->AddAttachment(text);
  CObList* marks = m_line->GetAttachments();
  POSITION last = nullptr;
  for (POSITION node = marks->GetHeadPosition(); node != nullptr;) {
    const POSITION here = node;
    const auto* mark = static_cast<const KExtendedObj*>(marks->GetNext(node));
    if (mark != text && mark != m_tempoMark && mark->GetPos() == text->GetPos() &&
        mark->GetKind() == KExtendedObj::kTextBox)
      last = here;
  }
  if (last == nullptr) return;
  marks->RemoveAt(marks->Find(text));
  marks->InsertAfter(last, text);
}

void MusicLineReader::FlushAnnotation(int noteColumn, bool atEnd) {
  if (!m_hasAnnotation) return;
  int column = 0;
  if (noteColumn >= 0 && m_annotation.View().substr(0, 2) == "@@") {
    // A chord name stands over its own note: the chord-diagram line made of
    // the names keeps the chords where they are played.
    column = noteColumn;
  } else {
    if (m_col == 0) m_col = 1;
    // Over the note read after it (at its column, not at the room a long
    // note takes after it), before the next note (where the next column
    // opens), or after the music when no note follows.
    const bool atNext = atEnd || noteColumn == kBeforeNextColumn;
    column = std::max(m_annotationFloor, noteColumn >= 0 ? noteColumn : atNext ? m_col : m_col - 1);
    // The texts after the line's music stand apart, so that each can be
    // read; one before a note stands over it, at the time it is played.
    if (noteColumn == kAfterTheMusic && m_lastAnnotationColumn >= 0 && column <= m_lastAnnotationColumn + 5) {
      column = m_lastAnnotationColumn + 6;
    }
  }
  // The names and texts at one column stand in the order they were written.
  for (const CString& held : m_heldChordNames)
    AddAfterTextsAt(new KExtendedObj(column, kTextRow, held, g_defaultTextFontText));
  AddAfterTextsAt(new KExtendedObj(column, kTextRow, m_annotation, g_defaultTextFontText));
  m_heldChordNames.clear();
  m_lastAnnotationColumn = column;
  m_annotationFloor = column;
  m_annotationAdded = true;
  m_hasAnnotation = false;
  m_annotation.Empty();
}

bool MusicLineReader::JoinTie(int start, int width) {
  // The marks are kept in column order: those from the start on are the
  // last few.
  CObList* marks = m_line->GetAttachments();
  for (POSITION node = marks->GetTailPosition(); node != nullptr;) {
    auto* mark = static_cast<KExtendedObj*>(marks->GetPrev(node));
    if (mark->GetPos() < start) break;
    if (mark->GetPos() != start || mark->GetKind() != KExtendedObj::kTie || mark->IsSlurOnly()) continue;
    if (mark->GetOffset().x + mark->GetSize().cx > width) mark->StretchTo(width - mark->GetOffset().x);
    return true;
  }
  return false;
}

void MusicLineReader::ResolvePitchlessTies() {
  std::vector<std::pair<KExtendedObj*, int>> ties;
  ties.swap(m_pitchlessTies);
  for (const auto& [tie, entries] : ties) {
    const KChord* first = LastColumnAt(*m_line, tie->GetPos());
    if (first == nullptr || SoundingEntries(*first) > entries) continue;
    // A slur in its place, at the same column and of the same shape.
    auto* slur = new KExtendedObj(tie->GetPos(), tie->GetRow(), KExtendedObj::kSlur, tie->GetAnchor().x,
                                  tie->GetAnchor().y, tie->GetSize().cx, 0);
    slur->SetOffset(tie->GetOffset().x, tie->GetOffset().y);
    slur->SetSlurOnly(true);
    CObList* attachments = m_line->GetAttachments();
    bool found = false;
    for (POSITION node = attachments->GetTailPosition(); node != nullptr && !found;) {
      CObject*& slot = attachments->GetPrev(node);
      if (slot == tie) {
        slot = slur;
        found = true;
      }
    }
    if (!found) {
      delete slur;
      continue;
    }
    std::replace(m_barSpans.begin(), m_barSpans.end(), tie, slur);
    delete tie;
  }
}

void MusicLineReader::FlushSpans() {
  for (auto it = m_arcs.begin(); it != m_arcs.end();) {
    // While a bar's second voice is read, its columns and the first voice's
    // are numbered apart: an arc waits for the merge that gives both ends
    // their columns.
    if (it->end < 0 || m_overlayMain != nullptr) {
      ++it;
      continue;
    }
    if (it->fromLastLine && it->end <= it->start) {
      // A slur from the last line that closes on this line's first note
      // shows on the last line only.
      it = m_arcs.erase(it);
      continue;
    }
    const int width = std::max(1, (it->end - it->start) * kColumnWidth);
    // Ties of both voices of a bar from one column are one tie: a column's
    // tie holds each of its notes into the next note of its pitch that
    // starts when it ends, as far as its arc reaches, so the shortest holds
    // the notes of both voices.
    if (it->tie && JoinTie(it->start, width)) {
      it = m_arcs.erase(it);
      continue;
    }
    const int anchorY = m_groupDirection > 0 ? 12 : -12;  // below for stems up
    auto* arc = new KExtendedObj(it->start, m_columnRow, it->tie ? KExtendedObj::kTie : KExtendedObj::kSlur,
                                 width / 2, anchorY, width, 0);
    // A slur joins no notes, even two of one pitch side by side.
    arc->SetSlurOnly(!it->tie);
    m_line->AddAttachment(arc);
    m_barSpans.push_back(arc);
    if (it->tie && it->pitchlessEntries > 0) m_pitchlessTies.emplace_back(arc, it->pitchlessEntries);
    it = m_arcs.erase(it);
  }
  if (m_ending > 0 && m_endingLast >= 0) AddEnding(*m_line, m_endingLast);
}

// The ending open from m_endingFirst, closed at `last`, as a bracket on
// `line` (the line of the voice it opened in).
void MusicLineReader::AddEnding(KStaffLine& line, int last) {
  CString text;
  text.Format("%d.", m_ending);
  const int width = std::max(1, (last - m_endingFirst) * kColumnWidth);
  line.AddAttachment(new KExtendedObj(m_endingFirst, 2, KExtendedObj::kFirstBracketLine, 0, 0, width, 0, 0, 0,
                                      text, g_defaultTextFontText, CString()));
  m_ending = 0;
  m_endingLast = -1;
}

void MusicLineReader::CompleteColumn() {
  if (m_column->GetNoteCount() == 0) {
    OpenColumn();
    return;
  }
  std::unique_ptr<KChord> column = std::move(m_column);
  const int columnPos = column->GetPos();
  // The thick-thin bar is a flagged symbol the column rules do not count as a bar.
  const bool bar = column->IsBarColumn() || column->GetNote(0).code == 10023;
  // A broken rhythm lengthens or shortens a rest as it does a note.
  if (m_brokenApply != 0 && (m_columnHasNote || HoldsRest(*column))) {
    const int k = std::abs(m_brokenApply);
    if (m_brokenApply > 0) {
      DotEveryNote(*column, kDotCodes[k], m_columnRow);
    } else {
      HalveEveryNote(*column, k);
    }
  }
  m_brokenApply = 0;
  AddPendingSymbols(*column);
  if (m_graceGroup || m_columnSmall) column->SetNoteStyle(4, -1);
  // Only notes with flags take a beam: a quarter or longer ends the group
  // of the notes written together before it, as engravers draw ABC.
  const bool joinable = m_columnHasNote && !bar && (column->GetFlagCount(0) > 0 || column->GetFlagCount(1) > 0);
  InsertColumn(std::move(column), columnPos, joinable && m_previousJoinable && !m_columnStartsGroup);
  m_previousJoinable = joinable;
  if (!bar) m_lastNoteColumn = columnPos;
  m_col = columnPos + 1 + (m_columnExtra ? 1 : 0);
  if (bar) {
    ResolvePitchlessTies();
    m_barStartCol = m_col;
    m_barTextStart = static_cast<std::size_t>(m_pos) + 1;
    m_barOverlaysBefore = 0;
    m_barContinued = false;
    m_barSpans.clear();
    m_barOverlaid = false;
    m_barMerges = 0;
    m_sharedWholes.clear();
    m_dottedUnisons.clear();
    m_barTupletRead = m_tupletSize > 0;
    m_mergedOnsets.clear();
    for (std::vector<BarTuplet>& tuplets : m_barTuplets) tuplets.clear();
  }

  const bool graceEnd = m_singleGrace || m_graceGroup || m_columnSmall;
  // Ties end at the next note column of their own voice.
  for (OpenArc& arc : m_arcs) {
    if (arc.tie && arc.end < 0 && !bar && columnPos > arc.start && arc.startVoice == ReadingVoice()) {
      arc.end = columnPos;
      arc.endVoice = arc.startVoice;
      const KChord* first = LastColumnAt(*m_line, arc.start);
      const KChord* last = LastColumnAt(*m_line, columnPos);
      // (Only within a bar, in the columns of its voice alone: one that
      // ends after a bar line may be meant for a later voice's note.)
      const bool ownColumns = arc.start >= m_barStartCol && (m_overlayMain != nullptr || !m_barOverlaid);
      if (ownColumns && !graceEnd && first != nullptr && last != nullptr && HoldsNote(*last) &&
          !SharesAPitch(*m_line, *first, *last))
        arc.pitchlessEntries = SoundingEntries(*first);
    }
  }
  // Grace notes are no notes of a tuplet: "(3{ag}fga" is f, g and a.
  const bool graceColumn = m_singleGrace || m_graceGroup || m_columnSmall;
  // A tuplet opened after a voice's last note before the bar line ("C(2|GG")
  // starts at the first note after the bar, which it scales.
  if (m_tupletSize > 0 && m_tupletCount == 0 && bar) m_tupletFirst = columnPos + 1;
  if (m_tupletSize > 0 && !bar && !graceColumn && !m_tiedOn) {
    ClosePendingOverlayPart(columnPos);
    m_tupletLast = columnPos;
    if (++m_tupletCount >= m_tupletSize) {
      AddTupletBracket();
      m_tupletSize = 0;
    }
  }
  FlushSpans();
  // A chord name before a bar line stands on the bar's column, where it is
  // played (with the note after it) and where the ABC writer writes it back.
  FlushAnnotation(columnPos);
  m_columnExtra = false;
  m_columnHasNote = false;
  m_singleGrace = false;
  m_columnSmall = false;
  m_columnStartsGroup = false;
  OpenColumn();
}

void MusicLineReader::AddTupletBracket(bool ofBar) {
  const int columnPos = m_tupletLast;
  // The bracket reaches into the last note's column, as the program's
  // own tuplet brackets do, so that the note is counted in the span.
  const int width = (columnPos - m_tupletFirst + 1) * kColumnWidth - 4;
  CString mark;
  // (One the overlay opened and left open past the bar is of the voice
  // of stems down, as the bar's own overlay tuplets become.)
  const char sign = m_tupletVoice == 1 && ReadingVoice() == 0 ? '+' : '-';
  if (m_tupletTime == DefaultTupletTime(m_tupletNumber)) {
    mark.Format("%c%d", sign, m_tupletNumber);
  } else {
    mark.Format("%c%d:%d", sign, m_tupletNumber, m_tupletTime);
  }
  const int anchorY = m_groupDirection > 0 ? -12 : 12;
  auto* bracket = new KExtendedObj(m_tupletFirst, kTextRow, KExtendedObj::kNumberedBracket, 0, anchorY,
                                   std::max(width, 1), 0, 0, 0, mark, g_defaultNumberFontText, CString());
  m_line->AddAttachment(bracket);
  // (An overlay's marks are its own line's until the voices are merged.)
  if (!ofBar) return;
  if (m_overlayMain == nullptr) m_barSpans.push_back(bracket);
  if (m_tupletTime > 0)
    m_barTuplets[ReadingVoice()].push_back({m_tupletFirst, columnPos, m_tupletTime, m_tupletNumber});
}

bool MusicLineReader::FirstVoiceHoldsNoMusic() const {
  const CObList* objects = m_line->GetObjList();
  if (m_col == m_barStartCol &&
      (objects->IsEmpty() || static_cast<const KPosObj*>(objects->GetTail())->GetPos() < m_barStartCol))
    return true;
  // Key or meter changes alone in the line's first bar, where the line
  // holds no note, rest or bar line before them either (a tempo mark at
  // most): they set what the line starts in.
  bool changes = false;
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const auto* column = dynamic_cast<const KChord*>(objects->GetNext(node));
    if (column == nullptr || column->IsBarColumn() || KLineTime::StepOf(*column) > 0 ||
        KLineTime::IsGraceColumn(*column))
      return false;
    changes = changes || (column->IsSignatureColumn() && column->GetPos() >= m_barStartCol);
  }
  return changes;
}

void MusicLineReader::StartOverlay() {
  CompleteColumn();
  // An overlay of a bar whose first voice holds nothing yet ("&D2&D|") is
  // that first voice: an empty voice is none, and the voices read after
  // it sound from the bar's start, the bar lasting as its longest. So is a
  // first voice that holds only the key or meter changes the line starts
  // with ("[K:D]&D2&D|"): they are no music of their own, and stand before
  // the voices' notes either way.
  if (m_overlayMain == nullptr && FirstVoiceHoldsNoMusic()) return;
  // A tuplet still counting its notes goes on in the next voice, as ABC
  // players count them ("(3bb&A2" is b, b and A2): the notes this voice
  // read are its part, under a bracket of their own, and the next voice's
  // first notes are the rest.
  // (A third voice's part of the bar before is its own, whatever the
  // overlay counts.)
  ClosePendingOverlayPart(m_barStartCol);
  const bool tupletGoesOn = m_tupletSize > 0 && m_tupletCount > 0;
  if (tupletGoesOn) {
    // (Only where the bar holds no other tuplet: the columns the part
    // joins may be under its bracket.)
    m_tupletCarriedAlone = m_barTuplets[0].empty() && m_barTuplets[1].empty();
    m_tupletCarriedLate = m_tupletCarriedAlone && HoldsTimeBetween(*m_line, m_barStartCol, m_tupletFirst);
    AddTupletBracket();
    m_tupletSize -= m_tupletCount;
    m_tupletCount = 0;
  }
  // A third voice joins the second: the program's staff holds two.
  if (m_overlayMain != nullptr) MergeOverlay(false);
  m_overlayMainEnd = m_col;
  m_overlayMain = std::move(m_line);
  m_line = std::make_unique<KStaffLine>(m_overlayMain->GetType(), m_state.key, 0);
  // The overlay starts where the bar started, in the same columns. Its
  // texts stand over its own notes, before the texts of the voice before it
  // where its notes sound first.
  m_col = m_barStartCol;
  m_annotationFloor = std::min(m_annotationFloor, m_barStartCol);
  m_overlayTupletCarried = m_tupletSize > 0;
  if (tupletGoesOn) {
    m_tupletFirst = m_col;
    m_tupletVoice = ReadingVoice();
    m_tupletCarriedIn = true;
  }
  m_groupStart = true;
  m_groupDirection = 0;
  m_previousJoinable = false;
  OpenColumn();
}

namespace {

// A column of one voice of a bar and when it sounds after the bar's start.
struct VoiceColumn {
  KPosObj* object = nullptr;
  int pos = 0;
  int onset = 0;
  int step = 0;  // 0: takes no time (a grace or signature column)
  int gap = 1;   // columns to the next one of the voice
  bool added = false;  // a rest the reader added, of no column of the voice as read
};

// Takes the objects of the line from the column on out of it, each with
// when it sounds after the first (its tuplets, in column order, scale the
// columns they span); end is the column after the voice's last. onsets
// (when given) says when the columns it holds sound, for columns of voices
// merged before, which do not follow one another.
// When the voice's column at `column` starts after the bar's start (the
// voice's end for a column past its last), and when its last column
// before that with a length starts (-1: none), as TakeVoice counts onsets.
std::pair<int, int> VoiceOnsets(const KStaffLine& line, int first, int column,
                                const std::vector<BarTuplet>& tuplets) {
  const CObList* objects = line.GetObjList();
  int onset = 0;
  int last = -1;
  POSITION from = nullptr;
  for (POSITION back = objects->GetTailPosition(); back != nullptr;) {
    const POSITION here = back;
    if (static_cast<const KPosObj*>(objects->GetPrev(back))->GetPos() < first) break;
    from = here;
  }
  std::size_t tuplet = 0;
  for (POSITION node = from; node != nullptr;) {
    const auto* object = static_cast<const KPosObj*>(objects->GetNext(node));
    if (object->GetPos() >= column) break;
    const KChord* chord = AsChord(object);
    int step = chord != nullptr ? KLineTime::StepOf(*chord) : 0;
    while (tuplet < tuplets.size() && tuplets[tuplet].last < object->GetPos()) ++tuplet;
    if (step > 0 && tuplet < tuplets.size() && tuplets[tuplet].first <= object->GetPos())
      step = static_cast<int>(std::max(1LL, 1LL * step * tuplets[tuplet].time / tuplets[tuplet].notes));
    if (step > 0) last = onset;
    onset += step;
  }
  return {onset, last};
}

std::vector<VoiceColumn> TakeVoice(KStaffLine& line, int first, int end,
                                   const std::vector<BarTuplet>& tuplets,
                                   const std::map<int, int>* onsets = nullptr) {
  std::vector<VoiceColumn> voice;
  CObList* objects = line.GetObjList();
  int onset = 0;
  std::size_t tuplet = 0;
  // The line is built in column order: the voice's columns are its last
  // ones, found from the end (from the start, each bar of a long line would
  // walk every bar before it).
  POSITION from = nullptr;
  for (POSITION back = objects->GetTailPosition(); back != nullptr;) {
    const POSITION here = back;
    if (static_cast<const KPosObj*>(objects->GetPrev(back))->GetPos() < first) break;
    from = here;
  }
  for (POSITION node = from; node != nullptr;) {
    const POSITION here = node;
    auto* object = static_cast<KPosObj*>(objects->GetNext(node));
    if (object->GetPos() < first) continue;
    objects->RemoveAt(here);
    const KChord* chord = AsChord(object);
    int step = chord != nullptr ? KLineTime::StepOf(*chord) : 0;
    while (tuplet < tuplets.size() && tuplets[tuplet].last < object->GetPos()) ++tuplet;
    if (step > 0 && tuplet < tuplets.size() && tuplets[tuplet].first <= object->GetPos())
      step = static_cast<int>(std::max(1LL, 1LL * step * tuplets[tuplet].time / tuplets[tuplet].notes));
    if (onsets != nullptr) {
      if (const auto known = onsets->find(object->GetPos()); known != onsets->end()) onset = known->second;
    }
    voice.push_back({object, object->GetPos(), onset, step, 1});
    onset += step;
  }
  for (std::size_t i = 0; i < voice.size(); ++i) {
    const int next = i + 1 < voice.size() ? voice[i + 1].pos : std::max(end, voice[i].pos + 1);
    voice[i].gap = std::max(1, next - voice[i].pos);
  }
  line.UpdateTimeSigCache();
  return voice;
}

// Whether the column holds a dot on the row.
bool HasDotOnRow(const KChord& chord, int row) {
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    if (chord.GetNote(i).position == row && DotEighths(chord.GetNote(i).code) > 0) return true;
  }
  return false;
}

// Whether a note of one column stands on a row where the other column has
// a note of its value too, and only one of them has a dot there: in one
// column the dot would lengthen both.
bool DotOfOneOfAUnison(const KChord& upper, const KChord& lower) {
  for (int i = 0; i < lower.GetNoteCount(); ++i) {
    const NotePair note = lower.GetNote(i);
    if (NoteCodeTicks(note.code) <= 0 || IsRestCode(note.code)) continue;
    for (int k = 0; k < upper.GetNoteCount(); ++k) {
      const NotePair other = upper.GetNote(k);
      if (other.position == note.position && NoteCodeTicks(other.code) == NoteCodeTicks(note.code) &&
          !IsRestCode(other.code) &&
          HasDotOnRow(upper, note.position) != HasDotOnRow(lower, note.position))
        return true;
    }
  }
  return false;
}

// Whether a note of one column stands on a row where the other has a note.
bool SharesARow(const KChord& one, const KChord& other) {
  for (int i = 0; i < one.GetNoteCount(); ++i) {
    const NotePair note = one.GetNote(i);
    if (NoteCodeTicks(note.code) <= 0 || IsRestCode(note.code)) continue;
    for (int k = 0; k < other.GetNoteCount(); ++k) {
      const NotePair entry = other.GetNote(k);
      if (entry.position == note.position && NoteCodeTicks(entry.code) > 0 && !IsRestCode(entry.code)) return true;
    }
  }
  return false;
}

// Whether the column holds a rest on the row and no note there.
bool OnlyRestOnRow(const KChord& chord, int row) {
  bool rest = false;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const NotePair entry = chord.GetNote(i);
    if (entry.position != row) continue;
    if (IsRestCode(entry.code)) {
      rest = true;
    } else if (NoteCodeTicks(entry.code) > 0) {
      return false;
    }
  }
  return rest;
}

// A column of one voice that holds a rest and no note.
bool RestsOnly(const KChord& chord) {
  bool rest = false;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (IsRestCode(code)) {
      rest = true;
    } else if (NoteCodeTicks(code) > 0) {
      return false;
    }
  }
  return rest;
}

bool HoldsDot(const KChord& chord) {
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    if (DotEighths(chord.GetNote(i).code) > 0) return true;
  }
  return false;
}

// The rows a rest column of one voice moves by to share a column with the
// other voice's notes (0: it stays): a dot lengthens every note or rest a
// row away from it, so a dotted rest beside a note, or a rest beside a
// dotted note, moves two rows clear of the notes (the upper voice's above
// them, the lower voice's below, the other way where the staff ends).
int RowsClearOfDots(const KChord& rests, const KChord& notes, bool upper) {
  if (rests.GetNoteCount() == 0 || notes.GetNoteCount() == 0 || (!HoldsDot(rests) && !HoldsDot(notes))) return 0;
  int restTop = INT_MAX;
  int restBottom = INT_MIN;
  for (int i = 0; i < rests.GetNoteCount(); ++i) {
    restTop = std::min(restTop, rests.GetNote(i).position);
    restBottom = std::max(restBottom, rests.GetNote(i).position);
  }
  int top = INT_MAX;
  int bottom = INT_MIN;
  for (int i = 0; i < notes.GetNoteCount(); ++i) {
    top = std::min(top, notes.GetNote(i).position);
    bottom = std::max(bottom, notes.GetNote(i).position);
  }
  if (restBottom + 1 < top || restTop - 1 > bottom) return 0;
  const int above = top - 2 - restBottom;
  const int below = bottom + 2 - restTop;
  const bool aboveFits = restTop + above >= KStaffLine::kFirstRow;
  const bool belowFits = restBottom + below <= KStaffLine::kLastRow;
  if (upper ? aboveFits : !belowFits && aboveFits) return above;
  return belowFits ? below : 0;
}

void MoveRows(KChord& chord, int rows) {
  for (int i = 0; i < chord.GetNoteCount() && rows != 0; ++i) chord.SetNoteValue(i, chord.GetNote(i).position + rows);
}

// A further voice's notes joining a column where a rest of the voices
// before them stands on a row they take, or beside their dot, or with a dot
// beside them: a row holds one dot, and a dot lengthens what stands a row
// away too, so the rest (with its dot) moves to the nearest row with
// nothing of either column on it or a row away, and each keeps its length.
void MoveRestsClearOf(KChord& shared, const KChord& joining) {
  const auto entriesNear = [](const KChord& chord, int row, int skip) {
    for (int i = 0; i < chord.GetNoteCount(); ++i) {
      const int at = chord.GetNote(i).position;
      if (at != skip && std::abs(at - row) <= 1) return true;
    }
    return false;
  };
  const auto clashes = [&joining](int row, bool dotted) {
    for (int i = 0; i < joining.GetNoteCount(); ++i) {
      const NotePair entry = joining.GetNote(i);
      const int away = std::abs(entry.position - row);
      if (away == 0 || (away == 1 && (dotted || DotEighths(entry.code) > 0))) return true;
    }
    return false;
  };
  std::vector<int> restRows;
  for (int i = 0; i < shared.GetNoteCount(); ++i) {
    const int row = shared.GetNote(i).position;
    if (IsRestCode(shared.GetNote(i).code) && OnlyRestOnRow(shared, row) &&
        std::find(restRows.begin(), restRows.end(), row) == restRows.end())
      restRows.push_back(row);
  }
  for (const int row : restRows) {
    if (!clashes(row, HasDotOnRow(shared, row))) continue;
    for (int away = 1; away <= KStaffLine::kLastRow - KStaffLine::kFirstRow; ++away) {
      const int to = row + (away % 2 == 1 ? -(away + 1) / 2 : away / 2);
      if (!IsStaffRow(to) || entriesNear(shared, to, row) || entriesNear(joining, to, INT_MIN)) continue;
      for (int i = 0; i < shared.GetNoteCount(); ++i) {
        if (shared.GetNote(i).position == row) shared.SetNoteValue(i, to);
      }
      break;
    }
  }
}

void SetStems(KChord& chord, int voice) {
  // A key or meter column holds numbers, not notes (a key index of 7, E
  // flat, is no stem-down eighth).
  if (chord.GetNoteCount() > 0 &&
      (chord.GetNote(0).code == KChord::kKeySignature || chord.GetNote(0).code == KChord::kTimeSignature))
    return;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (code >= 0 && code < KChord::kWholeNote) chord.SetNoteCode(i, (code & ~1) + voice);
  }
}

// Adds the upper voice's head (stem up) of the lower voice's note `code` on
// the row beside it, where a further voice's note of its pitch and length
// joins it ("c & B & B") or a lower voice's chord writes it twice ("c &
// [BB]"), so that it sounds twice as ABC players play it. Only where the
// column holds notes of the upper voice as long and none on the row: a row's
// dot lengthens both heads on it, and a head of another length would part
// the upper voice's column. (Or as long as the head without the dot that
// lengthens both heads: "d & [D3/2D3/2]" is the upper voice's d beside a D
// dotted as the lower voice's D is, which the upper voice's chord cannot
// write. The head then stays only where the dot lengthens it so and nothing
// else of the column changes its length.) evenToo and dottedToo say whether
// each of the two may stand; true where it added a head of the second.
bool UnisonUp(KChord& column, int row, int code, int length, bool evenToo, bool dottedToo) {
  if (code < 0 || code >= KChord::kWholeNote || code % 2 == 0 || length <= 0) return false;
  bool lower = false;
  bool upper = false;
  bool undotted = false;
  std::vector<std::tuple<int, int, int>> lengths;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    lengths.emplace_back(note.position, note.code, column.GetNoteLength(i));
    if (note.code < 0 || note.code >= KChord::kWholeNote) continue;
    if (note.code % 2 == 1) {
      lower = lower || (note.position == row && note.code == code && column.GetNoteLength(i) == length);
      continue;
    }
    const int ticks = column.GetNoteLength(i);
    if (note.position == row || (ticks != length && (!dottedToo || ticks != NoteCodeTicks(code)))) return false;
    undotted = undotted || ticks != length;
    upper = true;
  }
  if (!lower || !upper || (!evenToo && !undotted)) return false;
  column.AddNote(row, code - 1);
  if (!undotted) return false;
  int added = -1;
  std::vector<std::tuple<int, int, int>> after;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (added < 0 && note.position == row && note.code == code - 1) {
      added = i;
      continue;
    }
    after.emplace_back(note.position, note.code, column.GetNoteLength(i));
  }
  if (added < 0) return false;
  std::sort(lengths.begin(), lengths.end());
  std::sort(after.begin(), after.end());
  if (column.GetNoteLength(added) == length && after == lengths) return true;
  column.RemoveEntry(added);
  return false;
}

// The shortest note of each voice of a merged column (0: none), the lower
// voice's first: stems up are the upper voice's, stems down the lower's, and
// a whole note or a breve beside stems up is the lower voice's.
void VoiceSteps(const KChord& chord, int steps[2]) {
  steps[0] = steps[1] = 0;
  const auto shorten = [](int& step, int ticks) { step = step == 0 ? ticks : std::min(step, ticks); };
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (code >= 0 && code < KChord::kWholeNote) shorten(steps[code % 2 == 0 ? 1 : 0], chord.GetNoteLength(i));
  }
  for (int i = 0; i < chord.GetNoteCount() && steps[1] > 0; ++i) {
    const int code = chord.GetNote(i).code;
    if (code == KChord::kWholeNote || code == KChord::kBreve) shorten(steps[0], chord.GetNoteLength(i));
  }
}

// Whether the line holds a tuplet bracket.
bool HoldsTupletBracket(KStaffLine& line) {
  CObList* marks = line.GetAttachments();
  for (POSITION node = marks->GetHeadPosition(); node != nullptr;) {
    const auto* mark = dynamic_cast<const KExtendedObj*>(marks->GetNext(node));
    if (mark != nullptr && mark->GetKind() == KExtendedObj::kNumberedBracket) return true;
  }
  return false;
}

// Whether the column holds a whole note or a breve.
bool HoldsWholes(const KChord& chord) {
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (code == KChord::kWholeNote || code == KChord::kBreve) return true;
  }
  return false;
}

// Of two voices' columns that start together but keep apart, whether the
// first voice's goes first: whole notes and breves, of no stem, go second,
// as the staff starts them beside the notes before them (in the voice that
// is behind); first they would hold both voices and bring the other voice's
// column late.
bool FirstGoesFirst(const KChord& first, const KChord& second) {
  return !HoldsWholes(first) || HoldsWholes(second);
}

// Whether two voices' columns that start together can keep apart in time:
// the one that goes first must hold no whole note or breve, which would
// hold both voices and start the other column when it ends.
bool CanStartApart(const KChord& first, const KChord& second) {
  return !HoldsWholes(first) || !HoldsWholes(second);
}

// A third voice's notes join the lower voice, unless that would move the
// lower voice's notes in time where the upper voice takes them as they are:
// where they start with notes of the lower voice longer than they are (they
// would shorten its step and bring its next notes early), or while the
// lower voice still sounds (they would wait for it), and the upper voice's
// notes there are just as long, or the upper voice has no note (nor rest)
// there and has ended by then; or where they stand alone while the lower
// voice still sounds and the upper voice has just ended. They join the upper
// voice too beside a longer note of the lower voice that has notes later in
// the bar, where the upper voice's notes there are shorter than they are,
// the bar has three voices and no tuplet, and the column holds no whole
// note or breve nor a note on their rows: "cBA2 & G6e & B2", whose B2 sounds
// on past the upper voice's next column as G6 does in the lower.
// (Notes of stems only, of no tuplet.) shared: the column of the voices
// before that they start with, or null; clocks: when the lower and the upper
// voice have ended so far; lowerGoesOn: the voice is the bar's third and
// last, the bar holds no tuplet, and a later column of those before holds
// notes of the lower voice.
bool JoinsUpperVoice(const KChord* shared, const KChord& joining, int onset, int step, const int clocks[2],
                     bool lowerGoesOn) {
  if (step <= 0 || step != KLineTime::StepOf(joining)) return false;
  bool notes = false;
  for (int i = 0; i < joining.GetNoteCount(); ++i) {
    const int code = joining.GetNote(i).code;
    if (NoteCodeTicks(code) <= 0) continue;
    if (code < 0 || code >= KChord::kWholeNote) return false;
    notes = true;
  }
  if (!notes) return false;
  if (shared == nullptr) return clocks[0] > onset && clocks[1] == onset;
  int steps[2];
  VoiceSteps(*shared, steps);
  if (steps[0] > step && steps[1] == 0 && !HoldsRest(*shared) && clocks[1] <= onset) return true;
  if (steps[0] > step && lowerGoesOn && steps[1] > 0 && steps[1] < step && !HoldsWholes(*shared) &&
      !SharesANoteRow(*shared, joining))
    return true;
  return (steps[0] > step || (steps[0] == 0 && clocks[0] > onset)) && steps[1] == step;
}

// A third voice's last notes of the bar (of stems only) that start with a
// column where the lower voice rests beside the upper voice's notes, which
// are no longer than they are, and that outlast the rest, join the upper
// voice: beside the lower voice's rest they would be that voice's, and its
// next notes would wait for them instead of for the rest ("z/2[CD] & c/2zc &
// z/2e3/2": c follows the rest, as ABC players time it, while e sounds on).
// (Not notes on a row of the upper voice's: one voice holds no unison.)
bool JoinsUpperBesideLowerRest(const KChord& shared, const KChord& joining, int step) {
  if (step <= 0 || step != KLineTime::StepOf(joining) || !HoldsNote(joining) || HoldsWholes(shared) ||
      SharesANoteRow(shared, joining))
    return false;
  for (int i = 0; i < joining.GetNoteCount(); ++i) {
    const int code = joining.GetNote(i).code;
    if (NoteCodeTicks(code) > 0 && (code < 0 || code >= KChord::kWholeNote)) return false;
  }
  int rest = 0;
  for (int i = 0; i < shared.GetNoteCount(); ++i) {
    if (IsRestCode(shared.GetNote(i).code)) rest = std::max(rest, shared.GetNoteLength(i));
  }
  int steps[2];
  VoiceSteps(shared, steps);
  return rest > 0 && rest < step && steps[0] == 0 && steps[1] > 0 && steps[1] <= step;
}

// A column of the voices merged before, from `from` on, that starts after
// the onset holds notes of the lower voice.
bool LowerVoiceGoesOn(const std::vector<VoiceColumn>& voices, std::size_t from, int onset) {
  for (std::size_t k = from; k < voices.size(); ++k) {
    const KChord* chord = AsChord(voices[k].object);
    if (chord == nullptr || voices[k].onset <= onset) continue;
    int steps[2];
    VoiceSteps(*chord, steps);
    if (steps[0] > 0) return true;
  }
  return false;
}

// Whether the lower voice's notes of the column may go over to the upper
// voice: notes of both voices of one length, no rest, whole note or breve
// beside them, and no row with a head of each voice (the unison would stand
// in one voice twice).
bool LowerNotesMayGoUp(const KChord& shared) {
  int steps[2];
  VoiceSteps(shared, steps);
  if (steps[0] <= 0 || steps[1] != steps[0] || HoldsRest(shared) || HoldsWholes(shared)) return false;
  for (int i = 0; i < shared.GetNoteCount(); ++i) {
    const NotePair a = shared.GetNote(i);
    if (!IsSoundingNote(a.code) || a.code >= KChord::kWholeNote) continue;
    for (int k = i + 1; k < shared.GetNoteCount(); ++k) {
      const NotePair b = shared.GetNote(k);
      if (IsSoundingNote(b.code) && b.code < KChord::kWholeNote && b.position == a.position &&
          a.code % 2 != b.code % 2)
        return false;
    }
  }
  return true;
}

// A third voice's notes that start with the last notes of the two voices
// before it and outlast the lower voice's, where those are as long as the
// upper voice's beside them ("D & c & G4{e}A"): joined to the lower voice
// there, they would be timed by its shorter notes, and the third voice's
// later notes and grace notes would follow those instead of waiting for its
// own longer notes, as ABC players time them. The lower voice's notes there
// go over to the upper voice instead (its step stays), leaving the lower
// voice to the third. Not beside a rest, a whole note or a breve, nor where
// two of the voices share a row (the unison would stand in two voices).
bool LowerNotesGoUp(const KChord& shared, const KChord& joining) {
  int steps[2];
  VoiceSteps(shared, steps);
  if (KLineTime::StepOf(joining) <= steps[0] || SharesANoteRow(shared, joining) || !LowerNotesMayGoUp(shared))
    return false;
  for (int i = 0; i < joining.GetNoteCount(); ++i) {
    const int code = joining.GetNote(i).code;
    if (IsSoundingNote(code) && (code < 0 || code >= KChord::kWholeNote)) return false;
  }
  return true;
}

// Gives the column's notes of the lower voice (stems down) stems up.
void TurnLowerNotesUp(KChord& chord) {
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (code >= 0 && code < KChord::kWholeNote && code % 2 == 1) chord.SetNoteCode(i, code - 1);
  }
}

// A column of notes or rests of the voices merged before follows, from
// `from` on.
bool TimedColumnFollows(const std::vector<VoiceColumn>& voices, std::size_t from) {
  return std::any_of(voices.begin() + static_cast<std::ptrdiff_t>(std::min(from, voices.size())), voices.end(),
                     [](const VoiceColumn& column) { return column.step > 0; });
}

// Whether the column's notes are whole notes or breves alone, all of one
// length.
bool WholesOfOneLength(const KChord& chord) {
  int length = 0;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (!IsSoundingNote(code)) continue;
    if (code != KChord::kWholeNote && code != KChord::kBreve) return false;
    if (length != 0 && chord.GetNoteLength(i) != length) return false;
    length = chord.GetNoteLength(i);
  }
  return length > 0;
}

// Whether a third voice's rest alone, at j, where the voices merged before
// start no column, only brings that voice's first notes up to a column of
// theirs (the caller knows that no notes of the third voice come before it
// in the bar): the rests from it on, each where no column of theirs starts, end when its
// first notes start with such a column ("C16 & D16 & z8z8f8": f joins the
// breves' second column). Read as a column, a rest would start when the
// voice behind ends, and take the notes after it along; the notes join that
// column by when they sound, and the rests leave nothing. (After notes of
// the third voice, which join the lower voice, its rests keep that voice's
// time: "e & exB".)
bool RestBringsThirdVoiceToAColumn(const std::vector<VoiceColumn>& first, std::size_t i,
                                   const std::vector<VoiceColumn>& voice, std::size_t j) {
  const auto startsThere = [&](int onset) {
    return std::any_of(first.begin() + static_cast<std::ptrdiff_t>(i), first.end(),
                       [onset](const VoiceColumn& c) { return c.step > 0 && c.onset == onset; });
  };
  for (std::size_t k = j; k < voice.size(); ++k) {
    const KChord* chord = AsChord(voice[k].object);
    if (chord == nullptr || voice[k].step == 0) return false;
    if (!RestsOnly(*chord)) return startsThere(voice[k].onset);
    if (startsThere(voice[k].onset)) return false;
  }
  return false;
}

// How a third voice's rests alone that start with notes of both voices
// before it (shared) and end while those still sound keep the third voice's
// time, where its notes follow when they end and the voices before have no
// later column in the bar: ABC players start those notes when the rests
// end ("c2 & d2 & z F,": F, sounds an eighth in). The rests stay in the
// column as the lower voice's, and that voice goes on with the third voice's
// notes: beside whole notes or breves of one length alone, which the staff
// holds to be the upper voice's beside a rest ("A8 & D8 & z4 F,4"); beside
// notes of both voices of one length that may all go up to the upper voice
// (kRestTurnsLowerUp). voices: the third voice's columns; clocks: when the
// lower and the upper voice have ended so far.
enum class ThirdVoiceRest { kGone, kRestKept, kRestTurnsLowerUp };
ThirdVoiceRest KeepsThirdVoiceRest(const KChord& shared, const std::vector<VoiceColumn>& voices, std::size_t j,
                                   const int clocks[2]) {
  const VoiceColumn& rests = voices[j];
  const KChord* chord = AsChord(rests.object);
  if (chord == nullptr || !RestsOnly(*chord) || rests.step <= 0 || rests.step >= KLineTime::StepOf(shared) ||
      clocks[0] > rests.onset || clocks[1] > rests.onset || j + 1 >= voices.size())
    return ThirdVoiceRest::kGone;
  const KChord* next = AsChord(voices[j + 1].object);
  if (next == nullptr || voices[j + 1].onset != rests.onset + rests.step || !HoldsNote(*next))
    return ThirdVoiceRest::kGone;
  if (WholesOfOneLength(shared)) return ThirdVoiceRest::kRestKept;
  return LowerNotesMayGoUp(shared) ? ThirdVoiceRest::kRestTurnsLowerUp : ThirdVoiceRest::kGone;
}

// A note or rest of a column with the length it is written with.
struct WrittenLength {
  int row;
  int code;
  int length;
};

// The notes and rests of a column with their lengths.
std::vector<WrittenLength> WrittenLengths(const KChord& column) {
  std::vector<WrittenLength> lengths;
  for (int k = 0; k < column.GetNoteCount(); ++k) {
    const NotePair note = column.GetNote(k);
    if (NoteCodeTicks(note.code) > 0 && DotEighths(note.code) == 0)
      lengths.push_back({note.position, note.code, column.GetNoteLength(k)});
  }
  return lengths;
}

// The column's dots, each as its row and code.
std::vector<std::pair<int, int>> DotsOf(const KChord& chord) {
  std::vector<std::pair<int, int>> dots;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    if (DotEighths(chord.GetNote(i).code) > 0) dots.emplace_back(chord.GetNote(i).position, chord.GetNote(i).code);
  }
  return dots;
}

// The column's dots replaced by the ones given (rows and codes).
void SetDots(KChord& chord, const std::vector<std::pair<int, int>>& dots) {
  for (int i = chord.GetNoteCount(); i-- > 0;) {
    if (DotEighths(chord.GetNote(i).code) > 0) chord.RemoveEntry(i);
  }
  for (const auto& [row, code] : dots) chord.AddNote(row, code);
}

// The dots (rows and codes) with the one on `row` of `code` first.
std::vector<std::pair<int, int>> DotsWithFirst(std::vector<std::pair<int, int>> dots, int row, int code) {
  const auto it = std::find(dots.begin(), dots.end(), std::pair<int, int>(row, code));
  if (it != dots.end()) std::rotate(dots.begin(), it, it + 1);
  return dots;
}

// A dot lengthens the notes and rests a row away from it too, so that in a
// column of two voices a dot of one voice's note may lengthen the other
// voice's note beside it ("d>c & [Bc]": the dot of d, and c a row below), or
// one voice's dot may stand for the other's. The column's dots are moved a
// row (joining a dot like them there), or a joining voice's dot left out,
// where that gives every note and rest of the column the length it was
// written with (`written`, both voices'); where nothing does, the dots stay
// as they are.
void FitDotsBesideRests(KChord& merged, const std::vector<WrittenLength>& written, const KChord& joining) {
  const auto find = [&](int row, int code) { return EntryIndex(merged, row, code); };
  // Notes of a column whose length stands to their written one as told.
  const auto countIn = [&](const KChord& chord, auto off) {
    int count = 0;
    for (const WrittenLength& note : written) {
      const int i = EntryIndex(chord, note.row, note.code);
      if (i >= 0 && off(chord.GetNoteLength(i), note.length)) ++count;
    }
    return count;
  };
  const auto wrongIn = [&](const KChord& chord) { return countIn(chord, std::not_equal_to<>()); };
  const auto wrong = [&]() { return wrongIn(merged); };
  const auto longIn = [&](const KChord& chord) { return countIn(chord, std::greater<>()); };
  const bool stemlessHeads = HoldsWholes(merged);
  int left = wrong();
  if (left == 0) return;
  std::vector<std::pair<int, int>> joiningDots;
  for (int k = 0; k < joining.GetNoteCount(); ++k) {
    if (DotEighths(joining.GetNote(k).code) > 0)
      joiningDots.emplace_back(joining.GetNote(k).position, joining.GetNote(k).code);
  }
  // Each dot in turn is left out (a joining voice's only) or moved a row up
  // or down where that mends a note; in a second round (neutral) a move that
  // mends nothing yet is kept too, as two dots may have to move apart
  // together (a note between two dotted notes of the other voice).
  const auto round = [&](bool neutral) {
    std::vector<std::pair<int, int>> dots = DotsOf(merged);
    for (auto& [row, code] : dots) {
      if (left == 0) break;
      const bool own = std::find(joiningDots.begin(), joiningDots.end(), std::pair<int, int>(row, code)) !=
                       joiningDots.end();
      // (The neutral round moves a dot away from the note it lengthens
      // wrongly.)
      int away = 0;
      for (const WrittenLength& note : written) {
        const int i = find(note.row, note.code);
        if (i >= 0 && merged.GetNoteLength(i) != note.length && std::abs(note.row - row) <= 1)
          away = note.row < row ? 1 : -1;
      }
      // Of the changes that mend, the one that mends most (the first of
      // those): a joining voice's dot left out may mend less than the dot
      // moved to where it lengthens its own note alone ("f & f & g3/2").
      constexpr int kNone = INT_MAX;
      int best = kNone;
      int bestLeft = left;
      std::map<int, bool> frontOf;  // a move that mends with the dot first
      for (const int move : {0, -1, 1, -2, 2}) {
        if (move == 0 && (!own || neutral)) continue;
        if (neutral && move != away) continue;
        const int to = row + move;
        if (move != 0 && (to < KStaffLine::kFirstRow || to > KStaffLine::kLastRow)) continue;
        // (A dot goes over to its note's other side, two rows on, only onto
        // a row without a dot of another kind, which it would take the
        // place of.)
        const bool over = std::abs(move) == 2;
        if (over && HasDotOnRow(merged, to) && find(to, code) < 0) continue;
        const int at = find(row, code);
        if (at < 0) break;
        int now = left;
        int longer = 0;
        if (move != 0 && find(to, code) >= 0) {
          // A dot moved onto the row of a dot like it joins that one (tried
          // on a copy, which leaves the column's order as it is). Not
          // beside whole notes and breves, whose dots the voices share
          // (below).
          if (stemlessHeads) continue;
          KChord joined(merged, merged.GetPos(), true);
          joined.RemoveEntry(at);
          now = wrongIn(joined);
          longer = longIn(joined);
        } else {
          merged.RemoveEntry(at);
          if (move != 0) merged.AddNote(to, code);
          now = wrong();
          longer = longIn(merged);
          // A note that two dots reach takes the first of them: a moved dot
          // of more dots than those near it is tried first too, where that
          // gives every note of the column its written length ("B & [A6c6]
          // & [E7G7]": G takes the double dot beside the dot of A).
          const auto dotsMore = [&]() {
            for (const auto& [other, otherCode] : DotsOf(merged)) {
              if ((other != to || otherCode != code) && std::abs(other - to) <= 2 &&
                  DotEighths(otherCode) >= DotEighths(code))
                return false;
            }
            return true;
          };
          if (move != 0 && now != 0 && dotsMore()) {
            KChord first(merged, merged.GetPos(), true);
            SetDots(first, DotsWithFirst(DotsOf(merged), to, code));
            if (const int firstNow = wrongIn(first); firstNow == 0) {
              now = firstNow;
              longer = longIn(first);
              frontOf[move] = true;
            }
          }
          if (move != 0) merged.RemoveEntry(find(to, code));
          merged.AddNote(row, code);
        }
        // (Where no nearer move mends a note, a dot moved over that mends
        // only some is kept too, so long as it leaves no note longer than
        // written: a note held past its length would run into the notes
        // after it in its voice.)
        if (over && now != 0 && (best != kNone || longer != 0)) continue;
        if (now < bestLeft || (neutral && best == kNone && now == left)) {
          best = move;
          bestLeft = now;
        }
      }
      if (best != kNone) {
        merged.RemoveEntry(find(row, code));
        if (best != 0 && find(row + best, code) < 0) merged.AddNote(row + best, code);
        if (frontOf[best]) SetDots(merged, DotsWithFirst(DotsOf(merged), row + best, code));
        left = bestLeft;
      }
    }
  };
  const std::vector<std::pair<int, int>> asWritten = DotsOf(merged);
  round(false);
  if (left == 0) return;
  // The second round is kept only where it mends more.
  const std::vector<std::pair<int, int>> kept = DotsOf(merged);
  const int leftBefore = left;
  round(true);
  if (left >= leftBefore) SetDots(merged, kept);
  // A whole note and a breve of the two voices on one row share its dot
  // whatever its row: the dot stays where it was written, as no move mends
  // both.
  const auto stemless = [](int code) { return code == KChord::kWholeNote || code == KChord::kBreve; };
  for (const WrittenLength& note : written) {
    const int i = find(note.row, note.code);
    if (i < 0 || merged.GetNoteLength(i) == note.length || !stemless(note.code)) continue;
    for (int j = 0; j < merged.GetNoteCount(); ++j) {
      if (j != i && merged.GetNote(j).position == note.row && stemless(merged.GetNote(j).code)) {
        SetDots(merged, asWritten);
        return;
      }
    }
  }
}

// How many of the column's notes and rests (`written`) have a length other
// than the one they were written with.
int WrongLengths(const KChord& column, const std::vector<WrittenLength>& written) {
  int wrong = 0;
  for (const WrittenLength& note : written) {
    const int i = EntryIndex(column, note.row, note.code);
    if (i >= 0 && column.GetNoteLength(i) != note.length) ++wrong;
  }
  return wrong;
}

// FitDotsBesideRests, and where that leaves a note of the wrong length, the
// dots fitted again with the column's rests stood aside: a rest takes a dot
// a row away as a note does, so a rest beside a dotted note of another voice
// may hold the dot where it would lengthen that note alone ("zG & eG & d3/2":
// the dot of d goes above it, off e, where the rest stands). A rest's row
// says nothing else of the music, so each undotted rest alone on its row
// then goes to the row nearest its own that no dot reaches and nothing
// stands on. Kept where it leaves fewer lengths wrong.
void FitDots(KChord& merged, const std::vector<WrittenLength>& written, const KChord& joining) {
  const std::vector<std::pair<int, int>> dotsBefore = DotsOf(merged);
  FitDotsBesideRests(merged, written, joining);
  const int left = WrongLengths(merged, written);
  if (left == 0) return;
  // The rests to stand aside, each with its written length.
  struct Aside {
    int row;
    int code;
    int length;
  };
  std::vector<Aside> aside;
  for (int i = 0; i < merged.GetNoteCount(); ++i) {
    const NotePair entry = merged.GetNote(i);
    if (!IsRestCode(entry.code) || !OnlyRestOnRow(merged, entry.position) ||
        HasDotOnRow(merged, entry.position))
      continue;
    const auto it = std::find_if(written.begin(), written.end(), [&](const WrittenLength& w) {
      return w.row == entry.position && w.code == entry.code;
    });
    if (it == written.end() || it->length != NoteCodeTicks(entry.code)) continue;
    aside.push_back({entry.position, entry.code, it->length});
  }
  if (aside.empty()) return;
  const std::vector<std::pair<int, int>> dotsAfter = DotsOf(merged);
  // Rows far past the staff, which no dot reaches, hold them meanwhile.
  constexpr int kAsideRow = KStaffLine::kLastRow + 20;
  const auto findEntry = [&merged](int row, int code) { return EntryIndex(merged, row, code); };
  for (std::size_t k = 0; k < aside.size(); ++k) {
    merged.SetNoteValue(findEntry(aside[k].row, aside[k].code), kAsideRow + static_cast<int>(k));
  }
  SetDots(merged, dotsBefore);
  FitDotsBesideRests(merged, written, joining);
  // Where a row is free for a rest: nothing on it, no dot a row away.
  const auto freeRow = [&merged](int row) {
    if (row < KStaffLine::kFirstRow || row > KStaffLine::kLastRow) return false;
    for (int i = 0; i < merged.GetNoteCount(); ++i) {
      const NotePair entry = merged.GetNote(i);
      if (entry.position == row || (DotEighths(entry.code) > 0 && std::abs(entry.position - row) <= 1))
        return false;
    }
    return true;
  };
  std::vector<int> placed(aside.size(), 0);
  bool fits = true;
  for (std::size_t k = 0; k < aside.size() && fits; ++k) {
    const int at = findEntry(kAsideRow + static_cast<int>(k), aside[k].code);
    int to = 0;
    for (int distance = 0; to == 0 && distance <= KStaffLine::kLastRow; ++distance) {
      if (freeRow(aside[k].row + distance)) {
        to = aside[k].row + distance;
      } else if (freeRow(aside[k].row - distance)) {
        to = aside[k].row - distance;
      }
    }
    merged.SetNoteValue(at, to == 0 ? aside[k].row : to);
    placed[k] = to == 0 ? aside[k].row : to;
    fits = to != 0 && merged.GetNoteLength(at) == aside[k].length;
  }
  if (fits && WrongLengths(merged, written) < left) return;
  // Otherwise the column as the first fitting left it.
  for (std::size_t k = 0; k < aside.size(); ++k) {
    const int at = findEntry(placed[k] != 0 ? placed[k] : kAsideRow + static_cast<int>(k), aside[k].code);
    if (at >= 0) merged.SetNoteValue(at, aside[k].row);
  }
  SetDots(merged, dotsAfter);
}

// Whether two voices' columns that start together hold different
// accidentals on one row: a column's row holds one accidental, which its
// notes there all sound, so one column would change a voice's pitch.
bool AccidentalsClash(const KChord& upper, const KChord& lower) {
  for (int i = 0; i < lower.GetNoteCount(); ++i) {
    const NotePair note = lower.GetNote(i);
    if (!IsAccidentalCode(note.code)) continue;
    for (int k = 0; k < upper.GetNoteCount(); ++k) {
      const NotePair other = upper.GetNote(k);
      if (other.position == note.position && other.code != note.code && IsAccidentalCode(other.code)) return true;
    }
  }
  return false;
}

// Whether the notes of two voices' columns that start together keep the
// lengths they were written with in one column (stems: the voice each is
// drawn in, 1 up): a row holds one dot, which lengthens the notes on it and
// those a row away, so a dotted note and an undotted one of one value on a
// row, or beside each other, cannot share a column where moving the dots
// (FitDots) mends nothing. Columns of notes only.
bool NotesFitOneColumn(const KChord& upper, int upperStems, const KChord& lower, int lowerStems) {
  if (!HoldsNote(upper) || !HoldsNote(lower) || HoldsRest(upper) || HoldsRest(lower)) return true;
  KChord merged(upper, upper.GetPos(), true);
  KChord joining(lower, lower.GetPos(), true);
  SetStems(merged, upperStems);
  SetStems(joining, lowerStems);
  std::vector<WrittenLength> written = WrittenLengths(merged);
  for (const WrittenLength& note : WrittenLengths(joining)) written.push_back(note);
  for (int k = 0; k < joining.GetNoteCount(); ++k) {
    const NotePair note = joining.GetNote(k);
    if (DotEighths(note.code) > 0 && HasDotOnRow(merged, note.position)) continue;
    if (HasEntry(merged, note.position, note.code)) continue;
    merged.AddNote(note.position, note.code);
  }
  FitDots(merged, written, joining);
  for (const WrittenLength& note : written) {
    for (int i = 0; i < merged.GetNoteCount(); ++i) {
      const NotePair entry = merged.GetNote(i);
      if (entry.position == note.row && entry.code == note.code && merged.GetNoteLength(i) != note.length)
        return false;
    }
  }
  return true;
}

// The new column of an old one, by the last old column at or before it.
int MapColumn(const std::vector<std::pair<int, int>>& map, int old) {
  int mapped = old;
  for (const auto& [from, to] : map) {
    if (from > old) break;
    mapped = to + (old - from);
  }
  return mapped;
}

// An arc or a tuplet bracket read in one voice of a two-voice bar spans that
// voice's columns; merged with the other voice's, the columns between its
// ends may grow in number. Its width grows with them, so that it still ends
// on the note it ended on (its start moves with its column, set apart).
void StretchToMergedColumns(KExtendedObj& mark, const std::vector<std::pair<int, int>>& map) {
  const int width = mark.GetSize().cx;
  const int kind = mark.GetKind();
  const bool spans =
      kind == KExtendedObj::kTie || kind == KExtendedObj::kSlur || kind == KExtendedObj::kNumberedBracket;
  if (!spans || width <= 0) return;
  const int start = mark.GetPos();
  const long long right = 1LL * start * kColumnWidth + mark.GetOffset().x + width;
  if (right < 0 || right / kColumnWidth > INT_MAX) return;
  const int end = static_cast<int>(right / kColumnWidth);
  const int grown = (MapColumn(map, end) - end) - (MapColumn(map, start) - start);
  if (grown > 0) mark.StretchTo(width + grown * kColumnWidth);
}

// A tuplet bracket's text without the sign before its number, which says
// the voice the tuplet is of.
std::string_view TupletNumber(const CString& text) {
  std::string_view view = text.View();
  if (!view.empty() && (view.front() == '-' || view.front() == '+')) view.remove_prefix(1);
  return view;
}

// A tuplet written in both voices of a bar over the same time ("(3abc &
// (3def") is one tuplet of the staff, whose bracket scales the notes of
// both voices under it: a bracket of the overlay that shares columns with
// one of the first voice of the same number joins it, spanning the columns
// of both, where neither voice has columns there outside its own bracket.
// (Two brackets over one column would scale its notes twice.) marks: the
// merged marks at their columns, the first voice's first; maps: the old
// and the merged columns of each voice. A third voice joins the lower one:
// its bracket within one of the same number of the lower voice or of both
// is that tuplet's part already ("(4D&cD&cD": the third voice's c goes on
// in the bracket over the second voice's cD), and is dropped.
void JoinVoiceTuplets(std::vector<std::pair<KExtendedObj*, int>>& marks, std::size_t firstVoiceMarks,
                      const std::vector<std::pair<int, int>>* maps[2], bool thirdVoice) {
  // A voice has a column in [left, right] outside [start, end].
  const auto strays = [](const std::vector<std::pair<int, int>>& map, long long left, long long right,
                         long long start, long long end) {
    return std::any_of(map.begin(), map.end(), [&](const auto& columns) {
      return columns.second >= left && columns.second <= right && (columns.second < start || columns.second > end);
    });
  };
  for (std::size_t k = marks.size(); k-- > firstVoiceMarks;) {
    KExtendedObj* overlay = marks[k].first;
    if (overlay->GetKind() != KExtendedObj::kNumberedBracket) continue;
    const auto [from, to] = KLineTime::BracketColumns(*overlay);
    const auto lowerHolds = [&, from = from, to = to](const std::pair<KExtendedObj*, int>& mark) {
      const KExtendedObj* lower = mark.first;
      if (lower->GetKind() != KExtendedObj::kNumberedBracket || lower->GetText().View().substr(0, 1) == "-" ||
          TupletNumber(lower->GetText()) != TupletNumber(overlay->GetText()))
        return false;
      const auto [start, end] = KLineTime::BracketColumns(*lower);
      return start <= from && to <= end;
    };
    if (thirdVoice && std::any_of(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(firstVoiceMarks),
                                  lowerHolds)) {
      delete overlay;
      marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    for (std::size_t f = 0; f < firstVoiceMarks; ++f) {
      KExtendedObj* first = marks[f].first;
      if (first->GetKind() != KExtendedObj::kNumberedBracket ||
          TupletNumber(first->GetText()) != TupletNumber(overlay->GetText()))
        continue;
      const auto [start, end] = KLineTime::BracketColumns(*first);
      if (end < from || to < start) continue;
      const long long left = std::min(start, from);
      const long long right = std::max(end, to);
      if (strays(*maps[0], left, right, start, end) || strays(*maps[1], left, right, from, to)) continue;
      if (right - left > INT_MAX / kColumnWidth - 1 || left > INT_MAX) break;
      // Its text loses the sign that says a voice: it is of both.
      first->SetText(CString(TupletNumber(first->GetText())));
      first->SetPos(static_cast<int>(left));
      first->SetOffset(0, first->GetOffset().y);
      first->StretchTo(static_cast<int>((right - left + 1) * kColumnWidth - 4));
      marks[f].second = static_cast<int>(left);
      delete overlay;
      marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  }
}

std::vector<std::pair<int, int>> RestPiecesOf(int length, bool plainWholes);
bool NoStemsButRestsOrWholes(const KChord& chord);
int StemVoiceOf(const KChord& chord);

// Whether two columns of notes of one value that start together, one in
// each voice, sound for different times because a tuplet of one voice over
// that column alone scales one of them, and no tuplet the other voice read
// stands over its column (a tuplet of it elsewhere in the bar scales other
// notes): in one column, that bracket would stand over notes of both
// voices, and the staff's time would scale both voices' notes by it.
bool TupletsScaleApart(const VoiceColumn& a, const VoiceColumn& b, const std::vector<BarTuplet> tuplets[2]) {
  const KChord* upper = AsChord(a.object);
  const KChord* lower = AsChord(b.object);
  if (upper == nullptr || lower == nullptr || !HoldsNote(*upper) || !HoldsNote(*lower) || HoldsWholes(*upper) ||
      HoldsWholes(*lower))
    return false;
  const long long upperWritten = KLineTime::StepOf(*upper);
  const long long lowerWritten = KLineTime::StepOf(*lower);
  if (upperWritten <= 0 || upperWritten != lowerWritten || a.step == b.step) return false;
  const auto alone = [](const std::vector<BarTuplet>& voice, int pos) {
    return std::any_of(voice.begin(), voice.end(),
                       [pos](const BarTuplet& tuplet) { return tuplet.first == pos && tuplet.last == pos; });
  };
  const auto under = [](const std::vector<BarTuplet>& voice, int pos) {
    return std::any_of(voice.begin(), voice.end(),
                       [pos](const BarTuplet& tuplet) { return tuplet.first <= pos && pos <= tuplet.last; });
  };
  return (alone(tuplets[0], a.pos) && !under(tuplets[1], b.pos)) || (alone(tuplets[1], b.pos) && !under(tuplets[0], a.pos));
}

// A column of the first voice that holds rests, beside one of the second
// voice of whole notes or breves alone (no rest): the staff holds the
// whole notes to be the upper voice's and the rest the lower voice's.
bool RestBesideWholes(const VoiceColumn& rest, const VoiceColumn& wholes) {
  const KChord* rests = AsChord(rest.object);
  const KChord* notes = AsChord(wholes.object);
  if (rests == nullptr || notes == nullptr || !RestsOnly(*rests) || !NoStemsButRestsOrWholes(*notes))
    return false;
  for (int i = 0; i < notes->GetNoteCount(); ++i) {
    if (IsRestCode(notes->GetNote(i).code)) return false;
  }
  return true;
}

// Rests of both voices that start together, of different lengths: one
// column holds one rest for the staff, which would rest both voices as long
// as the longer one and bring the other voice's next notes late ("zD2 &
// z4"). The shorter rest stands alone in its column, where it rests both
// voices; the longer one keeps only what it lasts beyond that, in the rests
// that last it, to stand beside the other voice's next columns. (In a bar
// of no tuplet: a rest beside the other voice's tuplet would take its
// time.) The voices' columns at i and j start together. Whether it did.
bool ShortenLongerRest(std::vector<VoiceColumn>& first, std::size_t i, std::vector<VoiceColumn>& second,
                       std::size_t j) {
  const auto plainRest = [](const VoiceColumn& c) {
    const KChord* chord = AsChord(c.object);
    if (chord == nullptr || !RestsOnly(*chord) || c.step != KLineTime::StepOf(*chord)) return false;
    for (int k = 0; k < chord->GetNoteCount(); ++k) {
      const int code = chord->GetNote(k).code;
      if (!IsRestCode(code) && DotEighths(code) == 0) return false;
    }
    return true;
  };
  if (first[i].step == second[j].step || !plainRest(first[i]) || !plainRest(second[j])) return false;
  const bool firstLonger = first[i].step > second[j].step;
  std::vector<VoiceColumn>& voice = firstLonger ? first : second;
  const std::size_t at = firstLonger ? i : j;
  const int shorter = std::min(first[i].step, second[j].step);
  const std::vector<std::pair<int, int>> pieces = RestPiecesOf(voice[at].step - shorter, false);
  if (pieces.empty()) return false;
  auto* chord = AsChord(voice[at].object);
  int row = kMiddleRow;
  for (int k = 0; k < chord->GetNoteCount(); ++k) {
    if (IsRestCode(chord->GetNote(k).code)) row = chord->GetNote(k).position;
  }
  VoiceColumn piece = voice[at];
  piece.onset += shorter;
  std::vector<VoiceColumn> rests;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    KChord* rest = chord;
    if (k == 0) {
      while (chord->GetNoteCount() > 0) chord->RemoveEntry(chord->GetNoteCount() - 1);
    } else {
      rest = new KChord(chord->GetPos());
      piece.object = rest;
      piece.added = true;
      piece.gap = 1;
    }
    rest->AddNote(row, pieces[k].first);
    if (pieces[k].second != 0) rest->AddNote(row, pieces[k].second);
    piece.step = KLineTime::StepOf(*rest);
    rests.push_back(piece);
    piece.onset += piece.step;
  }
  // (The last rest is the one the voice's next column follows.)
  if (rests.size() > 1) std::swap(rests.front().gap, rests.back().gap);
  voice.erase(voice.begin() + static_cast<std::ptrdiff_t>(at));
  voice.insert(voice.begin() + static_cast<std::ptrdiff_t>(at), rests.begin(), rests.end());
  return true;
}

}  // namespace

bool MusicLineReader::OpensAfterLastNote(const OpenArc& arc) const {
  if (m_overlayMain == nullptr || arc.startVoice == ReadingVoice() || arc.start < m_barStartCol) return false;
  // (Before the overlay's first note of the bar, the slur opened in the
  // bar starts after the note the sign follows.)
  if (m_lastNoteColumn < m_barStartCol) return true;
  int opens = 0;
  if (m_barOverlaid) {
    const auto known = m_mergedOnsets.find(arc.start);
    if (known == m_mergedOnsets.end()) return false;
    opens = known->second;
  } else {
    opens = VoiceOnsets(*m_overlayMain, m_barStartCol, arc.start, m_barTuplets[0]).first;
  }
  return opens > VoiceOnsets(*m_line, m_barStartCol, m_lastNoteColumn, ReadingVoiceTuplets()).first;
}

std::vector<BarTuplet> MusicLineReader::ReadingVoiceTuplets() const {
  std::vector<BarTuplet> tuplets = m_barTuplets[ReadingVoice()];
  if (m_tupletSize > 0 && m_tupletCount > 0 && m_tupletTime > 0 && m_tupletVoice == ReadingVoice())
    tuplets.push_back({m_tupletFirst, m_tupletLast, m_tupletTime, m_tupletNumber});
  return tuplets;
}

std::pair<int, int> MusicLineReader::SlurStart(const OpenArc& arc) const {
  if (m_overlayMain == nullptr || arc.start < m_barStartCol) return {0, arc.start};
  if (arc.startVoice == ReadingVoice())
    return {1, VoiceOnsets(*m_line, m_barStartCol, arc.start, ReadingVoiceTuplets()).first};
  if (m_barOverlaid) {
    const auto known = m_mergedOnsets.find(arc.start);
    return {1, known == m_mergedOnsets.end() ? 0 : known->second};
  }
  return {1, VoiceOnsets(*m_overlayMain, m_barStartCol, arc.start, m_barTuplets[0]).first};
}

void MusicLineReader::CloseOverlayTupletPart() {
  CompleteColumn();
  if (m_tupletSize == 0 || m_tupletCount == 0 || m_tupletVoice != 1) return;
  // (So for one carried in from the first voice, where that voice's notes
  // before the tuplet start the bar and the overlay's part holds notes: the
  // bracket would scale them, "D(3D & c2|z" is D, then D, c2 and z. A part
  // of rests alone is left to go on. Not in a third voice whose bracket,
  // going on, would reach over the part of the voices before: "a & c(3a &
  // z|e" is the second voice's a and the third's z and e, the a under a
  // bracket of its own.)
  // A part of plain notes alone (no rest, whole note or breve, which the
  // line's time may give the first voice) in a bar of no other tuplet is
  // closed too, where the first voice goes on after it starts: a bracket
  // over the bar line from the bar's start would be read as the first
  // voice's in the bar, its notes scaled once already, and the overlay's
  // would keep their length ("(4ab & c|C" is a, b, c and C).
  const bool plainPart =
      m_tupletCarriedAlone && !HoldsRestOrWholeBetween(*m_line, m_tupletFirst, m_tupletLast + 1);
  if (m_tupletCarriedIn && ((!m_tupletCarriedLate && !plainPart) ||
                            !HoldsNoteBetween(*m_line, m_tupletFirst, m_tupletLast + 1)) &&
      !(m_barOverlaid && PartWouldReachOverTheirTuplet()))
    return;
  // ("GAg & c(2e2|c4" is e2 and c4, as ABC players count them: the
  // bar's e2 is the overlay's, c4 the first voice's after the bar.) Only
  // for one the overlay opened, where the first voice goes on after the
  // part starts: a bracket over the bar line from there would reach over
  // its notes, which are none of the tuplet. (One from columns that all
  // hold notes of both voices goes on over the bar line: the line's time
  // gives its first bar to the overlay's voice alone.)
  const int partStart = VoiceOnsets(*m_line, m_barStartCol, m_tupletFirst, m_barTuplets[1]).first;
  if (LastOnsetBefore() <= partStart) return;
  // (A third voice's part that starts a column with the voices before it
  // shares the lower voice's bracket there: it goes on over the bar line.)
  if (m_barOverlaid) {
    m_overlayPartPending = !PartMeetsVoicesBefore();
    return;
  }
  AddTupletBracket();
  m_tupletSize -= m_tupletCount;
  m_tupletCount = 0;
  m_tupletVoice = 0;
}

bool MusicLineReader::PartMeetsVoicesBefore() const {
  // (A tuplet of theirs in the bar scales columns the part's would join.)
  if (!m_state.continuedBarTuplets.empty()) return true;
  if (PartWouldReachOverTheirTuplet()) return false;
  CObList* marks = m_overlayMain->GetAttachments();
  for (POSITION node = marks->GetHeadPosition(); node != nullptr;) {
    const auto* mark = dynamic_cast<const KExtendedObj*>(marks->GetNext(node));
    if (mark != nullptr && mark->GetKind() == KExtendedObj::kNumberedBracket &&
        KLineTime::BracketColumns(*mark).second >= m_barStartCol)
      return true;
  }
  const std::set<int> onsets = OnsetsBefore(m_barStartCol, LLONG_MAX);
  const std::set<int> part = PartOnsets();
  return std::any_of(part.begin(), part.end(), [&onsets](int onset) { return onsets.count(onset) > 0; });
}

bool MusicLineReader::PartWouldReachOverTheirTuplet() const {
  // (Only for a tuplet the voices before opened, whose part in them is
  // under a bracket already.)
  if (!m_tupletCarriedIn) return false;
  const std::set<int> part = PartOnsets();
  if (part.empty()) return false;
  bool reaches = false;
  CObList* marks = m_overlayMain->GetAttachments();
  for (POSITION node = marks->GetHeadPosition(); node != nullptr;) {
    const auto* mark = dynamic_cast<const KExtendedObj*>(marks->GetNext(node));
    if (mark == nullptr || mark->GetKind() != KExtendedObj::kNumberedBracket) continue;
    const auto [first, last] = KLineTime::BracketColumns(*mark);
    if (first < m_barStartCol) continue;
    const std::set<int> under = OnsetsBefore(first, last);
    if (std::any_of(under.begin(), under.end(), [&part](int onset) { return part.count(onset) > 0; }))
      return false;
    reaches = reaches || (!under.empty() && *under.rbegin() > *part.begin());
  }
  return reaches;
}

std::set<int> MusicLineReader::PartOnsets() const {
  std::set<int> onsets;
  const CObList* part = m_line->GetObjList();
  for (POSITION node = part->GetHeadPosition(); node != nullptr;) {
    const KChord* chord = AsChord(static_cast<const KPosObj*>(part->GetNext(node)));
    if (chord == nullptr || chord->GetPos() < m_tupletFirst || chord->GetPos() > m_tupletLast ||
        KLineTime::StepOf(*chord) == 0)
      continue;
    onsets.insert(VoiceOnsets(*m_line, m_barStartCol, chord->GetPos(), m_barTuplets[1]).first);
  }
  return onsets;
}

std::set<int> MusicLineReader::OnsetsBefore(long long first, long long last) const {
  std::set<int> onsets;
  const CObList* before = m_overlayMain->GetObjList();
  for (POSITION node = before->GetHeadPosition(); node != nullptr;) {
    const KChord* chord = AsChord(static_cast<const KPosObj*>(before->GetNext(node)));
    if (chord == nullptr || chord->GetPos() < m_barStartCol || chord->GetPos() < first || chord->GetPos() > last ||
        KLineTime::StepOf(*chord) == 0)
      continue;
    const auto onset = m_mergedOnsets.find(chord->GetPos());
    if (onset != m_mergedOnsets.end()) onsets.insert(onset->second);
  }
  return onsets;
}

int MusicLineReader::LastOnsetBefore() const {
  if (!m_barOverlaid) return VoiceOnsets(*m_overlayMain, m_barStartCol, m_overlayMainEnd, m_barTuplets[0]).second;
  // The voices merged before a third do not follow one another: their
  // columns keep the onsets the merge gave them.
  int last = -1;
  const CObList* objects = m_overlayMain->GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const KChord* chord = AsChord(static_cast<const KPosObj*>(objects->GetNext(node)));
    if (chord == nullptr || chord->GetPos() < m_barStartCol || KLineTime::StepOf(*chord) == 0) continue;
    const auto onset = m_mergedOnsets.find(chord->GetPos());
    if (onset != m_mergedOnsets.end()) last = std::max(last, onset->second);
  }
  return last;
}

void MusicLineReader::ClosePendingOverlayPart(int column) {
  if (!m_overlayPartPending) return;
  m_overlayPartPending = false;
  AddTupletBracket(false);
  m_tupletSize -= m_tupletCount;
  m_tupletCount = 0;
  m_tupletVoice = 0;
  m_tupletFirst = column;
}

// Where a further voice's notes start with the voices before and sound on
// past a later onset where those stand apart by their accidentals (the
// upper voice's column, then the lower voice's), the two columns there are
// one again: joining the lower voice, the notes would hold its column there
// back until they end. So too at the onset they start with, where they hold
// a whole note or breve, which joins the upper voice's column and holds
// both voices. (The row then sounds at one pitch, as where the voices start
// the bar apart by their accidentals.) A further voice's rests hold no
// column back: the columns stay apart beside them.
void RejoinColumnsApartByAccidentals(std::vector<VoiceColumn>& first, std::size_t from, const VoiceColumn& joining,
                                     std::vector<std::pair<int, int>>& rejoined,
                                     std::vector<std::unique_ptr<KPosObj>>& dropped) {
  const KChord* notes = AsChord(joining.object);
  if (notes == nullptr || joining.step == 0 || !HoldsNote(*notes)) return;
  long long longest = 0;
  for (int k = 0; k < notes->GetNoteCount(); ++k) longest = std::max<long long>(longest, notes->GetNoteLength(k));
  const long long end = joining.onset + std::max<long long>(joining.step, longest);
  const bool wholes = HoldsWholes(*notes);
  for (std::size_t k = from; k + 1 < first.size() && first[k].onset < end; ++k) {
    VoiceColumn& upper = first[k];
    const VoiceColumn& lower = first[k + 1];
    KChord* kept = AsChord(upper.object);
    const KChord* gone = AsChord(lower.object);
    if ((upper.onset == joining.onset && !wholes) || lower.onset != upper.onset || upper.step == 0 || lower.step == 0 ||
        kept == nullptr || gone == nullptr || StemVoiceOf(*kept) != 1 || !AccidentalsClash(*kept, *gone) ||
        !NotesFitOneColumn(*kept, 0, *gone, 1))
      continue;
    std::vector<WrittenLength> written = WrittenLengths(*kept);
    for (const WrittenLength& note : WrittenLengths(*gone)) written.push_back(note);
    for (int n = 0; n < gone->GetNoteCount(); ++n) {
      const NotePair note = gone->GetNote(n);
      if (DotEighths(note.code) > 0 && HasDotOnRow(*kept, note.position)) continue;
      if (IsAccidentalCode(note.code) && HasEntry(*kept, note.position, note.code)) continue;
      kept->AddNote(note.position, note.code);
    }
    FitDots(*kept, written, *gone);
    upper.gap += lower.gap;
    rejoined.emplace_back(lower.pos, upper.pos);
    dropped.emplace_back(lower.object);
    first.erase(first.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  }
}

void MusicLineReader::MergeOverlay(bool barEnds) {
  // The slurs the first voice opened while the most were open, and that
  // neither it nor the voice read after it closed, open nothing: they would
  // go on past the bar as more open at once than the most.
  std::erase_if(m_arcs, [](const OpenArc& arc) { return arc.pastTheMost && arc.end < 0; });
  for (OpenArc& arc : m_arcs) arc.pastTheMost = false;
  if (m_overlayMain == nullptr) return;
  CompleteColumn();
  const bool thirdVoice = m_barOverlaid;
  // A unison's second head stands in a bar of no tuplet and no tie (a
  // column's tie holds each of its heads on).
  const bool unisonHeads =
      !m_barTupletRead &&
      std::none_of(m_arcs.begin(), m_arcs.end(), [](const OpenArc& arc) { return arc.tie; }) &&
      std::none_of(m_barSpans.begin(), m_barSpans.end(),
                   [](const KExtendedObj* span) { return span->GetKind() == KExtendedObj::kTie; });
  // The second head of a unison that the row's dot lengthens beyond the
  // upper voice's notes (UnisonUp) stands only where no voice of the bar's
  // text writes a tuplet, read yet or not, and (DropTiedDottedUnisons, once
  // the bar's voices are merged) no tie holds its column's notes on or
  // into them, so that the bar reads the same whichever voice writes the
  // tuplet or tie.
  const bool dottedUnisonHeads = !BarTextContinues();
  std::unique_ptr<KStaffLine> overlay = std::move(m_line);
  m_line = std::move(m_overlayMain);
  // Whether a voice's column (at its own position, before the merge) ties
  // its notes on: a tie the first voice closed is the line's mark already;
  // the overlay's wait among the open arcs.
  const auto tiedOn = [this](int voice, int column) {
    const bool open = std::any_of(m_arcs.begin(), m_arcs.end(), [&](const OpenArc& arc) {
      return arc.tie && arc.start == column && arc.startVoice == voice;
    });
    if (open || voice != 0) return open;
    return std::any_of(m_barSpans.begin(), m_barSpans.end(), [&](const KExtendedObj* span) {
      return span->GetKind() == KExtendedObj::kTie && !span->IsSlurOnly() && span->GetPos() == column;
    });
  };
  // A key change read in the overlay is the line's.
  if (overlay->TestFlags(KStaffLine::kFlagKeyChanges)) m_line->ModifyFlags(KStaffLine::kFlagKeyChanges, 1);
  // (A third voice meets the first two merged, whose tuplets are not
  // counted again.)
  // The pitches each voice's notes sound as read, which the merged bar keeps
  // in a bar of two voices, each of which reads its own accidentals, and
  // where the first voice changed the key: the overlay is read in the new
  // key from the bar's start, before the change's column. (In a bar of
  // three voices, of tuplets, or where the overlay changes the key, an
  // accidental of one voice acts on the other's notes after it, as the
  // staff reads a bar's accidentals, and so does a key change the overlay
  // reads on the first voice's notes after it, or on a third voice's.)
  // A tuplet was read in the bar, goes on into it, or stands on the staff
  // line (whose brackets may reach into the bar from a line before).
  const bool tuplets = m_barTupletRead || m_tupletSize > 0 || !m_state.continuedBarTuplets.empty() ||
                       HoldsTupletBracket(*m_line) || HoldsTupletBracket(*overlay);
  const bool lineKeyChange = HoldsKeyChange(*m_line, m_barStartCol);
  const bool overlayKeyChange = HoldsKeyChange(*overlay, m_barStartCol);
  const bool keyChange = !thirdVoice && (lineKeyChange || (barEnds && !tuplets && !overlayKeyChange));
  std::map<const KPosObj*, std::vector<std::pair<int, int>>> firstPitches;
  std::map<const KPosObj*, std::vector<std::pair<int, int>>> secondPitches;
  if (keyChange) {
    firstPitches = ColumnNotePitches(*m_line, m_barStartCol);
    secondPitches = ColumnNotePitches(*overlay, m_barStartCol);
  }
  std::vector<VoiceColumn> first = TakeVoice(*m_line, m_barStartCol, m_overlayMainEnd,
                                             m_barOverlaid ? std::vector<BarTuplet>() : m_barTuplets[0],
                                             m_barOverlaid ? &m_mergedOnsets : nullptr);
  std::vector<VoiceColumn> second = TakeVoice(*overlay, m_barStartCol, m_col, m_barTuplets[1]);
  std::vector<VoiceNotePitch> pitches;
  for (const auto& [voice, read] : {std::pair(&first, &firstPitches), std::pair(&second, &secondPitches)}) {
    for (const VoiceColumn& column : *voice) {
      const auto notes = read->find(column.object);
      if (notes == read->end()) continue;
      for (const auto& [row, pitch] : notes->second) pitches.push_back({column.onset, row, pitch});
    }
  }
  // The staff's voice of stems down (0) or up (1) each voice of the bar is
  // drawn with: the first voice's stems go up, unless before any note of the
  // bar a rest of it stands beside whole notes or breves alone of the second,
  // of another length ("z2A4 & c8"), which the staff holds to be the upper
  // voice's: there the voices change places, so that each goes on from its
  // own column, and each voice's tuplet brackets sign the voice it is drawn
  // in ("z & F8 (3def": the triplet goes on after F8). (Rests of both voices
  // are not parted in a bar of tuplets.)
  int stems[2] = {1, 0};
  bool notesPlaced = false;  // a column of notes is in the bar so far
  const bool plainBar =
      !m_barOverlaid && m_barTuplets[0].empty() && m_barTuplets[1].empty() && m_tupletSize == 0;
  // (The tuplets each voice read, by its own columns, for TupletsScaleApart,
  // which parts columns in a bar of two voices, no third following.)
  const std::vector<BarTuplet> voiceTuplets[2] = {m_barTuplets[0], m_barTuplets[1]};
  const bool twoVoicesAlone = barEnds && !m_barOverlaid;
  for (std::vector<BarTuplet>& read : m_barTuplets) read.clear();
  std::vector<std::pair<int, int>> firstMap;
  std::vector<std::pair<int, int>> secondMap;
  m_mergedOnsets.clear();
  int clocks[2] = {0, 0};  // (a third voice's) when the lower and the upper voice have ended
  // A third voice's columns (at their own positions) of rests that the
  // voices before it hold a column at already: nothing of them is left.
  std::vector<int> restsGone;
  // Its rests that only bring its first notes up to a column of the voices
  // before it (RestBringsThirdVoiceToAColumn): they leave nothing.
  std::vector<std::unique_ptr<KPosObj>> dropped;
  bool thirdVoiceNotes = false;  // the joining voice's notes placed so far
  // The voice joining is the bar's third and last.
  const bool lastOfThree = barEnds && m_barMerges == 1;
  // Where the two voices start a column together whose notes would not keep
  // their lengths in one column, each voice keeps a column of its own
  // there, as long as the staff holds the bar to be two voices by another
  // column: notes of both voices of different lengths, or a rest beside the
  // other voice's notes (else the columns would follow one another).
  // (Columns that start together with different accidentals on a row keep
  // apart as well, where the staff holds the bar to be two voices by a
  // column of no such clash.)
  // Whether two voices' columns that start together sound a row at
  // different pitches as each voice read it (its own accidentals, or an
  // accidental of one against the other's plain note).
  // (Not in a bar that changes the key: a voice's pitches as read alone
  // leave out the key change the other voice reads on its notes.)
  const bool barKeyChange = lineKeyChange || overlayKeyChange;
  const auto pitchesClash = [&](const KPosObj* upper, const KPosObj* lower) {
    if (barKeyChange) return false;
    const auto a = firstPitches.find(upper);
    const auto b = secondPitches.find(lower);
    if (a == firstPitches.end() || b == secondPitches.end()) return false;
    for (const auto& [row, pitch] : a->second) {
      for (const auto& [otherRow, otherPitch] : b->second) {
        if (row == otherRow && pitch != otherPitch) return true;
      }
    }
    return false;
  };
  bool apartByLength = false;
  bool apartByPitch = false;
  // When the columns that make the bar two voices so start.
  std::set<int> twoVoiceOnsets;
  for (std::size_t a = 0, b = 0; !m_barOverlaid && !apartByPitch && a < first.size() && b < second.size();) {
    if (first[a].onset != second[b].onset || first[a].step == 0 || second[b].step == 0) {
      (first[a].onset < second[b].onset || (first[a].onset == second[b].onset && first[a].step == 0) ? a : b) += 1;
      continue;
    }
    const KChord* upper = AsChord(first[a].object);
    const KChord* lower = AsChord(second[b].object);
    // (Columns of one value that a tuplet of one voice scales apart keep
    // apart only where another column makes the bar two voices: apart in a
    // bar of one voice, they would follow one another.)
    if (upper != nullptr && lower != nullptr &&
        (HoldsNote(*upper) != HoldsNote(*lower) ||
         (first[a].step != second[b].step && NotesFitOneColumn(*upper, 0, *lower, 1) &&
          !(twoVoicesAlone && TupletsScaleApart(first[a], second[b], voiceTuplets))))) {
      apartByLength = true;
      twoVoiceOnsets.insert(first[a].onset);
      apartByPitch = !AccidentalsClash(*upper, *lower) && !pitchesClash(first[a].object, second[b].object);
    }
    ++a;
    ++b;
  }
  // The upper voice's column at i and the lower voice's at j, which start
  // together, stand apart where the lower voice's column ties its notes on,
  // the upper voice's (which goes first) ties none, and a column tie would
  // hold the upper voice's unison on into its next notes
  // (ColumnTieWouldHoldUnison).
  const auto upperUnisonBesideLowerTie = [&](std::size_t i, std::size_t j) {
    const KChord* upper = AsChord(first[i].object);
    const KChord* lower = AsChord(second[j].object);
    const KChord* next = i + 1 < first.size() ? AsChord(first[i + 1].object) : nullptr;
    return upper != nullptr && lower != nullptr && next != nullptr &&
           first[i + 1].onset == first[i].onset + first[i].step &&
           std::any_of(twoVoiceOnsets.begin(), twoVoiceOnsets.end(),
                       [&](int at) { return at != first[i].onset; }) &&
           CanStartApart(*upper, *lower) && FirstGoesFirst(*upper, *lower) && tiedOn(1, second[j].pos) &&
           !tiedOn(0, first[i].pos) && ColumnTieWouldHoldUnison(*lower, *upper, *next);
  };
  // When notes of both voices start together that the staff holds to make
  // the bar two voices: of different values that sound for different
  // times, or a note of one voice beside a rest of the other.
  std::set<int> writtenApart;
  for (std::size_t a = 0, b = 0; !m_barOverlaid && a < first.size() && b < second.size();) {
    if (first[a].onset != second[b].onset || first[a].step == 0 || second[b].step == 0) {
      (first[a].onset < second[b].onset || (first[a].onset == second[b].onset && first[a].step == 0) ? a : b) += 1;
      continue;
    }
    const KChord* upper = AsChord(first[a].object);
    const KChord* lower = AsChord(second[b].object);
    if (upper != nullptr && lower != nullptr &&
        (HoldsNote(*upper) != HoldsNote(*lower) ||
         (HoldsNote(*upper) && first[a].step != second[b].step &&
          KLineTime::StepOf(*upper) != KLineTime::StepOf(*lower))))
      writtenApart.insert(first[a].onset);
    ++a;
    ++b;
  }
  // Which voice's column of the two that start together (0 the first, 1
  // the second; -1 neither) ends a tuplet of its voice over more columns
  // of it, beside notes of the other voice that no tuplet of theirs
  // scales. In one column, the bracket would stand over that voice's notes
  // at its end, and where the other voice has a note or rest in each column
  // under it (its notes move on while the tuplet's long note sounds), the
  // staff would take the bracket for that voice's and scale its notes
  // instead ("(2D3/2G & cdz/4c/2": D and G are the duplet's, c and d keep
  // their length).
  // (Not in a bar with grace notes or a signature change, which stand
  // between the columns of the voices by where each voice has them.)
  const bool untimedColumns =
      std::any_of(first.begin(), first.end(), [](const VoiceColumn& c) { return c.step == 0; }) ||
      std::any_of(second.begin(), second.end(), [](const VoiceColumn& c) { return c.step == 0; });
  const auto tupletEndsBeside = [&](const VoiceColumn& a, const VoiceColumn& b) {
    const KChord* upper = AsChord(a.object);
    const KChord* lower = AsChord(b.object);
    // (The bar is two voices by another column: else the two would follow
    // one another.)
    const bool apartElsewhere =
        std::any_of(writtenApart.begin(), writtenApart.end(), [&a](int onset) { return onset != a.onset; });
    if (m_barOverlaid || untimedColumns || !apartElsewhere || upper == nullptr || lower == nullptr ||
        !HoldsNote(*upper) || !HoldsNote(*lower) || HoldsWholes(*upper) || HoldsWholes(*lower))
      return -1;
    const auto onsetOf = [](const std::vector<VoiceColumn>& voice, int pos) {
      for (const VoiceColumn& column : voice) {
        if (column.pos >= pos) return column.onset;
      }
      return voice.empty() ? 0 : voice.back().onset;
    };
    // (Of a tuplet that began in the bar: one that goes on into it from the
    // bar before has its bracket's start there. Where a tuplet of the other
    // voice sounds while this one does, the staff tells the two brackets'
    // voices apart by their signs.)
    const auto alone = [&](int voice, int pos) {
      const std::vector<BarTuplet>& own = voiceTuplets[voice];
      const auto tuplet = std::find_if(own.begin(), own.end(), [&](const BarTuplet& t) {
        return t.last == pos && t.first < pos && t.first >= m_barStartCol;
      });
      if (tuplet == own.end()) return false;
      const std::vector<VoiceColumn>& columns = voice == 0 ? first : second;
      const std::vector<VoiceColumn>& others = voice == 0 ? second : first;
      const int start = onsetOf(columns, tuplet->first);
      const int end = onsetOf(columns, tuplet->last);
      return std::none_of(voiceTuplets[1 - voice].begin(), voiceTuplets[1 - voice].end(),
                          [&](const BarTuplet& other) {
                            return onsetOf(others, other.first) <= end && onsetOf(others, other.last) >= start;
                          });
    };
    if (alone(0, a.pos)) return 0;
    if (alone(1, b.pos)) return 1;
    return -1;
  };
  // A column of the voices before that ends a tuplet bracket begun in the
  // bar, with a column of theirs after it that starts together with it:
  // they stood apart so that the bracket ends on its voice's notes alone
  // (tupletEndsBeside), and a further voice's notes join the column after.
  const auto endsBracketApart = [&](std::size_t i) {
    if (!m_barOverlaid || i + 1 >= first.size() || first[i + 1].onset != first[i].onset || first[i + 1].step == 0)
      return false;
    const CObList* marks = m_line->GetAttachments();
    for (POSITION node = marks != nullptr ? marks->GetHeadPosition() : nullptr; node != nullptr;) {
      const auto* mark = dynamic_cast<const KExtendedObj*>(marks->GetNext(node));
      if (mark == nullptr || mark->GetKind() != KExtendedObj::kNumberedBracket) continue;
      const auto [from, to] = KLineTime::BracketColumns(*mark);
      if (from >= m_barStartCol && from < first[i].pos && to == first[i].pos) return true;
    }
    return false;
  };
  // A column at each onset of either voice; the notes of both voices that
  // start together share one, each voice with its own stems.
  int pos = m_barStartCol;
  std::size_t i = 0;
  std::size_t j = 0;
  CObList* objects = m_line->GetObjList();
  // Columns of the voices before that stood apart by their accidentals and
  // are one column again (their positions: the one gone, the one kept).
  std::vector<std::pair<int, int>> rejoined;
  while (i < first.size() || j < second.size()) {
    bool takeFirst = j == second.size();
    bool takeSecond = i == first.size();
    if (!takeFirst && !takeSecond && m_barOverlaid && first[i].onset == second[j].onset)
      RejoinColumnsApartByAccidentals(first, i, second[j], rejoined, dropped);
    if (!takeFirst && !takeSecond) {
      const VoiceColumn& a = first[i];
      const VoiceColumn& b = second[j];
      if (a.onset != b.onset) {
        takeFirst = a.onset < b.onset;
        takeSecond = !takeFirst;
      } else if (a.step == 0) {
        takeFirst = true;
      } else if (b.step == 0) {
        takeSecond = true;
      } else if (m_barOverlaid && i + 1 < first.size() && first[i + 1].onset == a.onset && first[i + 1].step > 0 &&
                 AsChord(a.object) != nullptr && StemVoiceOf(*AsChord(a.object)) == 1 &&
                 AsChord(first[i + 1].object) != nullptr && AsChord(b.object) != nullptr &&
                 (AccidentalsClash(*AsChord(a.object), *AsChord(first[i + 1].object)) ||
                  (DotOfOneOfAUnison(*AsChord(a.object), *AsChord(first[i + 1].object)) &&
                   !SharesARow(*AsChord(b.object), *AsChord(first[i + 1].object)) &&
                   !NotesFitOneColumn(*AsChord(a.object), 0, *AsChord(first[i + 1].object), 1))) &&
                 !HoldsWholes(*AsChord(b.object))) {
        // The voices before stand apart here by their accidentals alone,
        // each in a column of its own, the upper voice's first: a further
        // voice's notes join the lower voice's column after it, as in the
        // upper voice's they would hold the lower voice back until they
        // end. (A whole note or breve, which both voices hold, stays with
        // the first.) So do they where they stand apart because the dot of
        // one voice's note would lengthen the other voice's unison of its
        // value too, unless the further voice's notes stand on a row of the
        // lower voice's column.
        takeFirst = true;
      } else if (const int onset = a.onset; plainBar && ShortenLongerRest(first, i, second, j)) {
        takeFirst = first[i].onset == onset;
        takeSecond = !takeFirst;
      } else if (apartByLength && AsChord(a.object) != nullptr && AsChord(b.object) != nullptr &&
                 (!NotesFitOneColumn(*AsChord(a.object), 1 - stems[0], *AsChord(b.object), 1 - stems[1]) ||
                  (twoVoicesAlone && TupletsScaleApart(a, b, voiceTuplets)))) {
        // Each voice's notes keep their lengths in a column of their own.
        takeFirst = FirstGoesFirst(*AsChord(a.object), *AsChord(b.object));
        takeSecond = !takeFirst;
      } else if (endsBracketApart(i) && AsChord(b.object) != nullptr && !HoldsWholes(*AsChord(b.object))) {
        // A further voice's notes join the column after the one that ends
        // the bracket: in it, they would stand under the bracket.
        takeFirst = true;
      } else if (const int ending = tupletEndsBeside(a, b); ending >= 0) {
        // The tuplet's last column goes first, the other voice's after it.
        takeFirst = ending == 0;
        takeSecond = !takeFirst;
      } else if (twoVoicesAlone && plainBar && upperUnisonBesideLowerTie(i, j)) {
        // A tie of the lower voice from notes beside a unison of the upper
        // voice, whose next notes strike that pitch again when the unison
        // ends: in one column, the column's tie would hold the upper voice's
        // note on into them too, which its voice does not tie. Each voice
        // keeps a column of its own, the upper voice's first, where another
        // column holds the bar to be two voices (else the two would follow
        // one another).
        takeFirst = true;
      } else if (apartByPitch && (barEnds || a.onset > 0) && AsChord(a.object) != nullptr &&
                 AsChord(b.object) != nullptr &&
                 CanStartApart(*AsChord(a.object), *AsChord(b.object)) &&
                 (AccidentalsClash(*AsChord(a.object), *AsChord(b.object)) || pitchesClash(a.object, b.object))) {
        // So do they their pitches. Where further voices of the bar follow,
        // only after the bar's first column: each of them starts there too,
        // and one whose note there clashes with the upper voice's would
        // have no column of its own (later, their notes join the lower
        // voice's column; see RejoinColumnsApartByAccidentals for those
        // that sound over it).
        takeFirst = FirstGoesFirst(*AsChord(a.object), *AsChord(b.object));
        takeSecond = !takeFirst;
      } else {
        takeFirst = takeSecond = true;
        // (Later in a bar of no tuplet too: the voices are level where
        // both have a column, and from there each goes on from its own.
        // Not where the rest is just as long as the whole notes: the
        // voices are level again when both end, each goes on from that
        // time in any place, and the second voice keeps its stems down,
        // as the writer gives that voice the notes of stems down.)
        if (!m_barOverlaid && (!notesPlaced || plainBar) && a.step != b.step && RestBesideWholes(a, b)) {
          stems[0] = 0;
          stems[1] = 1;
        }
      }
    }
    if (takeSecond && !takeFirst && m_barOverlaid && !tuplets && !thirdVoiceNotes &&
        RestBringsThirdVoiceToAColumn(first, i, second, j)) {
      secondMap.emplace_back(second[j].pos, pos);
      dropped.emplace_back(second[j].object);
      ++j;
      continue;
    }
    if (const KChord* own = takeSecond ? AsChord(second[j].object) : nullptr; own != nullptr && HoldsNote(*own))
      thirdVoiceNotes = true;
    int gap = 1;
    KPosObj* column = nullptr;
    std::vector<WrittenLength> unisons;  // the joining voice's notes its chord writes twice
    int restKeptUntil = 0;  // a third voice's rest kept in the column: when the lower voice ends with it
    if (takeFirst) {
      column = first[i].object;
      // The first voice's stems go up; a third voice leaves the two as they are.
      if (KChord* chord = AsChord(column); chord != nullptr && !m_barOverlaid) SetStems(*chord, 1 - stems[0]);
      if (!first[i].added) firstMap.emplace_back(first[i].pos, pos);
      for (const auto& [gone, kept] : rejoined) {
        if (kept == first[i].pos) firstMap.emplace_back(gone, pos);
      }
      gap = first[i].gap;
    }
    if (takeSecond) {
      KPosObj* own = second[j].object;
      KChord* chord = AsChord(own);
      const KChord* shared = takeFirst ? AsChord(column) : nullptr;
      const bool upper = m_barOverlaid && chord != nullptr && (takeFirst == (shared != nullptr)) &&
                         (JoinsUpperVoice(shared, *chord, second[j].onset, second[j].step, clocks,
                                          lastOfThree && !tuplets && LowerVoiceGoesOn(first, i, second[j].onset)) ||
                          (lastOfThree && !tuplets && shared != nullptr && !TimedColumnFollows(second, j + 1) &&
                           JoinsUpperBesideLowerRest(*shared, *chord, second[j].step)));
      if (lastOfThree && !upper && shared != nullptr && chord != nullptr && !tuplets && j + 1 < second.size() &&
          !tiedOn(0, first[i].pos) && !TimedColumnFollows(first, i + 1) && LowerNotesGoUp(*shared, *chord))
        TurnLowerNotesUp(*AsChord(column));
      // (A third voice's rest that brings its notes in while those of the
      // voices before still sound keeps its time.)
      const ThirdVoiceRest restKept = lastOfThree && shared != nullptr && !tuplets && !tiedOn(0, first[i].pos) &&
                                              !TimedColumnFollows(first, i + 1)
                                          ? KeepsThirdVoiceRest(*shared, second, j, clocks)
                                          : ThirdVoiceRest::kGone;
      if (restKept == ThirdVoiceRest::kRestTurnsLowerUp) TurnLowerNotesUp(*AsChord(column));
      if (restKept != ThirdVoiceRest::kGone) restKeptUntil = second[j].onset + second[j].step;
      if (chord != nullptr) SetStems(*chord, upper ? 0 : 1 - stems[1]);
      for (int k = 0; chord != nullptr && k < chord->GetNoteCount(); ++k) {
        const NotePair note = chord->GetNote(k);
        const std::pair<int, int> at(second[j].pos, note.position);
        if (NoteCodeTicks(note.code) > 0 && (unisonHeads || dottedUnisonHeads) &&
            std::find(m_overlayUnisons.begin(), m_overlayUnisons.end(), at) != m_overlayUnisons.end())
          unisons.push_back({note.position, note.code, chord->GetNoteLength(k)});
      }
      if (!second[j].added) secondMap.emplace_back(second[j].pos, pos);
      gap = std::max(gap, second[j].gap);
      if (column == nullptr) {
        column = own;
      } else {
        KChord* shared = AsChord(column);
        // A rest of one voice beside notes of the other keeps its dot to
        // itself, and takes none of theirs.
        if (shared != nullptr && chord != nullptr && !m_barOverlaid) {
          if (RestsOnly(*shared) && !RestsOnly(*chord)) MoveRows(*shared, RowsClearOfDots(*shared, *chord, true));
          if (RestsOnly(*chord) && !RestsOnly(*shared)) MoveRows(*chord, RowsClearOfDots(*chord, *shared, false));
        }
        if (shared != nullptr && chord != nullptr) {
          if (m_barOverlaid) MoveRestsClearOf(*shared, *chord);
          std::vector<WrittenLength> written = WrittenLengths(*shared);
          for (const WrittenLength& note : WrittenLengths(*chord)) written.push_back(note);
          std::vector<WrittenLength> besideHeads;  // a third voice's notes beside a head of their value
          bool added = false;
          for (int k = 0; k < chord->GetNoteCount(); ++k) {
            const NotePair note = chord->GetNote(k);
            // A row holds one dot and one accidental, whichever voice's
            // notes stand on it: a second would read as a double dot, or
            // add to the accidental.
            if (DotEighths(note.code) > 0 && HasDotOnRow(*shared, note.position)) continue;
            if (note.code >= AccidentalCode(0) && note.code <= AccidentalCode(-2) &&
                HasEntry(*shared, note.position, note.code))
              continue;
            // A third voice's rest (with its dot) where the voices before it
            // have a column only keeps that voice's time: the column is theirs.
            if (m_barOverlaid && restKept == ThirdVoiceRest::kGone &&
                (IsRestCode(note.code) || DotEighths(note.code) > 0) && OnlyRestOnRow(*chord, note.position))
              continue;
            // A third voice's note where the lower voice has the same note
            // is one head, or sounds too as the upper voice's head on the
            // row where that can stand (UnisonUp: "c & B & B" strikes B
            // twice).
            if (NoteCodeTicks(note.code) > 0 && HasEntry(*shared, note.position, note.code)) {
              if ((note.code == KChord::kWholeNote || note.code == KChord::kBreve) &&
                  tiedOn(0, first[i].pos) && tiedOn(1, second[j].pos))
                m_sharedWholes.emplace_back(shared, note.position);
              if ((unisonHeads || dottedUnisonHeads) &&
                  UnisonUp(*shared, note.position, note.code, chord->GetNoteLength(k), unisonHeads,
                           dottedUnisonHeads))
                m_dottedUnisons.emplace_back(shared, note.position, note.code - 1);
              continue;
            }
            if (m_barOverlaid && NoteCodeTicks(note.code) > 0 && !IsRestCode(note.code) &&
                note.code < KChord::kWholeNote && HasEntry(*shared, note.position, note.code ^ 1) &&
                !HoldsDot(*chord))
              besideHeads.push_back({note.position, note.code, chord->GetNoteLength(k)});
            shared->AddNote(note.position, note.code);
            added = true;
          }
          if (m_barOverlaid && !added && RestsOnly(*chord)) restsGone.push_back(second[j].pos);
          FitDots(*shared, written, *chord);
          // A third voice's head beside the other voices' head of its pitch
          // and value that their dot lengthens by half is one head with theirs
          // ("c2 & B3 & B2"): the dot would lengthen both.
          for (const WrittenLength& note : besideHeads) {
            for (int e = 0; e < shared->GetNoteCount(); ++e) {
              const NotePair entry = shared->GetNote(e);
              if (entry.position == note.row && entry.code == note.code &&
                  shared->GetNoteLength(e) * 2 == note.length * 3) {
                shared->RemoveEntry(e);
                break;
              }
            }
          }
        }
        delete own;
      }
    }
    if (KChord* merged = AsChord(column); merged != nullptr) {
      for (const WrittenLength& note : unisons) {
        if (UnisonUp(*merged, note.row, note.code, note.length, unisonHeads, dottedUnisonHeads))
          m_dottedUnisons.emplace_back(merged, note.row, note.code - 1);
      }
    }
    column->SetPos(pos);
    const int onset = takeFirst ? first[i].onset : second[j].onset;
    m_mergedOnsets[pos] = onset;
    // When each voice has ended (a rest alone is the rest of the voice that
    // is behind, of both when they are level).
    if (const KChord* merged = AsChord(column); merged != nullptr && m_barOverlaid) {
      int steps[2];
      VoiceSteps(*merged, steps);
      if (steps[0] == 0 && steps[1] == 0 && !KLineTime::IsGraceColumn(*merged) &&
          KLineTime::StepOf(*merged) > 0) {
        const int behind = std::min(clocks[0], clocks[1]);
        for (int& clock : clocks) {
          if (clock == behind) clock = std::max(clock, onset + KLineTime::StepOf(*merged));
        }
      }
      for (int v = 0; v < 2; ++v) {
        if (steps[v] > 0) clocks[v] = std::max(clocks[v], onset + steps[v]);
      }
      if (restKeptUntil > 0) clocks[0] = restKeptUntil;
    }
    if (const KChord* merged = AsChord(column); merged != nullptr && HoldsNote(*merged)) notesPlaced = true;
    objects->AddTail(column);
    pos += gap;
    i += takeFirst ? 1 : 0;
    j += takeSecond ? 1 : 0;
  }
  m_overlayUnisons.clear();
  m_line->UpdateTimeSigCache();
  if (keyChange) KeepVoicePitches(*m_line, m_barStartCol, m_mergedOnsets, pitches);
  // The marks of both voices move with their notes.
  std::vector<std::pair<KExtendedObj*, int>> marks;
  // One from an earlier bar may end in this one: it was added while this
  // bar was read.
  for (KExtendedObj* span : m_barSpans) {
    if (span->GetPos() < m_barStartCol) StretchToMergedColumns(*span, firstMap);
  }
  // The bar's own marks are the line's last ones (they are kept in column
  // order).
  CObList* own = m_line->GetAttachments();
  for (POSITION node = own->GetTailPosition(); node != nullptr;) {
    const POSITION here = node;
    auto* mark = static_cast<KExtendedObj*>(own->GetPrev(node));
    if (mark->GetPos() < m_barStartCol) break;
    own->RemoveAt(here);
    marks.emplace_back(mark, MapColumn(firstMap, mark->GetPos()));
    StretchToMergedColumns(*mark, firstMap);
  }
  std::reverse(marks.begin(), marks.end());
  const std::size_t firstVoiceMarks = marks.size();
  CObList* overlayMarks = overlay->GetAttachments();
  while (!overlayMarks->IsEmpty()) {
    auto* mark = static_cast<KExtendedObj*>(overlayMarks->RemoveHead());
    // A third voice's tuplet over its rests alone that are gone scales
    // nothing of that voice: on the column they joined it would scale the
    // lower voice's notes there ("(3::4dezz & [EF]F & (3:1:1z4D2": the
    // rest brings D in late; E and F keep their lengths). (Not the part of a
    // tuplet that went on into the voice: it counts those rests.)
    const auto [from, to] = KLineTime::BracketColumns(*mark);
    if (mark->GetKind() == KExtendedObj::kNumberedBracket && !restsGone.empty() &&
        !(m_overlayTupletCarried && from == m_barStartCol)) {
      int under = 0;
      int gone = 0;
      for (const VoiceColumn& c : second) {
        if (c.pos < from || c.pos > to || c.step == 0) continue;
        ++under;
        if (std::find(restsGone.begin(), restsGone.end(), c.pos) != restsGone.end()) ++gone;
      }
      if (under > 0 && gone == under) {
        delete mark;
        continue;
      }
    }
    marks.emplace_back(mark, MapColumn(secondMap, mark->GetPos()));
    StretchToMergedColumns(*mark, secondMap);
  }
  for (auto& [mark, pos] : marks) mark->SetPos(pos);
  const std::vector<std::pair<int, int>>* maps[2] = {&firstMap, &secondMap};
  // (Not yet where a fourth voice follows: it meets the brackets as they
  // were joined before.)
  JoinVoiceTuplets(marks, firstVoiceMarks, maps, thirdVoice && barEnds);
  // (A tuplet an overlay left open past a bar line starts before the bar.)
  for (const auto& [mark, pos] : marks) {
    if (mark->GetPos() < m_barStartCol && std::find(m_barSpans.begin(), m_barSpans.end(), mark) == m_barSpans.end())
      m_barSpans.push_back(mark);
  }
  // A tuplet of the overlay alone is of the voice of stems down (of stems
  // up where the voices changed places, and the first voice's then of stems
  // down): its sign says so where the line's time could not tell it from the
  // columns under it (a tuplet of the first voice beside it, say).
  for (std::size_t k = 0; k < marks.size(); ++k) {
    KExtendedObj* mark = marks[k].first;
    const bool lower = stems[k < firstVoiceMarks ? 0 : 1] == 0;
    if (mark->GetKind() != KExtendedObj::kNumberedBracket || (k < firstVoiceMarks && !lower)) continue;
    CString text = mark->GetText();
    if (text.GetLength() > 0 && text[0] == (lower ? '-' : '+')) {
      text.SetAt(0, lower ? '+' : '-');
      mark->SetText(text);
    }
  }
  // Each goes before those already at its column: the last first, so that
  // the marks of one column (chord names written in a row) keep their order.
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) m_line->AddAttachment(it->first);
  // So does a tuplet still open in either voice.
  if (m_tupletSize > 0 && m_tupletFirst >= m_barStartCol)
    m_tupletFirst = MapColumn(m_tupletVoice == 0 ? firstMap : secondMap, m_tupletFirst);
  if (m_tupletSize > 0 && m_tupletCount > 0 && m_tupletLast >= m_barStartCol)
    m_tupletLast = MapColumn(m_tupletVoice == 0 ? firstMap : secondMap, m_tupletLast);
  // So does an ending opened in either voice.
  if (m_ending > 0 && m_endingFirst >= m_barStartCol)
    m_endingFirst = MapColumn(m_endingVoice == 0 ? firstMap : secondMap, m_endingFirst);
  m_endingVoice = 0;
  // Ties and slurs of either voice go on from (and end at) their new columns.
  for (OpenArc& arc : m_arcs) {
    if (arc.start >= m_barStartCol)
      arc.start = MapColumn(arc.startVoice == 0 ? firstMap : secondMap, arc.start);
    if (arc.end >= m_barStartCol) arc.end = MapColumn(arc.endVoice == 0 ? firstMap : secondMap, arc.end);
    if (arc.end >= 0) arc.end = std::max(arc.start, arc.end);
    arc.startVoice = arc.endVoice = 0;
  }
  DropTiedDottedUnisons();
  JoinTiedUnisons();
  m_barOverlaid = true;
  ++m_barMerges;
  if (m_lastNoteColumn >= m_barStartCol) m_lastNoteColumn = std::max(m_barStartCol, pos - 1);
  m_col = pos;
  if (barEnds) PadVoicesBehind(thirdVoice);
  m_groupStart = true;
  m_groupDirection = 0;
  m_previousJoinable = false;
  OpenColumn();
}

namespace {

// Whether the dot lengthens the rest by whole ticks (a 32nd rest with three
// dots would last 112.5, cut to 112, and a voice resting so would drift).
bool ExactlyDotted(int code, int dot) {
  return dot == 0 || NoteCodeTicks(code) * DotEighths(dot) % kPlainEighths == 0;
}

// The rests, longest first, that last a length (rounded up to a 64th);
// with plainWholes the whole rests among them take no dot.
std::vector<std::pair<int, int>> RestPiecesOf(int length, bool plainWholes) {
  std::vector<std::pair<int, int>> pieces;  // rest code, dot code (0: none)
  const int shortest = NoteCodeTicks(20);
  while (length > 0 && pieces.size() < kMaxPieces) {
    const int code = std::max(kWholeRestCode, AbcRestCodeForLength(std::max(length, shortest)));
    int dot = 0;
    for (int d = 3; d >= 1 && dot == 0 && !(plainWholes && code == kWholeRestCode); --d) {
      if (ExactlyDotted(code, kDotCodes[d]) && length >= DottedTicks(NoteCodeTicks(code), kDotCodes[d]))
        dot = kDotCodes[d];
    }
    pieces.emplace_back(code, dot);
    length -= static_cast<int>(DottedTicks(NoteCodeTicks(code), dot));
  }
  return pieces;
}

// Whether a note of the voice (0 the lower, 1 the upper; a whole note or
// a breve is of both) in a column before `column` still sounds at `when`:
// then the voice has not ended, though the line's time says so, as it
// times a column of notes of different lengths by its shortest.
bool StillSounds(const KLineTime& time, int column, int voice, int when) {
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos >= column) break;
    if (c.kind != KColumnTime::Kind::kNotes || c.chord == nullptr) continue;
    // (A whole note beside notes of the voice is the other voice's.)
    const auto ofVoice = [voice](int code) {
      return code >= 0 && code < KChord::kWholeNote && code % 2 == (voice == 0 ? 1 : 0);
    };
    // (Nor is one alone where the line's time gave it to the other voice.)
    bool stems = false;
    for (int i = 0; i < c.chord->GetNoteCount(); ++i) stems = stems || ofVoice(c.chord->GetNote(i).code);
    const bool wholes = !stems && c.voiceEnd[voice] == c.start + c.length[voice];
    for (int i = 0; i < c.chord->GetNoteCount(); ++i) {
      if (!ofVoice(c.chord->GetNote(i).code) && (!wholes || !KLineTime::InBothVoices(*c.chord, i))) continue;
      long long length = c.chord->GetNoteLength(i);
      if (c.tupletNum != c.tupletDen && (c.tupletVoice < 0 || c.tupletVoice == voice))
        length = length * c.tupletNum / c.tupletDen;
      if (c.start + length > when) return true;
    }
  }
  return false;
}

// Whether two columns hold sounding notes on one row.
bool NotesShareARow(const KChord& one, const KChord& other) {
  for (int i = 0; i < one.GetNoteCount(); ++i) {
    if (!IsSoundingNote(one.GetNote(i).code)) continue;
    for (int j = 0; j < other.GetNoteCount(); ++j) {
      if (IsSoundingNote(other.GetNote(j).code) && other.GetNote(j).position == one.GetNote(i).position) return true;
    }
  }
  return false;
}

// The voice of a column's notes of a stem (0 the lower, stems down; 1 the
// upper), or -1: none, or notes of both.
int StemVoiceOf(const KChord& chord) {
  int voice = -1;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (code < 0 || code >= KChord::kWholeNote) continue;
    const int own = code % 2 == 1 ? 0 : 1;
    if (voice >= 0 && voice != own) return -1;
    voice = own;
  }
  return voice;
}

// A column of rests, or of whole notes and breves, with no note of a stem.
bool NoStemsButRestsOrWholes(const KChord& chord) {
  bool any = false;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (code >= 0 && code < KChord::kWholeNote) return false;
    any = any || IsRestCode(code) || code == KChord::kWholeNote || code == KChord::kBreve;
  }
  return any;
}

// The shortest rest (code, dot code) longer than `ticks` by at most `more`,
// of an eighth or longer (so that the voice's rests after it keep to the
// values its other notes and rests have).
std::optional<std::pair<int, int>> RestValueAbove(int ticks, int more) {
  std::optional<std::pair<int, int>> best;
  long long bestTicks = 0;
  for (int code = kWholeRestCode; code <= kWholeRestCode + 3; ++code) {
    for (const int dot : kDotCodes) {
      const long long value = DottedTicks(NoteCodeTicks(code), dot);
      if (ExactlyDotted(code, dot) && value > ticks && value - ticks <= more &&
          (!best || value < bestTicks)) {
        best = std::pair<int, int>(code, dot);
        bestTicks = value;
      }
    }
  }
  return best;
}

// Whether the column before `late` holds whole notes or breves alone of two
// lengths, the longer ones lasting up to when the late column is due and the
// shorter ones ending where the line's time starts it: a bar whose voices
// both hold such notes reads as one voice, and a column of them is timed by
// its shortest note ("f32g & d8 & C40": f's second breve would sound when
// the whole d ends, not when the first breve does). The answer says whether the
// shorter notes stand above the longer ones.
std::optional<bool> ShorterWholesEndEarly(const KColumnTime& before, const KColumnTime& late, int due) {
  if (before.kind != KColumnTime::Kind::kNotes || !before.wholesOnly || before.twoVoices || late.twoVoices ||
      before.rest != 0 || late.start >= due || before.chord == nullptr)
    return std::nullopt;
  std::optional<int> shorterRow;
  std::optional<int> longerRow;
  for (int i = 0; i < before.chord->GetNoteCount(); ++i) {
    const NotePair entry = before.chord->GetNote(i);
    if (!IsSoundingNote(entry.code)) continue;
    const int end = before.start + before.NoteTicks(*before.chord, i);
    if (end == late.start) {
      shorterRow = shorterRow ? std::max(*shorterRow, entry.position) : entry.position;
    } else if (end == due) {
      longerRow = longerRow ? std::min(*longerRow, entry.position) : entry.position;
    } else {
      return std::nullopt;
    }
  }
  if (!shorterRow || !longerRow) return std::nullopt;
  return *shorterRow < *longerRow;
}

// Whether the bar's last column of notes before `late` holds whole notes
// or breves alone (no rest) that the line's time gives to `voice`, or notes
// of that voice's stems, which end when `late` is due: its notes go on from
// them, with no rest of their own between.
bool GoesOnFromOtherVoice(const KLineTime& time, const KColumnTime& late, int voice, int due) {
  const KColumnTime* notes = nullptr;
  for (const KColumnTime& c : time.Columns()) {
    if (&c == &late) break;
    if (c.kind == KColumnTime::Kind::kBar) notes = nullptr;
    if (c.kind == KColumnTime::Kind::kNotes) notes = &c;
  }
  if (notes == nullptr || notes->chord == nullptr || notes->rest != 0 || notes->voiceEnd[voice] != due)
    return false;
  if (notes->wholesOnly) return notes->voiceEnd[voice] == notes->start + notes->length[voice];
  return StemVoiceOf(*notes->chord) == voice;
}

}  // namespace

// On the staff a rest alone in its column, or a whole note or breve alone,
// is the voice's that is behind there (both voices' where they are level).
// When the voice that has fallen behind is not the one the column was read
// in, that voice has ended before it ("e & z16 e2": the first voice's e
// ends long before the second voice's second bar of rest): it rests from
// its end up to the column, so that the column keeps the time of its own
// voice, and the notes after it theirs.
void MusicLineReader::PadVoicesBehind(bool thirdVoice) {
  constexpr int kMaxPads = 16;  // columns of rests given to one bar's voices
  // (Only a bar that holds such a column is timed.)
  bool alone = thirdVoice;
  const CObList* objects = m_line->GetObjList();
  for (POSITION node = objects->GetTailPosition(); node != nullptr && !alone;) {
    const auto* object = static_cast<const KPosObj*>(objects->GetPrev(node));
    if (object->GetPos() < m_barStartCol) break;
    const KChord* chord = AsChord(object);
    alone = chord != nullptr && !chord->IsBarColumn() && NoStemsButRestsOrWholes(*chord);
  }
  constexpr int kMaxTurns = 64;  // columns whose stems turn so
  int turned = 0;
  // The last rests given: their first column and count, the column they
  // lead to (where it stands after them), their voice and where they start;
  // and, once the line's time is found to scale them, heard and written
  // ticks of that time (1 and 1 until then).
  struct Pad {
    int first = -1;
    int count = 0;
    int late = -1;
    int voice = -1;
    int start = 0;
    int heard = 1;
    int written = 1;
  } lastPad;
  for (int padded = 0; padded < kMaxPads && alone;) {
    KLineTimeOptions options;
    options.from = m_barStartCol;
    const std::vector<const KExtendedObj*> marks = BarMarks();
    options.marks = &marks;
    const KLineTime time(*m_line, options);
    const KColumnTime* first = nullptr;   // the bar's first timed column
    const KColumnTime* before = nullptr;  // the last column placed before the one looked at
    const KColumnTime* late = nullptr;    // the first timed column that sounds too early
    int due = 0;
    for (const KColumnTime& c : time.Columns()) {
      if (c.kind == KColumnTime::Kind::kBar) break;
      if (c.kind == KColumnTime::Kind::kGrace) continue;
      if (c.kind == KColumnTime::Kind::kNotes || c.kind == KColumnTime::Kind::kRest) {
        const auto onset = m_mergedOnsets.find(c.pos);
        if (onset == m_mergedOnsets.end()) return;
        if (first == nullptr) {
          first = &c;
        } else {
          due = first->start + (onset->second - m_mergedOnsets[first->pos]);
          if (c.start != due) {
            late = &c;
            break;
          }
        }
      }
      before = &c;
    }
    // Grace notes a third voice writes after its last notes of the bar
    // ("D&ef&d6{a}") come when those notes end, not where the line's time
    // has ended the voice it joined ("f", the d6 beside "e" timed as an
    // eighth): the voice behind rests up to them, as before a note of that
    // voice that is due later.
    bool lateGraces = false;
    if (late == nullptr && before != nullptr && first != nullptr && thirdVoice) {
      for (const KColumnTime& c : time.Columns()) {
        if (c.kind == KColumnTime::Kind::kBar) break;
        if (c.pos <= before->pos || c.kind != KColumnTime::Kind::kGrace) continue;
        const auto onset = m_mergedOnsets.find(c.pos);
        if (onset == m_mergedOnsets.end()) break;
        due = first->start + (onset->second - m_mergedOnsets[first->pos]);
        lateGraces = c.start < due;
        if (lateGraces) late = &c;
        break;
      }
    }
    if (late == nullptr || before == nullptr) return;
    // Rests just given that sound shorter than written: a tuplet carried on
    // from the first voice into the overlay that holds them scales them
    // ("(3d2212&g": g is scaled, and so are its rests up to the tied d's
    // next breve). They start where the line's time has them,
    // and the rest of the way to the column they lead to is written in the
    // tuplet's time, so that the voice is level when that column is due.
    const auto leadsToWholes = [&]() {
      for (const KColumnTime& c : time.Columns()) {
        if (c.pos == lastPad.late) return c.kind == KColumnTime::Kind::kNotes && c.wholesOnly && c.rest == 0;
      }
      return false;
    };
    if (m_tupletCarriedIn && lastPad.first >= 0 && late->pos > lastPad.first &&
        late->pos < lastPad.first + lastPad.count && late->start < due && late->start > lastPad.start &&
        lastPad.heard == lastPad.written && leadsToWholes()) {
      const int firstOnset = m_mergedOnsets[first->pos] - first->start;
      lastPad.heard = late->start - lastPad.start;
      lastPad.written = due - lastPad.start;
      for (const KColumnTime& c : time.Columns()) {
        if (c.pos >= lastPad.first && c.pos < lastPad.first + lastPad.count)
          m_mergedOnsets[c.pos] = firstOnset + c.start;
      }
      ++padded;
      continue;
    }
    // Whole notes or breves of two lengths whose longer ones hold on into
    // the late column (a long note's pieces beside a shorter note of the
    // other voice): the shorter notes' voice rests from their end up to it,
    // so that the rest parts the two voices and the piece sounds on time.
    // (Only as a third voice joins, and not where whole notes or breves
    // alone that no tie holds into follow in the bar, nor where the bar's
    // last notes are such: rested so, the voices are level there, and the
    // writer gives those notes to the lower voice, caught up to them in
    // rests that read back as rests of its own, so the bar would not be
    // written back the same.)
    const auto untiedWholesFollow = [&]() {
      bool after = false;
      const KColumnTime* lastNotes = nullptr;
      for (const KColumnTime& c : time.Columns()) {
        if (c.kind == KColumnTime::Kind::kBar) break;
        if (&c == late) after = true;
        if (c.kind == KColumnTime::Kind::kNotes) lastNotes = &c;
        if (!after || &c == late || c.kind != KColumnTime::Kind::kNotes || !c.wholesOnly) continue;
        const auto tiedInto = [&c](const OpenArc& arc) { return arc.tie && arc.end == c.pos; };
        if (std::none_of(m_arcs.begin(), m_arcs.end(), tiedInto)) return true;
      }
      return lastNotes != nullptr && lastNotes->wholesOnly;
    };
    std::optional<bool> shorterAbove =
        thirdVoice && !lateGraces ? ShorterWholesEndEarly(*before, *late, due) : std::nullopt;
    if (shorterAbove && untiedWholesFollow()) shorterAbove.reset();
    // The voice behind (the lower one, 0, when they are level) rests from
    // where it ended, or from the last column's start, which is where a
    // column after that one can sound first.
    int voice = shorterAbove ? (*shorterAbove ? 1 : 0) : before->voiceEnd[0] <= before->voiceEnd[1] ? 0 : 1;
    const bool level = before->voiceEnd[0] == before->voiceEnd[1];
    // A third voice's notes after a rest of its own that outlasts the two
    // voices before it ("b2b2&A4&z6G2": G after the bar's first six
    // eighths), in the voice that is behind: that voice rests up to them.
    // Where the voice its stems give still sounds then ("B2&A6&z4G2": G
    // beside the second voice's A), they are the other voice's, which has
    // ended by then.
    const int stems = late->kind == KColumnTime::Kind::kNotes ? StemVoiceOf(*late->chord) : -1;
    const bool otherVoice = thirdVoice && stems >= 0 && stems != voice && !level &&
                            before->voiceEnd[stems] > due && before->voiceEnd[voice] <= due;
    // (Not under a tuplet, whose notes the voices may share: the times of
    // its columns are not each voice's own.)
    const bool tuplets = std::any_of(marks.begin(), marks.end(), [](const KExtendedObj* mark) {
      return mark->GetKind() == KExtendedObj::kNumberedBracket;
    });
    // Where both voices have ended by then ("d3&f4&C8C": the second C after
    // the bar's first eight eighths, not when d3 ends), the voice its stems
    // give rests up to them, from where that voice ended. (Not in a bar of
    // ties, which may hold a voice's notes on into its later ones, nor one
    // that changes the key.)
    const bool tied =
        std::any_of(marks.begin(), marks.end(),
                    [](const KExtendedObj* mark) { return mark->GetKind() == KExtendedObj::kTie; }) ||
        std::any_of(m_arcs.begin(), m_arcs.end(), [](const OpenArc& arc) { return arc.tie; });
    if (!shorterAbove && thirdVoice && !tuplets && !tied && m_tupletSize == 0 && late->rest == 0 &&
        !late->wholesOnly && stems >= 0 && stems != voice && !level && before->voiceEnd[stems] <= due &&
        !HoldsKeyChange(*m_line, m_barStartCol))
      voice = stems;
    // (Late grace notes rest the voice that has ended by then: the other
    // may still hold a longer note, the third voice's own.)
    if (lateGraces) {
      const auto endOf = [&](int v) { return std::max(before->start, before->voiceEnd[v]); };
      if (StillSounds(time, late->pos, voice, endOf(voice)) &&
          !StillSounds(time, late->pos, 1 - voice, endOf(1 - voice)))
        voice = 1 - voice;
    }
    const bool thirdVoiceNotes = !shorterAbove && thirdVoice && !tuplets && m_tupletSize == 0 && late->rest == 0 &&
                                 !late->wholesOnly && stems >= 0 && (level || stems == voice || otherVoice);
    // Notes of one stem, of the bar's first two voices, that would sound
    // off their time where the staff's voice of their stems ends at another
    // time than they are due, while the other voice ends just then: the
    // notes their voice read before them were whole notes or breves that the
    // staff gives to that other voice (beside longer ones above them that
    // hold the upper voice's time), or notes that went on so. They go on in
    // that voice, its stems, as their own text goes on ("[C16D16]-C16-C16DC7
    // & z15zD28": D and C7 after the third breve, not when D28 ends).
    if (!thirdVoice && !tuplets && turned < kMaxTurns && late->kind == KColumnTime::Kind::kNotes &&
        late->rest == 0 && !late->wholesOnly && late->twoVoices && stems >= 0 && late->start != due &&
        before->voiceEnd[1 - stems] == due && before->voiceEnd[stems] != due &&
        GoesOnFromOtherVoice(time, *late, 1 - stems, due)) {
      if (KChord* chord = LastColumnAt(*m_line, late->pos)) {
        SetStems(*chord, stems);  // (the code of the other voice's stems)
        ++turned;
        continue;
      }
    }
    if (late->start > due && !(thirdVoiceNotes && otherVoice)) return;
    if (!thirdVoiceNotes && !shorterAbove && !lateGraces) {
      if (!late->twoVoices) return;
      if (late->kind != KColumnTime::Kind::kRest &&
          (late->kind != KColumnTime::Kind::kNotes || !late->wholesOnly || late->rest != 0))
        return;
    }
    const int start = shorterAbove ? late->start : std::max(before->start, before->voiceEnd[voice]);
    // (Before a third voice's notes, in a bar with no tie, the voice rests
    // from where the line's time ends it though a longer note of its column
    // sounds on: the rests start a column of their own there, and the notes
    // come when they are due, "z8&d3&f4&C8C" with the second C after the
    // bar's first eight eighths, not when d3 ends. Not yet where a tie of
    // the bar may hold a note on into them: one that is still open, ends
    // at or after their column, or starts at a column with a note on one
    // of their rows, a column tie holding each of its heads on. The writer
    // does not always keep a third voice's tied note and the note it holds
    // into in one voice, and such text would read back other notes. A tie
    // that ends before them elsewhere, "C-B&B2&B,4D", holds nothing on.)
    const auto holdsLateRow = [&](int pos) {
      const KChord* from = LastColumnAt(*m_line, pos);
      return from != nullptr && late->chord != nullptr && NotesShareARow(*from, *late->chord);
    };
    const bool tiedOn =
        std::any_of(marks.begin(), marks.end(),
                    [&](const KExtendedObj* mark) {
                      return mark->GetKind() == KExtendedObj::kTie &&
                             (KLineTime::BracketColumns(*mark).second >= late->pos || holdsLateRow(mark->GetPos()));
                    }) ||
        std::any_of(m_arcs.begin(), m_arcs.end(), [](const OpenArc& arc) { return arc.tie; });
    const bool restsBesideLongerNote = thirdVoiceNotes && !tiedOn;
    if (start >= due || (!shorterAbove && !restsBesideLongerNote && StillSounds(time, late->pos, voice, start)))
      return;
    // Whole notes alone where both voices are level are both voices', and
    // written back in the upper voice: where they are the lower voice's,
    // the upper voice's last rest lasts on into them (the next longer value,
    // as long as they last), so that they stay the lower voice's, with the
    // tie that may hold into them. (Its whole rests take no dot, so that a
    // longer value is left for the last.)
    const bool through = !thirdVoiceNotes && !shorterAbove && late->kind == KColumnTime::Kind::kNotes && voice == 1;
    int heard = 1;
    int written = 1;
    if (late->pos == lastPad.late && voice == lastPad.voice &&
        (due - start) * lastPad.written % lastPad.heard == 0) {
      heard = lastPad.heard;
      written = lastPad.written;
    }
    std::vector<std::pair<int, int>> pieces = RestPiecesOf((due - start) * written / heard, through);
    if (through && !pieces.empty()) {
      const auto [code, dot] = pieces.back();
      if (const auto longer =
              RestValueAbove(static_cast<int>(DottedTicks(NoteCodeTicks(code), dot)), late->Step()))
        pieces.back() = *longer;
    }
    if (thirdVoiceNotes && otherVoice) {
      if (KChord* chord = LastColumnAt(*m_line, late->pos)) SetStems(*chord, voice == 0 ? 1 : 0);
    }
    // (The rests go before the grace notes that lead to the late column:
    // those sound when it does.)
    int at = late->pos;
    for (const KColumnTime& c : time.Columns()) {
      if (&c == late) break;
      at = c.kind != KColumnTime::Kind::kGrace ? late->pos : at == late->pos ? c.pos : at;
    }
    const int firstOnset = m_mergedOnsets[first->pos] - first->start;
    ShiftColumns(at, static_cast<int>(pieces.size()));
    CObList* columns = m_line->GetObjList();
    // (The first column from `at` on, found from the end.)
    POSITION next = nullptr;
    for (POSITION back = columns->GetTailPosition(); back != nullptr;) {
      const POSITION here = back;
      if (static_cast<const KPosObj*>(columns->GetPrev(back))->GetPos() < at) break;
      next = here;
    }
    // (Its rests stand where the voice's own rests would: the lower voice's low.)
    const int row = voice == 0 ? kMiddleRow + 4 : kMiddleRow;
    int onset = start;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      auto* rest = new KChord(at + static_cast<int>(k));
      rest->AddNote(row, pieces[k].first);
      if (pieces[k].second != 0) rest->AddNote(row, pieces[k].second);
      if (next != nullptr) {
        columns->InsertBefore(next, rest);
      } else {
        columns->AddTail(rest);
      }
      m_mergedOnsets[rest->GetPos()] = firstOnset + onset;
      onset +=
          static_cast<int>(DottedTicks(NoteCodeTicks(pieces[k].first), pieces[k].second)) * heard / written;
    }
    // (Only rests that follow the bar's first column, whose notes the
    // tuplet holds, are looked at so.)
    if (heard == written)
      lastPad = {before == first ? at : -1,
                 static_cast<int>(pieces.size()),
                 late->pos + static_cast<int>(pieces.size()),
                 voice,
                 start,
                 1,
                 1};
    m_line->UpdateTimeSigCache();
    padded += static_cast<int>(pieces.size());
  }
}

void MusicLineReader::JoinTiedUnisons() {
  const auto starts = [this]() {
    KLineTimeOptions options;
    options.from = m_barStartCol;
    const std::vector<const KExtendedObj*> marks = BarMarks();
    options.marks = &marks;
    const KLineTime time(*m_line, options);
    std::vector<std::pair<int, int>> out;
    for (const KColumnTime& c : time.Columns()) out.emplace_back(c.pos, c.start);
    out.emplace_back(-1, time.End());
    return out;
  };
  std::vector<std::pair<int, int>> before;
  CObList* marks = m_line->GetAttachments();
  CObList* objects = m_line->GetObjList();
  for (POSITION node = marks->GetTailPosition(); node != nullptr;) {
    const auto* mark = static_cast<const KExtendedObj*>(marks->GetPrev(node));
    if (mark->GetPos() < m_barStartCol) break;
    if (mark->GetKind() != KExtendedObj::kTie || mark->IsSlurOnly()) continue;
    // The tied column and the one after it.
    const KChord* from = nullptr;
    KChord* next = nullptr;
    for (POSITION at = objects->GetTailPosition(); at != nullptr;) {
      auto* object = static_cast<KPosObj*>(objects->GetPrev(at));
      if (object->GetPos() < mark->GetPos()) break;
      KChord* chord = AsChord(object);
      if (chord == nullptr) continue;
      if (object->GetPos() == mark->GetPos()) {
        from = chord;
      } else {
        next = chord;
      }
    }
    if (from == nullptr || next == nullptr || next->IsBarColumn()) continue;
    for (int i = 0; i < from->GetNoteCount(); ++i) {
      const NotePair held = from->GetNote(i);
      if (held.code != KChord::kWholeNote && held.code != KChord::kBreve) continue;
      if (std::find(m_sharedWholes.begin(), m_sharedWholes.end(), std::make_pair(from, held.position)) ==
          m_sharedWholes.end())
        continue;
      // The lower voice's note on the row beside the upper voice's same one.
      int lower = -1;
      int upper = -1;
      for (int j = 0; j < next->GetNoteCount(); ++j) {
        const NotePair note = next->GetNote(j);
        if (note.position != held.position || note.code < 0 || note.code >= KChord::kWholeNote) continue;
        (note.code % 2 == 1 ? lower : upper) = j;
      }
      if (lower < 0 || upper < 0 || next->GetNote(lower).code != next->GetNote(upper).code + 1 ||
          next->GetNoteLength(lower) != next->GetNoteLength(upper))
        continue;
      if (before.empty()) before = starts();
      const NotePair removed = next->GetNote(lower);
      next->RemoveEntry(lower);
      if (starts() != before) {
        next->AddNote(removed.position, removed.code);
      } else {
        break;
      }
    }
  }
}

std::vector<const KExtendedObj*> MusicLineReader::BarMarks() const {
  std::vector<const KExtendedObj*> marks;
  // Each mark goes before those already at its column: the last added first.
  for (auto span = m_barSpans.rbegin(); span != m_barSpans.rend(); ++span) {
    if ((*span)->GetPos() < m_barStartCol && std::find(marks.begin(), marks.end(), *span) == marks.end())
      marks.push_back(*span);
  }
  std::stable_sort(marks.begin(), marks.end(),
                   [](const KExtendedObj* a, const KExtendedObj* b) { return a->GetPos() < b->GetPos(); });
  const std::size_t before = marks.size();
  CObList* own = m_line->GetAttachments();
  for (POSITION node = own->GetTailPosition(); node != nullptr;) {
    const auto* mark = static_cast<const KExtendedObj*>(own->GetPrev(node));
    if (mark->GetPos() < m_barStartCol) break;
    marks.push_back(mark);
  }
  std::reverse(marks.begin() + static_cast<std::ptrdiff_t>(before), marks.end());
  return marks;
}

void MusicLineReader::ShiftColumns(int from, int by) {
  const auto moved = [from, by](int column) { return column >= from ? column + by : column; };
  CObList* objects = m_line->GetObjList();
  for (POSITION node = objects->GetTailPosition(); node != nullptr;) {
    auto* object = static_cast<KPosObj*>(objects->GetPrev(node));
    if (object->GetPos() < from) break;
    object->SetPos(object->GetPos() + by);
  }
  const std::vector<std::pair<int, int>> map = {{from, from + by}};
  // The marks that can reach the columns moved: those of the bar (the
  // line's last ones, kept in column order) and those from before it that
  // were added while it was read.
  const int barMarks = std::min(from, m_barStartCol);
  for (KExtendedObj* span : m_barSpans) {
    if (span->GetPos() < barMarks) StretchToMergedColumns(*span, map);
  }
  CObList* marks = m_line->GetAttachments();
  for (POSITION node = marks->GetTailPosition(); node != nullptr;) {
    auto* mark = static_cast<KExtendedObj*>(marks->GetPrev(node));
    if (mark->GetPos() < barMarks) break;
    if (mark->GetPos() >= from) {
      mark->SetPos(mark->GetPos() + by);
    } else {
      StretchToMergedColumns(*mark, map);
    }
  }
  std::map<int, int> onsets;
  for (const auto& [column, onset] : m_mergedOnsets) onsets[moved(column)] = onset;
  m_mergedOnsets = std::move(onsets);
  for (OpenArc& arc : m_arcs) {
    arc.start = moved(arc.start);
    arc.end = moved(arc.end);
  }
  m_col = moved(m_col);
  m_tupletFirst = moved(m_tupletFirst);
  m_tupletLast = moved(m_tupletLast);
  m_endingFirst = moved(m_endingFirst);
  m_endingLast = moved(m_endingLast);
  m_endingBar = moved(m_endingBar);
  m_lastNoteColumn = moved(m_lastNoteColumn);
  m_annotationFloor = moved(m_annotationFloor);
  m_lastAnnotationColumn = moved(m_lastAnnotationColumn);
}

void MusicLineReader::ReadSymbols() {
  OpenColumn();
  m_barStartCol = m_col;
  // A continued staff line goes on with the bar it ended inside: a voice
  // overlay read now starts at that bar's start.
  if (m_continuing && m_state.continuedBarStart <= m_col) {
    m_barStartCol = m_state.continuedBarStart;
    m_barOverlaid = m_state.continuedBarOverlaid;
    m_barOverlaysBefore = m_barOverlaid ? 1 : 0;
    m_barContinued = true;
    m_barMerges = m_barOverlaid ? 2 : 0;
    m_mergedOnsets = m_state.continuedBarOnsets;
    for (const std::array<int, 4>& t : m_state.continuedBarTuplets)
      m_barTuplets[0].push_back({t[0], t[1], t[2], t[3]});
  }
  const int size = static_cast<int>(m_text.size());
  for (m_pos = 0; m_pos < size; ++m_pos) {
    const char c = m_text[m_pos];
    const char next = At(m_pos + 1);
    bool completes = true;
    // A bar line inside a chord left open ("[Ce|") ends the chord first: its
    // notes sound before the bar, as a chord open at the line's end does.
    if (m_inChord && StartsBarSign(c, next)) {
      AddChordNotes(1, 1);
      m_inChord = false;
      CompleteColumn();
    }
    // A bar line ends the overlay: its notes join the bar's columns first.
    if (m_overlayMain != nullptr && !m_inChord && StartsBarSign(c, next)) {
      CloseOverlayTupletPart();
      MergeOverlay();
    }
    if (IsNoteLetter(c) || c == 'z' || c == 'x') {
      // An invisible rest "x" keeps its time as a rest.
      const ReadNoteValue note = ReadNote(c == 'z' || c == 'x');
      if (m_inChord) {
        m_chordNotes.push_back(note);
      } else {
        AddLongNote(note);
      }
      if (m_inChord || BrokenRhythmFollows()) completes = false;
    } else if (c == 'Z' && !m_inChord) {
      // (Bars of rest are no note of a chord: within one "Z" is nothing.)
      ReadMultiMeasureRest();
    } else if (c == ' ' || c == '\t') {
      m_groupStart = true;
      // A run of blanks reads as one blank: each would look ahead over the
      // rest of the run (a line padded with blanks would take time growing
      // with the square of the run) and find the same thing there.
      while (At(m_pos + 1) == ' ' || At(m_pos + 1) == '\t') ++m_pos;
      // "G > F": the note before the blanks still takes the sign.
      if (BrokenRhythmFollows()) completes = false;
    } else if (c == '(') {
      if (!HasNext()) break;
      if (next >= '1' && next <= '9') {
        ReadTuplet();
      } else if (RoomForSlurInBar()) {
        OpenArc slur{m_col, -1, false, false, ReadingVoice()};
        slur.pastTheMost = !RoomForArc();
        m_arcs.push_back(slur);
      }
      m_groupStart = true;
    } else if (c == ')') {
      // It closes the slur that starts last in time, of those that start
      // by the note it follows (of two that start together, the one opened
      // last in the text): slurs nest in time. An overlay reads after the
      // bar's first voice, whose slur opened later in time waits for a
      // later note ("(d(A & Ge)e)" slurs A to the first e, d to the
      // second), and one it opened after the overlay's own in time closes
      // first ("z2(d2 & (A2Bc)d)": d to c, A to d).
      // Where none starts by then, it closes the slur opened last, which
      // ends on its own first note.
      const auto open = [](const OpenArc& arc) { return !arc.tie && arc.end < 0; };
      auto it = m_arcs.rend();
      std::pair<int, int> latest;
      for (auto arc = m_arcs.rbegin(); arc != m_arcs.rend(); ++arc) {
        if (!open(*arc) || OpensAfterLastNote(*arc)) continue;
        if (const std::pair<int, int> start = SlurStart(*arc); it == m_arcs.rend() || start > latest) {
          it = arc;
          latest = start;
        }
      }
      if (it == m_arcs.rend()) it = std::find_if(m_arcs.rbegin(), m_arcs.rend(), open);
      if (it != m_arcs.rend()) {
        // (A slur opened in the bar's other voice starts in columns
        // numbered apart from this voice's: the two are compared once
        // the voices merge.)
        const bool apart = it->startVoice != ReadingVoice() && it->start >= m_barStartCol;
        it->end = apart ? m_lastNoteColumn : std::max(it->start, m_lastNoteColumn);
        it->endVoice = ReadingVoice();
      }
    } else if (c == '-') {
      // A tie inside a chord ([C-E]) ties the chord's own column, which is
      // still being read; a column's tie holds each of its notes that sounds
      // again in the next column, so the chord needs it once.
      // Before the staff line's first note ("-e8" starting a tune's line)
      // it ties nothing, as ABC players read it.
      const bool noteBefore = m_inChord || m_noteRead || m_notesBefore;
      const int start = m_inChord ? m_col : m_lastNoteColumn;
      const bool known = std::any_of(m_arcs.begin(), m_arcs.end(), [&](const OpenArc& arc) {
        return arc.tie && arc.end < 0 && arc.start == start;
      });
      if (noteBefore && !known && RoomForArc())
        m_arcs.push_back({start, -1, true, false, ReadingVoice()});
      m_groupStart = true;
    } else if (c == '<' || c == '>') {
      // At the line's end the sign still acts: the next line's first note
      // takes the other half.
      ReadBrokenRhythm(c);
    } else if (c == '|') {
      // A bar that ends the line is a bar too (after music).
      if (!HasNext() && !m_noteRead) break;
      int code = 21;
      if (next == '|') code = 22;
      if (next == ':') code = 24;
      if (next == ']') code = 23;
      if (code != 21) ++m_pos;
      // "|1" opens the first ending after the bar.
      const bool opensEnding = At(m_pos + 1) >= '1' && At(m_pos + 1) <= '9';
      // Within a line, "|[1" is that bar and ending written with the
      // ending's bracket: it keeps its bar as "|1" does. (At a line's start
      // the sign stands for the bar line that ended the line before, as an
      // ending that opens a line is written.)
      const bool endingFollows =
          opensEnding || (At(m_pos + 1) == '[' && At(m_pos + 2) >= '1' && At(m_pos + 2) <= '9' &&
                          !m_line->GetObjList()->IsEmpty());
      if (code == 21 && !endingFollows && m_ending == 0 && RepeatsTheLastBar()) {
        m_groupStart = true;
        continue;
      }
      m_column->AddNote(kMiddleRow, code);
      // A plain bar line inside an ending leaves it open; a double bar, a
      // repeat sign or the start of the next ending closes it.
      if (m_ending > 0) {
        if (code != 21 || opensEnding) {
          m_endingLast = m_col;
        } else {
          m_endingBar = m_col;
        }
      }
      ClearBarAccidentals();
      // A bar ends the beam group: the next note's stem goes its own way.
      m_groupStart = true;
      if (opensEnding) m_endingToOpen = At(++m_pos) - '0';
    } else if (c == ':') {
      if (!HasNext()) break;
      // ":|:" and ":||:" repeat both ways, as "::" does; ":|]" ends a repeat.
      int code = next == ':' ? 96 : 25;
      int signLength = 2;
      if (next == '|') {
        if (At(m_pos + 2) == ':') {
          code = 96;
          signLength = 3;
        } else if (At(m_pos + 2) == '|' && At(m_pos + 3) == ':') {
          code = 96;
          signLength = 4;
        } else if (At(m_pos + 2) == ']') {
          signLength = 3;
        }
      }
      if ((next == '|' || next == ':') && m_tupletSize == 0) {
        m_column->AddNote(kMiddleRow, code);
        if (m_ending > 0) m_endingLast = m_col;
        ClearBarAccidentals();
        m_groupStart = true;
      }
      if (next == '|' || next == ':') m_pos += signLength - 1;
      // (A ':' alone is no bar, and opens no ending.)
      if (code == 25 && (next == '|' || next == ':') && At(m_pos + 1) >= '1' && At(m_pos + 1) <= '9')
        m_endingToOpen = At(++m_pos) - '0';
    } else if (c == '[') {
      if (!HasNext()) break;
      if (IsLetter(next) && At(m_pos + 2) == ':' && !m_inChord) {
        ReadInlineField();
      } else if (next == '|') {
        ClearBarAccidentals();
        // "[|:" starts a repeat after the thick bar.
        const bool repeatStart = At(m_pos + 2) == ':' && At(m_pos + 3) != ':';
        m_column->AddNote(kMiddleRow, repeatStart ? 24 : 10023);
        if (m_ending > 0) m_endingLast = m_col;
        m_pos += repeatStart ? 2 : 1;
        m_groupStart = true;
      } else if (next >= '1' && next <= '9') {
        // The ending still open closes at its last bar line; one that holds
        // nothing yet ([1[2) gives way to the new one. One the bar's first
        // voice opened, where a later voice of the bar opens another, runs
        // to the first voice's end: its columns are numbered apart from
        // this voice's until the voices merge.
        if (m_ending > 0 && m_endingLast < 0 && m_overlayMain != nullptr && m_endingVoice == 0 &&
            m_endingFirst >= m_barStartCol) {
          AddEnding(*m_overlayMain, m_overlayMainEnd);
        } else if (m_ending > 0 && m_endingLast < 0 && m_col > m_endingFirst) {
          m_endingLast = m_endingBar > m_endingFirst ? m_endingBar : m_col;
          FlushSpans();
        }
        m_ending = next - '0';
        m_endingFirst = m_col;
        m_endingVoice = ReadingVoice();
        m_endingLast = -1;
        m_endingBar = -1;
        ++m_pos;
      } else {
        m_inChord = true;
      }
    } else if (c == ']') {
      if (m_inChord) {
        CloseChord();
        // A broken-rhythm sign after the chord still acts on its column.
        if (BrokenRhythmFollows()) completes = false;
      } else if (m_ending > 0) {
        m_endingLast = m_col;
      }
    } else if (c == '^' || c == '_') {
      const bool doubled = next == c;
      if (doubled) ++m_pos;
      m_pendingAccidental = c == '^' ? (doubled ? 29 : 28) : (doubled ? 31 : 30);
    } else if (c == '=') {
      m_pendingAccidental = 27;
    } else if (c == '!' || c == '+') {
      ReadDecoration(c);
    } else if (c == '.' && (next == '-' || next == '(')) {
      // A dotted tie or slur (".-", ".("), as typesetters draw it: the dot is
      // the arc's line style, not a staccato on the next note.
    } else if (c == '~' || c == '.' || c == 'v' || c == 'u') {
      m_pendingSymbols.push_back(c == '~' ? 64 : c == '.' ? 52 : c == 'v' ? 76 : 77);
    } else if (c == '{') {
      if (At(m_pos + 2) == '}') {
        m_singleGrace = true;
      } else {
        m_graceGroup = true;
      }
    } else if (c == '}') {
      if (m_graceGroup) {
        m_graceGroup = false;
      } else if (At(m_pos - 3) == ' ') {
        m_groupStart = true;
      }
    } else if (c == '"') {
      if (!HasNext()) break;
      // (A quote after a backslash is part of the string.)
      const std::size_t close = AbcStringEnd(m_text, static_cast<std::size_t>(m_pos));
      const std::size_t end = close == std::string_view::npos ? m_text.size() : close;
      // Control characters (a NUL, a line feed) are no part of a text over the music.
      std::string quoted(m_text.substr(m_pos + 1, end - m_pos - 1));
      std::erase_if(quoted, [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
      CString text;
      if (IsAbcChordName(AbcUnquotedText(quoted))) {
        text = CString("@@") + CString(std::string_view(AbcUnquotedText(quoted)));
      } else if (!quoted.empty() && std::string_view("^_<>@").find(quoted[0]) != std::string_view::npos) {
        // An annotation's placement sign is not part of its text.
        text = CString(std::string_view(AbcUnquotedText(std::string_view(quoted).substr(1))));
      } else {
        text = CString(std::string_view(AbcUnquotedText(quoted)));
      }
      if (text.GetLength() > 2) m_state.chordNamesSeen = true;
      if (m_hasAnnotation) {
        // Chord names written one after the other ("Am""D"F) all stand over
        // the next note; any other annotation is placed before the next.
        const bool bothNames = m_annotation.View().substr(0, 2) == "@@" && text.View().substr(0, 2) == "@@";
        if (bothNames && m_heldChordNames.size() < 16) {
          m_heldChordNames.push_back(m_annotation);
        } else {
          // The one before stands where the next column goes, as this one
          // does: no note stands between them. (At the column before, the
          // last note's, it would be written back before that note.)
          FlushAnnotation(kBeforeNextColumn);
        }
      }
      m_annotation = text;
      m_hasAnnotation = true;
      m_pos = static_cast<int>(end);
    } else if (c == '&' && !m_inChord) {
      StartOverlay();
    } else if (c == '%') {
      break;
    } else if (c == '\\') {
      m_state.continueFlag = m_continuation != 0;
    }
    if (completes && !m_inChord) CompleteColumn();
    if (m_endingToOpen > 0 && !m_inChord) {
      m_ending = m_endingToOpen;
      m_endingFirst = m_col;
      m_endingVoice = ReadingVoice();
      m_endingLast = -1;
      m_endingBar = -1;
      m_endingToOpen = 0;
    }
  }
  if (m_inChord) {
    // A chord left open at the end of the line still sounds.
    AddChordNotes(1, 1);
    m_inChord = false;
    CompleteColumn();
  }
  // A tuplet that went on into the overlay from the first voice and still
  // counts notes at the line's end: the overlay's notes are its part, as at
  // a bar line ("(4::4ab & c": c is scaled as a and b are). (One the overlay
  // opened stays open, as one of a single voice does.)
  if (m_overlayMain != nullptr && m_tupletCarriedIn) CloseOverlayTupletPart();
  MergeOverlay();
}

bool MusicLineReader::RepeatsTheLastBar() const {
  if (m_noteRead || m_overlayMain != nullptr) return false;
  if (m_line->GetObjList()->IsEmpty()) return !m_continuing && m_state.lastLineEndedWithBar;
  return EndsWithBarLine(*m_line);
}

bool MusicLineReader::HoldsChordName() const {
  for (POSITION node = m_line->GetAttachments()->GetHeadPosition(); node != nullptr;) {
    const auto* attachment = static_cast<const KExtendedObj*>(m_line->GetAttachments()->GetNext(node));
    if (attachment != m_tempoMark && attachment->GetText().View().substr(0, 2) == "@@") return true;
  }
  return false;
}

std::unique_ptr<KLineObj> MusicLineReader::TextOnlyLine() {
  CString text;
  for (POSITION node = m_line->GetAttachments()->GetHeadPosition(); node != nullptr;) {
    const auto* attachment = static_cast<const KExtendedObj*>(m_line->GetAttachments()->GetNext(node));
    if (attachment != m_tempoMark) text = attachment->GetText();
  }
  // A chord name's mark is no part of its text.
  if (text.View().substr(0, 2) == "@@") text = text.Mid(2);
  m_state.tempoPending = true;
  m_state.meterPending = true;
  m_state.lastLineEndedWithBar = false;
  return std::make_unique<KStrLine>(text, 0);
}

std::unique_ptr<KLineObj> MusicLineReader::Read() {
  StartLine();
  AddMeterColumn();
  AddTempoMark();
  TakeOverOpenArcs();
  ReadSymbols();
  // An ending still open at the end of the line reaches to it.
  if (m_ending > 0 && m_endingLast < 0 && m_col > m_endingFirst) m_endingLast = m_col;
  HandOverOpenArcs();
  FlushSpans();
  if (!m_state.continueFlag) ResolvePitchlessTies();
  FlushAnnotation(kAfterTheMusic, m_noteRead);
  m_column.reset();
  m_state.brokenRhythmCarried = m_brokenNext;
  HandOverBarAccidentals();
  if (!m_noteRead && !m_state.continueFlag) {
    // Bar lines with no music on the line (a "|" among stray characters)
    // are dropped, as a bar alone at a line's end is; those of the lines a
    // continued staff line took before stay when those read notes.
    CObList* objects = m_line->GetObjList();
    const int firstKept = m_notesBefore ? m_firstCol : 0;
    for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
      const POSITION here = node;
      auto* column = AsChord(static_cast<KPosObj*>(objects->GetNext(node)));
      if (column != nullptr && column->IsBarColumn() && column->GetPos() >= firstKept) {
        objects->RemoveAt(here);
        delete column;
      }
    }
    m_line->UpdateTimeSigCache();
  }

  if (m_line->GetObjCount() == 0 && !m_annotationAdded && !m_state.continueFlag) return nullptr;
  if (!m_noteRead && !m_annotationAdded && !m_state.continueFlag && !m_notesBefore && !m_textBefore) {
    // A line of fields alone ("[K:D]", "[M:3/4]", "[V:1]") is no staff line:
    // the meter and tempo it would show are due at the next music.
    bool meter = false;
    bool tempo = false;
    bool other = false;
    for (POSITION node = m_line->GetObjList()->GetHeadPosition(); node != nullptr;) {
      const KChord* column = AsChord(static_cast<KPosObj*>(m_line->GetObjList()->GetNext(node)));
      if (column == nullptr || column->GetNoteCount() == 0) continue;
      const int code = column->GetNote(0).code;
      meter = meter || code == KChord::kTimeSignature;
      tempo = tempo || IsTempoColumn(*column);
      other = other ||
              (code != KChord::kTimeSignature && code != KChord::kKeySignature && !IsTempoColumn(*column));
    }
    if (!other) {
      m_state.meterPending = m_state.meterPending || meter;
      m_state.tempoPending = m_state.tempoPending || tempo;
      return nullptr;
    }
  }
  if (!m_noteRead && m_tempoColumnAdded && m_annotationAdded && m_line->GetAttachmentCount() == 2 &&
      !m_state.continueFlag && !m_continuing && !HoldsChordName()) {
    // A line of text alone took the tune's meter and tempo mark: it becomes a
    // text line, and the meter and the mark are due again at the music. (A
    // chord name alone stays a name over the staff, as one between lines of
    // music does: as a text line it would lose its chord.)
    return TextOnlyLine();
  }
  if (m_state.continueFlag) {
    m_state.continuedNotes = m_notesBefore || m_noteRead;
    m_state.continuedText = m_textBefore || m_annotationAdded;
    m_state.continued = std::move(m_line);
    m_state.continuedColumn = m_col;
    m_state.continuedBarStart = m_barStartCol;
    m_state.continuedBarOverlaid = m_barOverlaid;
    m_state.continuedBarOnsets = m_mergedOnsets;
    m_state.continuedBarTuplets.clear();
    for (const BarTuplet& t : m_barTuplets[0])
      m_state.continuedBarTuplets.push_back({t.first, t.last, t.time, t.notes});
    return nullptr;
  }
  m_state.lastLineEndedWithBar = EndsWithBarLine(*m_line);
  return std::move(m_line);
}

}  // namespace

std::unique_ptr<KLineObj> ReadAbcMusicLine(std::string_view text, int continuation) {
  MusicLineReader reader(text, continuation);
  return reader.Read();
}
