#pragma once
// Musical time of a staff or tablature line: the one place that says, for
// every column, how long it lasts (dots, tuplets, grace notes, fermatas),
// which voice it belongs to and when it starts after the column before.
// Playback and MIDI export, the play caret and the toolbox marks (through the
// performance), and automatic bar insertion all ask it.
//
// Voices. Note codes carry a voice in their parity, and automatic stems move
// a melody's notes between the two codes by their height, so a code's voice
// alone says nothing of the music. A bar is written in two voices only where
// the score writes them together: a column holding notes of both voices of
// different lengths, or a rest beside notes of one voice (or beside whole
// notes and breves alone). Elsewhere the bar is one voice: every column
// starts when the one before it ends, whatever its stems. In a bar of two voices each voice keeps its own time; a rest beside
// notes of one voice is the other voice's, a rest alone belongs to the voice
// that is behind (to both when they are level), and so do whole notes and
// breves alone in their column (their heads have no stem to say a voice);
// the voices meet again at the bar line. Whole notes or breves alone beside a
// rest where the voices are level are the upper voice's, the rest the
// lower's (under a tuplet of one voice that holds them, that voice's, the
// rest the other's). Whole notes or breves alone of one length, without a
// rest, that a tuplet of one voice holds where the voices are level, last
// as the tuplet makes them in both voices (unless grace notes lead to them
// or the other voice had notes alone earlier in the bar). A column of whole notes and breves alone, of two lengths (the
// longer all above the shorter, or all below, the two meeting at most on
// one row; on one row alone the longer are the lower voice's; in a bar that
// other columns make two voices, longer ones above and below the shorter
// are the lower voice's too), where the voices are level,
// followed by a rest alone (or by whole notes or breves alone of one length,
// off the longer notes' rows, and then a rest alone, which rests the voice
// that is behind), also makes the bar two voices: the longer notes
// hold their voice (the upper when they are higher), the rest is the other
// voice's, and the holding voice goes on when its longer notes end. So it
// does, in a bar of two voices, where notes of the other voice alone (no
// rest) follow while the longer notes sound; where notes of the holding
// voice alone follow instead, that voice goes on with them, and the longer
// notes are the other voice's, which goes on when they end. Whole
// notes or breves alone of one length that follow while those longer notes
// sound are the other voice's too (in a bar of two voices), unless one
// stands on the row of a longer note. A tuplet bracket whose text signs a voice is that voice's where,
// within one bar, a column under it holds notes of both voices and another
// notes of one voice alone (or a rest alone), or where it holds notes of both voices and a
// bracket of the other sign stands in the bar, or where it goes on past the
// bar line from a bar whose columns under it all hold notes of both voices
// (in that bar; after the bar line it scales both): it scales that voice's
// notes only, and the bar is two voices once their lengths differ. (Brackets of
// both signs over the same columns are each its sign's voice.) A tuplet of
// one voice scales the rests under it that are that voice's: one beside the
// other voice's notes, and one alone where it is that voice's (or both
// voices'); under tuplets of both voices of different ratios, a rest alone is
// scaled by the tuplet of the voice it turns out to be. Over a column of one
// voice's notes beside the other voice's rest, tuplets of both voices of
// different ratios each scale their own; so they do over a column of notes
// of both voices ("(2bc & (3abc": the first b lasts three eighths, the a two
// thirds of one), the column keeping the first bracket's ratio and the
// other voice's beside it (otherNum/otherDen; a further bracket there
// scales nothing more).
//
// A whole rest that stands alone in a bar (no note, no other rest) is the
// bar's rest: it lasts as long as the bar's time signature says, a breve in
// four halves, three quarters in three.
//
// Grace notes (a column holding a grace symbol, a column of small flagged
// notes, or tablature frets of the grace value) take no time of their own:
// they sound one after another from the start of the note they lead to, and
// that note sounds later by as much. In a bar of two voices they lead to the
// note they stand before (the column's note nearest them on the staff) and
// its voice only: the other voice's notes in that column start on time.

#include <map>
#include <utility>
#include <vector>

class KChord;
class KExtendedObj;
class KListLine;

