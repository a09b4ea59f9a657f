// The writing of one bar in two voices (TwoVoiceBar's text): the bar's
// state as its columns are written, and the steps each column goes
// through (KStaffLineAbcVoiceBar*.cpp).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/KChord.h"
#include "model/KLineTime.h"

namespace abc_writer {

// Writes the bar as TwoVoiceBar does; with lowerSlurs, the slurs from notes
// of both voices to the lower voice's notes alone open in the lower voice
// (false in `placed` where one found no note of the lower voice to open at).
// settled: the parts of each column an earlier writing of the bar wrote (see
// SplitTuplets); record: where this writing puts the parts it writes.
// writtenParts: where an earlier writing of the bar put each column's
// parts (ties move notes across), which say the voice of the notes a slur
// ends on; null: the voices the columns' notes stand in.
class TwoVoiceBarWriter {
 public:
  TwoVoiceBarWriter(const KStaffLine& line, const std::vector<const KChord*>& columns, const KLineTime& time,
                    int rowOffset, Pieces& pieces, const CObList& attachments, bool byLength, bool lowerSlurs,
                    bool& placed, const std::string& leadingGraces, bool& tookGraces,
                    const SettledParts* settled, SettledParts* record, const SettledParts* writtenParts,
                    std::set<int>* readBack);
  TwoVoiceBarWriter(const TwoVoiceBarWriter&) = delete;
  TwoVoiceBarWriter& operator=(const TwoVoiceBarWriter&) = delete;

  // The bar's text: its columns written one after another, then the end of
  // the bar. (Once for each writer.)
  std::string Write();

 private:
  // --- The bar's set-up (before its first column).
  void FindOnsets();
  void FindUpperNotes();
  void MoveSignsBeforeJoinedRests();
  void FindRests();

  // --- Helpers the steps share.
  bool OtherUpperNotes(int start, int pos) const;
  bool NotesFollowAt(int start) const;
  bool BarHoldsNoTuplet() const;
  // The shortest notes of a column of the lower voice (`shortest`), and the
  // bar's columns that start after them up to `end`, follow one another
  // with no gap: each of those columns holds notes of the lower voice
  // alone, of one length, with no rest, in a bar of no tuplet, and the last
  // ends at `end`. One voice writes them all while the lower voice holds
  // its longer notes of the column on until `end`, a tie holding them
  // (`held`: their pitches) on into them. Not where a note of a shortest
  // note's pitch ends as it starts, beside the tied note in a column whose
  // tie reaches the column: read back, that tie would hold it on too.
  bool ShortNotesChainUntil(const KColumnTime& timed, const EntryMask& shortest, const std::set<int>& held,
                            long long end) const;
  // Whether a whole note or breve of the bar sounds at `at` (from then on
  // or from before).
  bool WholesSoundAt(long long at) const;
  bool UnisonHeadsStand(const KChord* column) const;
  void InsertInVoice(int voice, std::size_t offset, const std::string& text, bool movesAtOffset);
  int UpperTextKeyAt() const;
  std::string NewKeys(const std::string& keys) const;

