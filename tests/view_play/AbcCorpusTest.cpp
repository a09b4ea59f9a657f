// The example tunes Debian ships with abcmidi and abcm2ps, one test case a
// tune, each read alone as File | Import | ABC File reads it and written by
// File | Export | Full Score As MIDI File, then judged note by note against
// abc2midi playing the same tune: every note of every channel must start,
// sound and end alike within 1/48 of a quarter note, and have the same pitch.
//
// What abc2midi is asked to play: the tune as written, with its chord names
// not played (-NGUI: the score shows them as diagrams, which do not sound)
// and without its %%MIDI lines (abc2midi's own playing directives: drums,
// drones, chord accompaniment, broken-rhythm ratio, note trimming; the
// program does not follow them). Its chords are unstrummed (abc2midi starts
// each note of a chord 10 ticks after the one below it; here they start
// together, as written), and a note held for no time is not heard on either
// side. Nothing else is taken away, except for the tunes listed below with
// the reason each differs.
//
// A second test reads each tune, writes the score as ABC (File | Export |
// Full Score as ABC File), reads that text into a new score and writes it
// again: the second score plays as the first, and the two ABC texts are the
// same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AbcCorpus.h"
#include "AbcScoreFixture.h"
#include "support/MidiCsvTable.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"
#include "translate/KTextDoc.h"
#include "view_exchange/TranslateFixture.h"