struct KColumnTime {
  enum class Kind { kBar, kSignature, kNotes, kRest, kGrace, kNone };
  const KChord* chord = nullptr;
  int pos = 0;
  Kind kind = Kind::kNone;
  // Ticks of each voice's shortest note here (0: the voice has no note),
  // with dots, tuplets and fermata; a whole note counts in both.
  int length[2] = {0, 0};
  // Ticks of a rest here, with its dot (0: none).
  int rest = 0;
  // A whole rest alone in its bar rests for the whole bar, whatever the time
  // signature: the bar's ticks (0 for any other column).
  int barRest = 0;
  // Tuplet: lengths here are written length x num / den.
  int tupletNum = 1;
  int tupletDen = 1;
  // -1: every voice is scaled; 0 or 1: only that voice. (A column under
  // tuplets of both voices of one ratio, each bracket scaling its own
  // voice's notes, is scaled in every voice.)
  int tupletVoice = -1;
  // Under a tuplet of one voice: the column's notes of both voices (whole
  // notes) are the tuplet's too, as that voice has no note of its own here;
  // beside its shorter notes they are the other voice's, held through.
  bool tupletHoldsWhole = false;
  // Under a tuplet of one voice (tupletVoice) and the other voice's tuplet
  // of another ratio, each over notes of its own voice here: the other
  // voice's ratio, which scales that voice's notes (1/1: none); its
  // length[] is scaled by it already.
  int otherNum = 1;
  int otherDen = 1;
  // Under a tuplet of one voice, a rest alone in its column: its written
  // length, kept for when the rest turns out to be the other voice's (the
  // voice that is behind), which the tuplet does not scale (0: none).
  int restUnscaled = 0;
  // Under tuplets of both voices of different ratios, such a rest's length
  // scaled by the tuplet of the voice other than the column's, kept for when
  // it turns out to be that voice's (0: none).
  int restOtherTuplet = 0;
  // It is (and keeps its written length).
  bool restOfOtherVoice = false;
  // A rest alone in a bar of two voices: the voice it turned out to be (the
  // one behind there); -1 both (the voices level) or no such rest.
  int restVoice = -1;
  // Ticks from the line's start at which the column sounds.
  int start = 0;
  // Everything written up to and with this column has ended by then.
  int end = 0;
  // Where each voice's time stands after this column (in a bar of one voice
  // both are the same).
  int voiceEnd[2] = {0, 0};
  // The note a run of grace notes leads to sounds this much later.
  int graceDelay = 0;
  // Which of the column's notes the grace notes lead to, by the voices a
  // note entry counts in (1 the first voice, 2 the second, 3 both: a whole
  // note); 0 every note. In a bar of two voices the graces belong to the
  // voice of the note they stand before (the note nearest them on the staff),
  // and the other voice's notes start on time and keep their length.
  int graceVoices = 0;
  // A grace column: how long its notes sound (their written value, shortened
  // when the run would not leave the note it leads to any time).
  int graceLength = 0;
  // A column of notes with grace symbols of its own beside them (a grace
  // note put in the column of the note it leads to): how long those graces
  // sound, shortened as a grace column's are (0: none, or grace notes are
  // silent), and when they start. The notes follow them (graceDelay).
  int ownGrace = 0;
  int ownGraceAt = 0;
  // The column's bar is written in two voices.
  bool twoVoices = false;
  // Its notes are whole notes and breves only, which stand in both voices:
  // in a bar of two voices they are the voice's that is behind.
  bool wholesOnly = false;

  // The ticks the column takes in the line's time when it is one voice.
  int Step() const;
  // Its notes are whole notes alone that one voice's tuplet holds: a rest
  // beside them is the other voice's.
  bool TupletHoldsWholesAlone() const { return tupletHoldsWhole && wholesOnly; }
  // Whether the grace notes before the column delay its note entry i.
  bool GraceDelays(const KChord& chord, int i) const;
  // Whether the column's tuplet scales the chord's note entry i: under a
  // tuplet of every voice each note; under a tuplet of one voice that
  // voice's notes, and a whole note only where the tuplet holds it.
  // (Lengths that are no multiple of 30 ticks are no note value's and stay.)
  bool TupletScales(const KChord& chord, int i, int ticks) const;
  // Whether the other voice's tuplet (otherNum/otherDen) scales note entry
  // i: a note of the voice other than the tuplet's (no whole note).
  bool OtherTupletScales(const KChord& chord, int i, int ticks) const;
  // The ratio (num, den) by which a tuplet scales note entry i of `ticks`:
  // the column's tuplet where it scales the note, else the other voice's
  // where that one does; 1/1 where none does.
  std::pair<int, int> NoteRatio(const KChord& chord, int i, int ticks) const;
  // How long note entry i sounds: its written length (with its dot), scaled
  // by NoteRatio.
  int NoteTicks(const KChord& chord, int i) const;
};

struct KLineTimeOptions {
  bool tuplets = true;     // tuplet brackets and triplet numbers scale their notes
  bool fermata = false;    // a fermata doubles its column
  bool graceNotes = true;  // grace notes sound (else they are silent and take no time)
  // Columns that last at least so long (multi-bar rests of playback).
  std::map<int, int> holds;
  // A column to count in place of the one at its position (or added there):
  // what the line would be with a note entered.
  const KChord* replace = nullptr;
  // Columns before this position are left out: the line's time starts at
  // the first column from here (the start of a bar, to time that bar alone).
  int from = 0;
  // The marks (tuplet brackets, triplet texts) that may scale the columns
  // timed, when the caller knows them: with `from`, those of a long line
  // that reach its columns from there on, so that timing one bar does not
  // look at the marks of every bar before it. Null: every mark of the line.
  const std::vector<const KExtendedObj*>* marks = nullptr;
};