  // --- The steps of one column, in their order.
  void WriteColumn(const KChord* column);
  bool TakeFieldsAndGraces(const KChord* column, const KColumnTime& timed);
  void SwapPartsForHeldTies(const KChord* column, const KColumnTime& timed);
  void MovePartsForTies(const KChord* column, const KColumnTime& timed);
  void GiveNotesToTheSilentVoice(const KChord* column, const KColumnTime& timed);
  void GoOnFromTheLowerVoicesWholes(const KChord* column, const KColumnTime& timed);
  void GiveSharedRestToTheVoiceThere(const KChord* column, const KColumnTime& timed);
  // (KStaffLineAbcVoiceBarRestsToWholes.cpp)
  bool UpperTextEndsAtWholesOfBoth(std::size_t k) const;
  bool LowerVoiceRestsUpToItsWholes(const KColumnTime& timed) const;
  void NoteGapRestOnsets(const KChord* column, const KColumnTime& timed);
  void GoOnInOverlaysTies(const KChord* column, const KColumnTime& timed);
  bool GoOnInOverlayToTheEnd(const KChord* column, const KColumnTime& timed);
  // When the bar's last column starts.
  int LastStart() const;
  int OverlayTieGoesOnFrom(const KChord* column, const KColumnTime& timed, const EntryMask left[2],
                           const EntryMask& mask, std::set<int>& pitches) const;
  void MoveSignsBefore(int pos, std::string& text);
  void HoldOnInOverlay(int pos, std::size_t k, int next, const std::set<int>& pitches);
  void HoldOnPastTheBarInOverlay(const KChord* column, const KColumnTime& timed, const EntryMask& part,
                                 std::size_t k);
  void PartLongerNotes(const KChord* column, const KColumnTime& timed);
  // (KStaffLineAbcVoiceBarLengthOrder.cpp)
  bool LowerNotesLater(int start) const;
  bool UpperNotesReadBackAbove(const KChord& column, const KColumnTime& timed, std::size_t firstOfUpper) const;
  void OrderLowerChordsByLength(const KChord& column);
  void LowerTakesDottedUnison(const KChord& column);
  void WriteFurtherOverlays(const KChord* column, const KColumnTime& timed);
  void MoveLowerDecorationsUp(const KChord* column, const KColumnTime& timed);
  void MoveGracesToEarlierColumn(const KChord* column, const KColumnTime& timed);
  void ChooseSignsVoices(const KChord* column, const KColumnTime& timed);
  void OpenSlursInTheLowerVoice(const KChord* column, const KColumnTime& timed);
  void MoveLowerSlurStartsUp(const KChord* column, const KColumnTime& timed);
  void ChooseFieldsVoice(const KChord* column, const KColumnTime& timed);
  void ChooseSlurEndVoice(const KChord* column, const KColumnTime& timed);
  // Every slur that ends on the column at pos opens there too, with the
  // column's signs in the upper voice.
  bool SlursEndingHereOpenHere(int pos) const;
  // The voice every ")" at the column closes in, where each is of a slur
  // kept beside a crossing slur of the other voice; null where not all are.
  std::optional<int> VoiceOfSlurEnds(int pos) const;
  void TakeTupletSigns(const KChord* column, const KColumnTime& timed);
  void ChooseTieVoice(const KChord* column, const KColumnTime& timed);
  void ChooseTiedPitchesVoice(const KChord* column, const KColumnTime& timed);
  void CatchUpTheLowerVoice(const KChord* column, const KColumnTime& timed);
  void ShareTies(const KChord* column);
  void WriteVoicePart(const KChord* column, const KColumnTime& timed, int voice);
  void KeepBarAccidentals(const KChord* column);
  void KeepRowsSoundingByOrder(const KChord* column);
  void KeepWrittenAccidentals(const KChord* column);
  std::map<int, int> BarAccidentalsOn(const KChord* column, const EntryMask& part) const;
  void KeepLeadingGraceAccidentals();
  void LeaveOutLowerSlurs(const KChord* column);

  // --- The choice of the tie's voice (ChooseTieVoice), step by step.
  // What the voices' notes of the column hold on into.
  struct TieHolds {
    // The bar's next column of notes (null: none).
    const KChord* next = nullptr;
    // The next column's notes of each voice: ABC ties a note to the next
    // note of its own voice, so a voice that has the note there takes the
    // tie before one whose note stands only in the other voice.
    EntryMask nextParts[2];
    bool holds[2] = {false, false};
    bool holdsInVoice[2] = {false, false};
    // The pitches each voice holds on into its own next note.
    std::set<int> heldInVoice[2];
  };
  void FindNextNotes(const KChord* column, const KColumnTime& timed, TieHolds& tie);
  void FindHeldNotes(const KChord* column, const KColumnTime& timed, TieHolds& tie);
  // Links of chains of tied breves beside the other voice's notes
  // (KStaffLineAbcVoiceBarChains.cpp).
  long long TieArcEnd(int pos) const;
  int StruckAgainIn(int pos, int pitch, int when) const;
  void HoldChainLinksInTheirVoice(const KChord* column, const KColumnTime& timed, TieHolds& tie);
  long long ChainLinkEnd(const KChord* column, const KColumnTime& timed,
                         const std::vector<int>& pitches) const;
  void FindUnisonTie(const KChord* column, const KColumnTime& timed, TieHolds& tie);
  void TieIntoStruckNotes(const KChord* column, const KColumnTime& timed, TieHolds& tie);
  void TieIntoRestsAsSlur(const KChord* column, const KColumnTime& timed, const TieHolds& tie);
  void TieOnRestsAlone(const KChord* column, const KColumnTime& timed);
  void TieOnLastNotesAsReadBack(const KChord* column, const KColumnTime& timed);