namespace {
namespace abc_corpus_test {

namespace {

namespace fs = std::filesystem;
using abccorpus::Tune;

// How the judge's copy of a listed tune is changed so that it asks abc2midi
// for what the program is documented to play; everything not changed must
// still agree note for note.
enum class Reading {
  // The README: a tune written with several voices (V:) is read one voice
  // after another. abc2midi plays the same text with its V: fields taken out.
  kVoicesOneAfterAnother,
  // abc2midi's own rule, which other players (abcjs) do not share: in a tune
  // whose rhythm field says hornpipe it plays every pair of eighths as a
  // broken rhythm (B>c). It plays the same text without that R: field.
  kHornpipeAsWritten,
  // abc2midi's own performance of decorations, which the ABC standard leaves
  // to the player: trills, mordents, turns and rolls sound as extra notes,
  // a breath mark shortens a note, fermatas double and arpeggios spread. The
  // program sounds each note as written; abc2midi plays the text without
  // those decorations.
  kDecorationsAsWritten,
  // The README: a microtonal accidental ("_/e") is read as a plain flat or
  // sharp. abc2midi plays the text with plain accidentals.
  kMicrotonesAsSemitones,
  // The README: the playing order of a tune's header (P:(AB)3) is not
  // followed. abc2midi plays the text without it.
  kPlayingOrderNotFollowed,
  // abc2midi reads the accidentals of a key ("K:C^f^c^a") only when a blank
  // sets them apart from the tonic, and otherwise drops them; the ABC
  // standard and other readers do not ask for the blank. abc2midi plays the
  // text with the blank.
  kKeyAccidentalsSetApart,
  // The README: a note beyond the rows of the staff is moved by octaves onto
  // it. Pitches compare by their name (pitch class) only; time as written.
  kNotesMovedOntoTheStaff,
  // abc2midi keeps the octave of a "treble-8" clef after a later clef change
  // that does not ask for it ("K: clef=treble"); the program plays the new
  // clef as written. Pitches compare by their name only; time as written.
  kClefOctaveKeptByAbc2midi,
  // abc2midi reads the direction mark of a typesetter's slur ("('F", "(,F":
  // above, below) as a change of the next note's length; the program reads
  // the slur and plays the note as written. abc2midi plays the text with
  // plain slurs.
  kArcDirectionMarksAsWritten,
};

struct Listed {
  const char* tune;
  Reading reading;
};

// Tunes that differ from abc2midi for a documented reason.
const std::vector<Listed> kListed = {
    {"AbcmidiBaymRebin_63_BaymRebinSSude", Reading::kVoicesOneAfterAnother},
    {"AbcmidiBoys_3_TheBoysOfCarrigallen", Reading::kVoicesOneAfterAnother},
    {"AbcmidiColeraine_8_Coleraine", Reading::kVoicesOneAfterAnother},
    {"AbcmidiDemo_4_CandlemasEve", Reading::kVoicesOneAfterAnother},
    {"AbcmidiDemo_2_TrumpetHornpipe", Reading::kHornpipeAsWritten},
    {"AbcmidiDemo_6_TheFriendlyVisit", Reading::kHornpipeAsWritten},
    {"AbcmidiDemo_11_LinearTemperament", Reading::kVoicesOneAfterAnother},
    {"AbcmidiDemo_12_CuckooSNest", Reading::kVoicesOneAfterAnother},
    {"AbcmidiDemo_12_CuckooSNest", Reading::kHornpipeAsWritten},
    {"AbcmidiTemperament_1_MIDITemperamentlinearMicrotoneAccidentalsInCents",
     Reading::kVoicesOneAfterAnother},
    {"AbcmidiTemperament_2_MIDITemperamentequal", Reading::kVoicesOneAfterAnother},
    {"Abcm2psDeco_2_DecorationsWithAbcm2ps4XX", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample2_8_DecorationsOnTwoVoices", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample2_10_VoiceOverlap", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample3_3_StaffBreakMultiStaves", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample3_6_GraceNotes", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample3_7_Drum", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample4_2_Abcm2ps4XXNewFeatures", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample4_2_Abcm2ps4XXNewFeatures", Reading::kArcDirectionMarksAsWritten},
    {"Abcm2psSample4_3_Yesterday", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample4_4_Fantaisie", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample4_5_SpecialStaves", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample5_2_RomanceSansParoles", Reading::kVoicesOneAfterAnother},
    {"Abcm2psSample5_3_FugueII", Reading::kVoicesOneAfterAnother},
    {"Abcm2psVoices_2_8thSonataForPiano", Reading::kVoicesOneAfterAnother},
    {"Abcm2psVoices_3_PraeludiumIIWTII", Reading::kVoicesOneAfterAnother},
    {"Abcm2psVoices_4_AllegroGrazioso", Reading::kVoicesOneAfterAnother},
    {"Abcm2psVoices_5_TridalARaVaCHalon", Reading::kVoicesOneAfterAnother},
    {"Abcm2psVoices_6_WRGottNichtMitUnsDieseZeit", Reading::kVoicesOneAfterAnother},
    {"Abcm2psVoices_7_QuiTolisTrio", Reading::kVoicesOneAfterAnother},
    {"Abcm2psVoices_1_SongForAGuy", Reading::kVoicesOneAfterAnother},
    {"Abcm2psNewfeatures_4_Vocals", Reading::kDecorationsAsWritten},
    {"Abcm2psDeco_1_CustomizedDecorations", Reading::kDecorationsAsWritten},
    {"Abcm2psDeco_2_DecorationsWithAbcm2ps4XX", Reading::kDecorationsAsWritten},
    {"Abcm2psSample_6_ChordsUnionsFirstAndSecondEndings", Reading::kDecorationsAsWritten},
    {"Abcm2psSample2_5_StandardDecorations", Reading::kDecorationsAsWritten},
    {"Abcm2psSample2_6_AllDecorations", Reading::kDecorationsAsWritten},
    {"Abcm2psSample2_7_NonStandardDecorations", Reading::kDecorationsAsWritten},
    {"Abcm2psSample2_8_DecorationsOnTwoVoices", Reading::kDecorationsAsWritten},
    {"AbcmidiDergasn_145_DerGasnNigun", Reading::kDecorationsAsWritten},
    {"AbcmidiDaramud_1_DaramadOfShur", Reading::kMicrotonesAsSemitones},
    {"AbcmidiDemo_9_DaramadOfShur", Reading::kMicrotonesAsSemitones},
    {"AbcmidiTemperament_1_MIDITemperamentlinearMicrotoneAccidentalsInCents",
     Reading::kMicrotonesAsSemitones},
    {"Abcm2psSample4_2_Abcm2ps4XXNewFeatures", Reading::kMicrotonesAsSemitones},
    {"AbcmidiTemperament_2_MIDITemperamentequal", Reading::kMicrotonesAsSemitones},
    {"AbcmidiDemo_5_OhYouNewYorkGirls", Reading::kPlayingOrderNotFollowed},
    {"AbcmidiBaymRebin_63_BaymRebinSSude", Reading::kKeyAccidentalsSetApart},
    {"Abcm2psDeco_2_DecorationsWithAbcm2ps4XX", Reading::kNotesMovedOntoTheStaff},
    {"Abcm2psSample3_3_StaffBreakMultiStaves", Reading::kNotesMovedOntoTheStaff},
    {"Abcm2psVoices_6_WRGottNichtMitUnsDieseZeit", Reading::kNotesMovedOntoTheStaff},
    {"AbcmidiDemo_12_CuckooSNest", Reading::kNotesMovedOntoTheStaff},
    {"AbcmidiBaymRebin_63_BaymRebinSSude", Reading::kNotesMovedOntoTheStaff},
    {"Abcm2psDeco_1_CustomizedDecorations", Reading::kClefOctaveKeptByAbc2midi},
    {"Abcm2psSample2_11_ClefTranspositions", Reading::kNotesMovedOntoTheStaff},
    {"Abcm2psVoices_2_8thSonataForPiano", Reading::kNotesMovedOntoTheStaff},
};

// Tunes that differ because of a fault in the program, each with its cause.
// A tune here must still be read and exported with notes, and must still
// differ: a tune that plays as abc2midi does fails until its line goes.
struct KnownFault {
  const char* tune;
  const char* cause;
};

// ---- known faults (remove a line when its mend lands) ----
const std::vector<KnownFault> kKnownFaults = {
    {"Abcm2psSample4_2_Abcm2ps4XXNewFeatures",
     "the README's limit of the score's grace notes (an eighth at most): written as long as their note ({.A4.B4}c4 at L:1/4), each "
     "takes a quarter in abc2midi (a quarter of its written length) and in abcjs (the graces share half of "
     "the note they lead to), and c the other half. The program gives a grace a quarter of its written "
     "length too, but a staff's grace notes (small flagged notes) are eighths at most, so each gets an "
     "eighth. No rule of the line's time can tell these graces from ones written half as long ({A4}c8 at "
     "L:1/8: an eighth each in abc2midi): both are stored as small eighths; a small quarter note is a "
     "cue-size note that takes its time, and reading it as a grace would change the time of scores "
     "already saved"},
};
// ---- end of known faults ----

// Tunes where abc2midi follows a rule of its own that the program does not
// share, because it would lose notes that are written (abcjs does not share
// these rules either: it gives a grace half of its written length and never
// drops one). The tune must still differ: when it no longer does, the line
// goes.
const std::vector<KnownFault> kAbc2midiOwnRules = {
    {"Abcm2psSample_4_KeySignatureAccidentalsAndDecorations",
     "abc2midi drops grace notes written as long as their note ({dedc}d at L:1/4); the program plays them "
     "in half of the note"},
    {"Abcm2psSample_12_Gracenotes",
     "abc2midi drops grace notes written as long as their note ({gBd}B after B<); the program plays them "
     "in half of the note"},
    {"Abcm2psSample3_6_GraceNotes",
     "abc2midi drops grace notes written as long as their note ({c4B4}A); the program plays them in half of "
     "the note"},
    {"Abcm2psSample3_1_Abcm2psVersion3Features",
     "abc2midi drops grace notes written before a bar line (G2{FG}|G4); the program sounds them at the bar "
     "line"},
    {"Abcm2psSample_5_BarsAndRests",
     "a broken rhythm before a bar line (z2> ::): abc2midi drops its second half, so its bar runs long; the "
     "program gives it to the rest after the bar and keeps the tune's time"},
    {"Abcm2psVoices_7_QuiTolisTrio",
     "each of the three voices opens a repeat (|:) that no :| closes; read one after another, abc2midi takes "
     "the second |: for :: and plays the first voice's part again (it warns: found another |: after a |:), "
     "where abcjs, like the program, starts a new part and repeats nothing"},
    {"Abcm2psSample3_4_VoiceOverlayAndChords",
     "abcm2ps's overlay over several bars (GA(&Bc|de&FG|AB&)cd): abc2midi plays the main voice straight "
     "on (G A B c d e c d) with the overlay's F G A B from the start of its first bar, and warns that its "
     "bars are short; abcjs, like the program, reads each & as an overlay of its own bar (G A over B c, "
     "d e over F G, A B over c d)"},
    {"Abcm2psSample2_2_KeySignatureChange",
     "abc2midi reads M:2 (a numerator alone) as 2/1, so Z4 rests eight whole notes against the tune's bars "
     "of one whole (it warns at each bar); the program reads it as a bar of one whole"},
};

// Tunes whose score does not yet read back the same from its ABC, each with
// its cause (the same rule: remove the line when the mend lands).
// ---- known round-trip faults ----
const std::vector<KnownFault> kRoundTripFaults = {};
// ---- end of known round-trip faults ----

bool IsVoiceField(const std::string& line) { return line.rfind("V:", 0) == 0; }

// The text without inline voice fields ("[V:2]").
std::string WithoutInlineVoices(std::string line) {
  for (std::size_t at = line.find("[V:"); at != std::string::npos; at = line.find("[V:", at)) {
    const std::size_t end = line.find(']', at);
    if (end == std::string::npos) break;
    line.erase(at, end - at + 1);
  }
  return line;
}

bool IsHornpipeRhythm(const std::string& line) {
  if (line.rfind("R:", 0) != 0) return false;
  std::string value = line.substr(2);
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  return value.find("hornpipe") != std::string::npos;
}

// What abc2midi is given to play of the tune.
std::string JudgeText(const Tune& tune, const std::vector<Reading>& readings) {
  std::string text = abccorpus::KeepLines(
      abccorpus::StandAlone(tune), [](const std::string& line) { return line.rfind("%%MIDI", 0) != 0; });
  for (Reading reading : readings) {
    switch (reading) {
      case Reading::kVoicesOneAfterAnother: {
        text = abccorpus::KeepLines(text, [](const std::string& line) { return !IsVoiceField(line); });
        std::string out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out += WithoutInlineVoices(line) + "\n";
        text = out;
        break;
      }
      case Reading::kHornpipeAsWritten:
        text = abccorpus::KeepLines(text, [](const std::string& line) { return !IsHornpipeRhythm(line); });
        break;
      case Reading::kDecorationsAsWritten:
        text = abccorpus::WithoutPerformedDecorations(text);
        break;
      case Reading::kMicrotonesAsSemitones:
        text = abccorpus::MicrotonesAsSemitones(text);
        break;
      case Reading::kPlayingOrderNotFollowed:
        text = abccorpus::WithoutPlayingOrder(text);
        break;
      case Reading::kKeyAccidentalsSetApart:
        text = abccorpus::KeyAccidentalsSetApart(text);
        break;
      case Reading::kArcDirectionMarksAsWritten:
        text = abccorpus::WithoutArcDirectionMarks(text);
        break;
      case Reading::kNotesMovedOntoTheStaff:
      case Reading::kClefOctaveKeptByAbc2midi:
        break;
    }
  }
  return text;
}

std::vector<Reading> ReadingsOf(const Tune& tune) {
  std::vector<Reading> readings;
  for (const Listed& listed : kListed) {
    if (tune.name == listed.tune) readings.push_back(listed.reading);
  }
  return readings;
}

const char* KnownFaultOf(const Tune& tune, const std::vector<KnownFault>& faults) {
  for (const KnownFault& fault : faults) {
    if (tune.name == fault.tune) return fault.cause;
  }
  return nullptr;
}

std::vector<Tune> Corpus() {
  std::vector<Tune> tunes = abccorpus::CorpusTunes();
  // Without the example books there is one case, which says why it skips.
  if (tunes.empty()) tunes.push_back(Tune{"TheDebianExampleTunesAreNotInstalled", {}, {}, {}, {}, {}});
  return tunes;
}

class AbcCorpusScore : public viewtest::AbcScoreFixture, public ::testing::WithParamInterface<Tune> {
 protected:
  // The skip reason when the tools or the tunes are missing, else empty.
  static std::string Missing() {
    if (!stavlin_test::HaveTool("abc2midi") || !midicsv::Installed())
      return "abc2midi or midicsv is not installed";
    if (GetParam().file.empty())
      return "the example tunes of abcmidi and abcm2ps are not installed (scripts/install-deps.sh installs "
             "them)";
    return {};
  }

  // The notes abc2midi plays of the text, with chord names silent.
  std::vector<midicsv::PlayedNote> Abc2midiNotes(const std::string& text, const std::string& number) {
    const fs::path abc = folder.Path() / "judge.abc";
    const fs::path theirs = folder.Path() / "theirs.mid";
    std::ofstream(abc, std::ios::binary) << text;
    int status = 0;
    const std::string said = stavlin_test::RunTool(
        "abc2midi '" + abc.string() + "' " + number + " -NGUI -quiet -o '" + theirs.string() + "'", status);
    EXPECT_TRUE(fs::exists(theirs)) << "abc2midi wrote nothing: " << said;
    return abccorpus::Unstrummed(midicsv::PlayedNotes(midicsv::Run(theirs)));
  }

};

// The first line where two texts differ, as "line n: <first> / <second>";
// empty when they are the same.
std::string FirstDifferentLine(const std::string& first, const std::string& second) {
  std::istringstream a(first);
  std::istringstream b(second);
  std::string lineA;
  std::string lineB;
  for (int n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return {};
    if (!lineA.empty() && lineA.back() == '\r') lineA.pop_back();
    if (!lineB.empty() && lineB.back() == '\r') lineB.pop_back();
    if (!moreA) lineA = "(end)";
    if (!moreB) lineB = "(end)";
    if (lineA != lineB || !moreA || !moreB) return "line " + std::to_string(n) + ": " + lineA + " / " + lineB;
  }
}

// Writes one line a tune to the file named by STAVLIN_ABC_CORPUS_REPORT, when
// set: which test, name, book, X:, title, and "same" or the first difference.
void Report(const char* test, const Tune& tune, const std::string& result) {
  const char* path = std::getenv("STAVLIN_ABC_CORPUS_REPORT");
  if (path == nullptr || *path == '\0') return;
  std::ofstream(path, std::ios::app) << test << "\t" << tune.name << "\t" << tune.file.filename().string()
                                     << "\t" << tune.number << "\t" << tune.title << "\t"
                                     << (result.empty() ? "same" : result) << "\n";
}

// Keeps a text of the tune in the folder named by STAVLIN_ABC_CORPUS_EXPORT,
// when set, as <name><ending>, for the outside players to judge: the ABC
// export (".abc"), what abc2midi is given for the tune (".judged.abc") and
// the notes of the program's MIDI export (".played.txt": onset, key and
// length in the file's ticks, a line each).
void KeepText(const Tune& tune, const char* ending, const std::string& text) {
  const char* folder = std::getenv("STAVLIN_ABC_CORPUS_EXPORT");
  if (folder == nullptr || *folder == '\0') return;
  std::ofstream(std::filesystem::path(folder) / (tune.name + ending), std::ios::binary) << text;
}

using AbcCorpus = AbcCorpusScore;

TEST_P(AbcCorpus, TheProgramPlaysTheTuneAsAbc2midiDoes) {
  const std::string missing = Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const Tune& tune = GetParam();
  const std::vector<Reading> readings = ReadingsOf(tune);
  const std::string judged = JudgeText(tune, readings);
  KeepText(tune, ".judged.abc", judged);
  for (Reading reading : readings) {
    if (reading == Reading::kNotesMovedOntoTheStaff || reading == Reading::kClefOctaveKeptByAbc2midi)
      continue;
    EXPECT_NE(JudgeText(tune, {reading}), JudgeText(tune, {}))
        << "the tune is listed for a reading that changes nothing in it: take it off the list";
  }
  std::vector<midicsv::PlayedNote> expected = Abc2midiNotes(judged, tune.number);

  ImportAbcText(abccorpus::StandAlone(tune));
  std::vector<midicsv::PlayedNote> played = ExportedNotes();
  {
    std::string listing;
    for (const midicsv::PlayedNote& note : played)
      listing += std::to_string(note.onset) + " " + std::to_string(note.pitch) + " " +
                 std::to_string(note.length) + "\n";
    KeepText(tune, ".played.txt", listing);
  }
  expected = abccorpus::Heard(expected);
  played = abccorpus::Heard(played);
  if (std::find(readings.begin(), readings.end(), Reading::kNotesMovedOntoTheStaff) != readings.end() ||
      std::find(readings.begin(), readings.end(), Reading::kClefOctaveKeptByAbc2midi) != readings.end()) {
    expected = abccorpus::PitchClasses(expected);
    played = abccorpus::PitchClasses(played);
  }

  const std::pair<int, int> meter = abccorpus::Meter(tune.text);
  const std::string difference = abccorpus::FirstDifference(played, expected, 10, meter);
  Report("play", tune, difference);
  const std::size_t at = abccorpus::FirstDifferentIndex(played, expected, 10);
  if (const char* rule = KnownFaultOf(tune, kAbc2midiOwnRules)) {
    EXPECT_NE(difference, "") << "the tune now plays as abc2midi plays it: take it off abc2midi's own rules ("
                              << rule << ")";
    return;
  }
  if (const char* fault = KnownFaultOf(tune, kKnownFaults)) {
    EXPECT_FALSE(played.empty()) << "the tune is read and plays, though not yet right (" << fault << ")";
    EXPECT_NE(difference, "") << "the tune now plays as abc2midi plays it: take it off the known faults ("
                              << fault << ")";
    return;
  }
  EXPECT_EQ(difference, "") << "the program, from note " << at + 1 << ":\n"
                            << abccorpus::Around(played, at) << "abc2midi:\n"
                            << abccorpus::Around(expected, at) << "abc2midi was given:\n"
                            << judged;
}

TEST_P(AbcCorpus, TheScoreWrittenAsAbcReadsBackToTheSameScore) {
  const std::string missing = Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const Tune& tune = GetParam();
  ImportAbcText(abccorpus::StandAlone(tune));
  const std::vector<midicsv::PlayedNote> first = ExportedNotes();
  const std::string written = ExportedAbc();
  KeepText(tune, ".abc", written);

  // The text the export opened, saved and imported as a new score.
  StartNewScore();
  ImportAbcText(written);
  const std::vector<midicsv::PlayedNote> second = ExportedNotes();
  const std::string rewritten = ExportedAbc();

  const std::string difference = abccorpus::FirstDifference(second, first, 0, abccorpus::Meter(tune.text));
  const bool same = difference.empty() && rewritten == written;
  const std::string textDifference = FirstDifferentLine(written, rewritten);
  Report("roundtrip", tune, !difference.empty() ? difference : textDifference);
  if (const char* fault = KnownFaultOf(tune, kRoundTripFaults)) {
    EXPECT_FALSE(second.empty()) << "the written tune is read and plays, though not yet the same (" << fault
                                 << ")";
    EXPECT_FALSE(same) << "the score now reads back the same: take it off the known round-trip faults ("
                       << fault << ")";
    return;
  }
  const std::size_t at = abccorpus::FirstDifferentIndex(second, first, 0);
  EXPECT_EQ(difference, "") << "read back from its ABC, from note " << at + 1 << ":\n"
                            << abccorpus::Around(second, at) << "the score first read:\n"
                            << abccorpus::Around(first, at) << "the ABC written:\n"
                            << written;
  EXPECT_EQ(textDifference, "") << "the ABC of the score read back differs from the ABC it was read from:\n"
                                << written << "\nwritten again:\n"
                                << rewritten;
}

INSTANTIATE_TEST_SUITE_P(DebianExamples, AbcCorpus, ::testing::ValuesIn(Corpus()),
                         [](const ::testing::TestParamInfo<Tune>& info) { return info.param.name; });

}  // namespace

}  // namespace abc_corpus_test
}  // namespace