class KLineTime {
 public:
  explicit KLineTime(const KListLine& line, KLineTimeOptions options = {});

  const std::vector<KColumnTime>& Columns() const { return m_columns; }
  // The column at the position, or null.
  const KColumnTime* At(int pos) const;
  // When the position sounds: the start of its column, or of the next column
  // after it; the line's end past its last column.
  int TimeAt(int pos) const;
  // Everything written up to and with the column at or before pos has ended.
  int EndAfter(int pos) const;
  // The end of the line's music.
  int End() const { return m_end; }
  // The voice a tuplet bracket scales (0 or 1), or -1: every voice (and a
  // bracket that scales none).
  int TupletVoiceOf(const void* bracket) const;
  // The voice a tuplet bracket scales in the bar of the column at pos (0 or
  // 1), or -1: every voice there (or none). Past a bar line it may differ
  // from TupletVoiceOf: a tuplet of the lower voice goes on in the upper
  // voice in a later bar of two voices.
  int TupletVoiceAt(const void* bracket, int pos) const;

  // A grace symbol: the grace note and the flagged grace and slide heads.
  static bool IsGraceCode(int code);
  // A grace column: grace symbols without a full-size note beside them, or
  // small (mini style) flagged notes only; on a tablature line, frets of the
  // grace value only.
  static bool IsGraceColumn(const KChord& chord);
  // A column of full-size notes that holds grace symbols too: they sound
  // before its notes, which keep their time.
  static bool HoldsOwnGraces(const KChord& chord);
  // The note entry counts in both voices (a whole note or a breve).
  static bool InBothVoices(const KChord& chord, int i);
  // Whole notes or breves alone in the column, of two lengths, the longer
  // ones all above the shorter or all below: the voice that holds the longer
  // ones where the voices are level in a bar of two voices (1 the upper, 0
  // the lower; -1 for any other column).
  static int HoldingVoiceOf(const KColumnTime& c);
  // The ticks one column takes when it stands alone in one voice (its
  // shortest note, else its rest; 0 for a grace, bar or signature column).
  static int StepOf(const KChord& chord);
  // How long a grace column's notes sound as written: its shortest grace.
  static int GraceTicksOf(const KChord& chord);
  // The columns a bracket (or other mark) spans: from the one its left edge
  // stands in to the one its right edge reaches (marks are placed in
  // normal-size pixels, a column's width apart).
  static std::pair<int, int> BracketColumns(const KExtendedObj& bracket);

 private:
  void Measure(const KListLine& line);
  // inTwoVoices: for each column, whether its bar is one of two voices (left
  // empty, the bars' notes before the tuplets tell); placedTwo: whether it is
  // as the tuplets placed it (empty: not yet known).
  void ApplyTuplets(KListLine& line, std::vector<bool>& inTwoVoices, const std::vector<bool>& placedTwo);
  // For each column, whether the notes of its bar as they now stand write it
  // in two voices.
  std::vector<bool> BarsOfTwoVoices() const;
  void FillBarRests(KListLine& line);
  void Place();
  void PlaceGraces(std::size_t first, std::size_t principal, int clock);
  // The columns of notes before the grace columns from `first`, nearest
  // first, that start together with the column `principal` in a bar of two
  // voices: ABC reads columns that start together as one, so the grace
  // notes between them lead to the notes struck then, the shortest of which
  // leaves them their room (a rest of one voice that starts with the other
  // voice's note: the graces before it sound in that note's time).
  std::vector<std::size_t> NotesStartingWith(std::size_t first, std::size_t principal) const;

  // The brackets of one voice's tuplets over columns of [first, last] all
  // lie within it (those processed so far).
  bool OneVoiceTupletsWithin(int first, int last) const;
  // A tuplet of both voices over [first, last] scaled the other voice's
  // notes beside one voice's tuplets of its ratio there, making each column
  // a tuplet of both voices: those brackets are one tuplet of both voices
  // with it from now on.
  void JoinTupletsOfOneVoice(int first, int last);

  KLineTimeOptions m_options;
  std::vector<KColumnTime> m_columns;
  // The brackets of tuplets of one voice, and that voice.
  std::vector<std::pair<const void*, int>> m_tupletVoices;
  // The bars' parts of those brackets (and of every bracket whose text
  // signs a voice): its columns there and the voice it scales in them.
  struct TupletPart {
    const void* bracket;
    int first;
    int last;
    int voice;
  };
  std::vector<TupletPart> m_tupletParts;
  int m_end = 0;
};