  // --- The steps of writing a voice's part of a column (WriteVoicePart).
  void WriteRestsUpTo(const KChord* column, const KColumnTime& timed, int voice);
  // Rests from `from` up to `to` in the voice, each of one of the program's
  // values, a tuplet rest where such rests do not fill the time: read back,
  // each starts a column of its own.
  void WriteRestsText(int voice, int from, int to);
  bool RestsGoOnFromTheVoicesTime(const KChord* column, const KColumnTime& timed, int voice) const;
  void WriteWaitingFields(const KColumnTime& timed, int voice);
  void WriteSignsBefore(const KChord* column, const KColumnTime& timed, int voice);
  void WriteGracesAndWaitingSigns(const KChord* column, const KColumnTime& timed, int voice);
  std::map<int, int> CarriedAccidentals(const KChord* column, const KColumnTime& timed, int voice);
  void WriteNotes(const KChord* column, const KColumnTime& timed, int voice, std::map<int, int>& carried);
  void WriteTiesAndSlurEnds(const KChord* column, const KColumnTime& timed, int voice);

  // --- The end of the bar, after its last column.
  void DropLastRestSigns();
  void DropTiesEndingVoiceEarly();
  void FillShortVoices();
  void WriteFieldsLeftWaiting();
  void WriteGracesAndSlursLeft();
  void WriteEndingAtBarLine();
  void WriteFieldsAfterLastColumn();
  void OrderVoices();
  void SplitOverlayRests();
  void KeepOverlayTupletSigns();
  std::string JoinVoices();

  // --- The inputs.
  const KStaffLine& line;
  const std::vector<const KChord*>& columns;
  const KLineTime& time;
  const int rowOffset;
  Pieces& pieces;
  const CObList& attachments;
  const bool byLength;
  const bool lowerSlurs;
  bool& placed;
  const std::string& leadingGraces;
  bool& tookGraces;
  const SettledParts* settled;
  SettledParts* record;
  const SettledParts* writtenParts;
  std::set<int>* readBack;

  // --- The bar as a whole.
  const int unit;
  const KColumnTime* firstTimed = nullptr;
  int barStart = 0;
  std::set<int> onsets;
  std::multiset<int> columnStarts;  // (one for each column of notes or rest)
  // The bar's columns of dotted notes, which a rest read back into them may
  // take the dot of.
  DottedColumns dotted;
  // When the columns read back start: the bar's, and those of the rests a
  // voice is filled with where no rests that start with the bar's columns
  // fill it (each starts a column of its own). The further overlays' rests
  // start with these.
  std::set<int> readOnsets;
  // When a column of the upper voice's notes starts (and the last such
  // column there): read back, a column of the lower voice before it that
  // starts with it joins it, and so do the grace notes before them, which
  // that column writes in the upper voice. (A column of whole notes alone
  // counts here though it may go to the lower voice, which then writes the
  // grace notes before it.)
  // And every such column, by when it starts.
  std::map<int, int> upperNoteStarts;
  std::map<int, std::set<int>> upperNoteColumns;
  // A bar split by its notes' lengths that reads back in two voices: the
  // lower voice catches up in rests to a column both voices take.
  bool catchUp = false;
  const KChord* lastNotes = nullptr;
  // The lower voice of a bar split by length has taken longer notes so far.
  bool lowerTookNotes = false;
  std::set<int> restStarts;
  std::map<int, int> restLengths;
  std::map<int, std::string> voiceTuplets[2];
  std::map<int, std::pair<int, int>> gapTuplets[2];
  std::map<int, std::string> extraTuplets;
  // How many further overlays took their column's sign of extraTuplets, by column.
  std::map<int, std::size_t> extraTupletsWritten;
  std::vector<int> keyChanges;
  // The columns after which each key of the bar holds, the one it starts in
  // too: the key fields go with the upper voice, and where one stands there
  // the reader may set its column at another time than the staff has it, so
  // a lower voice's note takes an accidental of its own unless it sounds
  // alike in every key of the bar.
  std::vector<int> barKeys;

  // --- The voices' texts.
  std::string voices[2];
  // Of each voice, the sign of a tuplet of one rest written last before a
  // column's part (SharedRestTupletSign): where it stands, its size, and
  // where the voice's text ended after that part.
  struct RestSign {
    std::size_t at = 0;
    std::size_t size = 0;
    std::size_t end = 0;
  };
  RestSign lastRestSign[2];
  // What each voice writes, by when it starts: the reader tells the voices
  // apart by it.
  VoiceItems items[2];
  int clock[2] = {0, 0};
  // OrderVoices put the lower voice first or changed the voices over.
  bool voicesTurned = false;
  // Where the lower voice's text ended before an ending or fields went after it.
  std::size_t lowerMusicEnd = 0;
  // The last part each voice wrote held notes (not rests alone).
  bool partHeldNotes[2] = {false, false};
  // Where the lower voice's rests that the upper voice left it end, whole
  // notes or breves alone following them (LowerVoiceRestsUpToItsWholes);
  // -1 none.
  int lowerRestsUpToWholes = -1;
  // The upper voice's last column of notes, and whether its notes there
  // were the lower voice's that went on from its whole notes
  // (GoOnFromTheLowerVoicesWholes).
  const KColumnTime* upperLastNotes = nullptr;
  bool upperGoesOnAsLower = false;

  // The further overlays.
  struct Overlays {
    // Further overlays of the lower voice's longer notes, and when each is
    // silent again.
    std::vector<std::string> extraVoices;
    std::vector<int> extraClock;
    // When each further overlay's last notes start (the reader starts an
    // ending at the bar line a column after the last thing of the voice it
    // ends).
    std::vector<int> extraLastStart;
    // The silences each further overlay fills with rests that start with
    // columns read back, in its text's order: from when to when.
    std::vector<std::vector<std::pair<int, int>>> extraSilences;
    // Further overlays whose last notes a tie holds on: where the tie's sign
    // stands in its text, the column its next notes stand in, and the
    // pitches the tie holds, by overlay.
    std::map<std::size_t, std::pair<std::size_t, std::pair<int, std::set<int>>>> extraHeld;
    // The further overlay that took the rest of the bar, if one did.
    std::optional<std::size_t> restOfBar;
  };
  Overlays overlays;

  // The slurs' bookkeeping.
  struct Slurs {
    // Slurs the lower voice opened in the bar and has not closed.
    int slursOpenBelow = 0;
    // Slur ends waiting for the upper voice's notes that start then.
    std::map<int, std::string> heldSlurEnds;
    // Slur starts waiting for the upper voice's notes that start then.
    std::map<int, std::string> heldSlurStarts;
    // Slur starts waiting for the lower voice's notes that start then.
    std::map<int, std::string> heldLowerSlurStarts;
    // Whether such a slur opened in the lower voice, and whether one the
    // lower voice opened was left out (its end has no note of that voice).
    bool openedBelow = false;
    bool leftOut = false;
    // The voice and the end in its text of the last notes written, where a
    // slur may end.
    std::pair<int, std::size_t> lastNotesEnd = {-1, 0};
  };
  Slurs slurs;

  // Grace notes go before the next note of either voice, after its rest.
  std::string graces;
  std::string fields;  // inline fields waiting for the next column
  // Fields before a column of the lower voice alone, where the upper voice
  // is silent and rests on: read back, the upper voice's rest that starts
  // with that column is one column with it, after the fields, which go
  // before that rest. By when the column starts: the fields, and where the
  // lower voice's text takes them if no such rest comes.
  std::map<int, std::pair<std::string, std::size_t>> fieldsBeforeUpperRest;
  // Decorations waiting for the upper voice's notes that start then.
  std::map<int, std::string> heldDecorations;

  // Places kept in the voices' texts (InsertInVoice moves them past text
  // put before them).
  struct Places {
    // Where the notes of the upper voice's columns start in its text, by
    // when they sound.
    std::map<int, std::size_t> upperNotesAt;
    // Where the upper voice's columns of notes end in its text (after their
    // ties and slur ends), by when they sound.
    std::map<int, std::size_t> upperNotesEndAt;
    // Where the lower voice's first notes that start at each time begin in
    // its text (before their grace notes): a slur start waiting for them
    // that is found after they were written opens there.
    std::map<int, std::size_t> lowerNotesAt;
    // Where the signs before the upper voice's columns of notes start in its
    // text, by when they sound.
    std::map<int, std::size_t> upperSignsAt;
    // The voice and place in its text of the first notes written that start
    // at a time (the upper voice's where it has some).
    std::map<int, std::pair<int, std::size_t>> notesAt;
  };
  Places places;

  // The ties' bookkeeping.
  struct Ties {
    // The voice of each tie written, by when its note ends.
    std::map<int, int> heldInto;
    // When the column of each tie written starts, by when its note ends.
    std::map<int, int> heldFrom;
    // When notes of the lower voice gave way to notes a tie of that voice
    // holds on into, in a later column that starts with them.
    std::set<int> gaveWayToTie;
    // The pitches of the notes of each voice's ties written, by when their
    // notes end.
    std::map<int, std::set<int>> heldPitches[2];
    // When the notes end of the ties written whose column holds notes of
    // their voice only (the reader makes such a tie between notes of no
    // pitch in common in its voice a slur; a note of another voice beside
    // it keeps it a tie, which holds on into the other voice's note of its
    // pitch).
    std::set<int> heldAlone;
  };
  Ties ties;

  // The accidentals.
  struct Accidentals {
    // The accidental the staff's notes on each row sound by now in the bar
    // (the row's first accidental of the last column that had one), and the
    // one each voice's text has written last on the row.
    std::map<int, int> barAccidentals;
    std::map<int, int> voiceAccidentals[2];
    // The accidentals written on grace notes that the staff's grace notes
    // do not hold (to keep their pitch over a key change), by row: read
    // back, they hold for the notes after them on the row too.
    std::map<int, int> graceAddedAccidentals;
    // The rows whose accidental the bar sounds by the order of two columns
    // that start together and sound a note on the row at different
    // pitches: read back, they may stand the other way round, so a note on
    // such a row writes the accidental it sounds.
    std::set<int> rowsByOrder;
  };
  Accidentals accidentals;

  // When the columns of notes or rests written so far start.
  std::set<int> writtenStarts;
  // The columns of the bar's key changes by the field each writes.
  std::map<std::string, int> keyFieldAt;

  // --- The column being written (set anew by its steps).
  // The accidentals the column's voices take that it does not hold.
  std::map<int, int> addedAccidentals;
  // The parts of the column each voice writes (empty: none).
  EntryMask parts[2];
  // The column's longer notes, each length a further overlay's.
  std::vector<EntryMask> longer;
  // Whether each voice's part holds notes.
  bool voiceNotes[2] = {false, false};
  // The voices the signs before the column, its grace notes, its fields, its
  // slur ends, its tie go with (-1: none).
  int signsVoice = kLower;
  int beforeVoice = kLower;
  int graceVoice = kLower;
  int fieldsVoice = kLower;
  int slurEndVoice = kLower;
  int tieVoice = kLower;
  // Key fields the upper voice takes before its part of the column.
  std::string upperKeys;
  // Whether a slur the lower voice opened is closed, and left out, at the
  // column; whether the column joins the upper voice's notes read back.
  bool closeBelow = false;
  bool joinsUpper = false;
  // The tuplets' signs each voice writes before its part.
  std::string tupletSigns[2];
  // Where in the voice's text the tuplets' signs before its part of the
  // column start (npos: it wrote none there): its grace notes go before them.
  std::size_t tupletSignsAt = std::string::npos;
  // Where the signs before the column start in the voice's text (npos: the
  // voice writes none of them).
  std::size_t signsFrom = std::string::npos;
  // Whether one tie holds a unison of both voices.
  bool unisonTie = false;
  // A voice whose notes hold none of their pitches into its own next
  // note in the bar (a rest or another pitch follows them there).
  bool holdsNothing[2] = {false, false};
  // The voice that writes the second tie of the column, and its sign.
  int shareTie = -1;
  std::string sharedTie;
};

}  // namespace abc_writer
