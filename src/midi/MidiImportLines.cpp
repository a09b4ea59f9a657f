/*
 * Turns the import rows into staff lines, one per plan. Plan decides each line's staff type,
 * flags, source track and note filter. BuildImportLines then builds each line from its file
 * events: it pairs notes, drops those the staff cannot write, marks grace notes, quantises or
 * finds triplets, spreads restrikes and builds columns. It then aligns every line's columns in
 * time. The settings object carries from one plan to the next, so the lower staff of a keyboard
 * pair reuses the signatures chosen for the upper staff just before it.
 */
#include "midi/MidiImportLines.h"

#include <algorithm>

#include "lines/KStaffLine.h"
#include "model/KChord.h"

namespace midiimport {

namespace {

constexpr int kTrebleType = 0;
constexpr int kBassType = 1;
constexpr int kOctaveLowerTrebleType = 12;
constexpr int kDrumType = 13;
constexpr int kMetronomeRow = 5;

// One line to build: its staff, where its notes come from and how they are
// written.
struct LinePlan {
  int row = 0;  // index into the rows
  int type = kTrebleType;
  unsigned flags = 0;
  // The staff kind the document makes, as in ImportedLine: 0 and 2 treble, 1 and 3 bass, 4 drums.
  int docKind = 0;
  int track = 0;
  NoteFilter filter;
  bool drums = false;
  bool lowerOfPair = false;  // takes the signatures of the line before it
};

int Transpose(int octave) { return octave == kOctaveUp ? 12 : (octave == kOctaveDown ? -12 : 0); }

// Writes numerator and denominator each plus 99. For example, 3/4 (value 3004) gives 102 and 103.
KChord* TimeSignatureColumn(int value) {
  auto* column = new KChord(0);
  column->AddNote(0, KChord::kTimeSignature);
  column->AddNote(1, value / 1000 + 99);
  column->AddNote(2, value % 1000 + 99);
  return column;
}

// Skips unimported rows, and also rows whose lines would pass kMaxLines; a later one-line row can
// still fit after a keyboard row is skipped. A keyboard row always yields upper then lower, next
// to each other.
std::vector<LinePlan> Plan(const std::vector<ImportTrackInfo>& rows, int split) {
  std::vector<LinePlan> plans;
  int lines = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const ImportTrackInfo& row = rows[r];
    if (!row.import) continue;
    const int needed = row.kind == kKindKeyboard ? 2 : 1;
    if (lines + needed > kMaxLines) continue;
    lines += needed;
    LinePlan plan;
    plan.row = static_cast<int>(r);
    plan.track = row.track;
    plan.filter.channel = row.channel;
    plan.filter.transpose = Transpose(row.octave);
    plan.filter.split = split;
    // A guitar part raised an octave (its notes go below the guitar's
    // written range) is written as guitar music is: an octave above its
    // sound, on the treble staff that sounds an octave below its notes, so
    // the score sounds the keys the file plays.
    if (row.octave == kOctaveUp && IsGuitarName(row.label) &&
        (row.kind == kKindTreble || row.kind == kKindBass)) {
      // The octave shift is dropped here because the staff type itself sounds an octave below the
      // written notes.
      plan.type = kOctaveLowerTrebleType;
      plan.filter.transpose = 0;
      plans.push_back(plan);
      continue;
    }
    switch (row.kind) {
      case kKindKeyboard: {
        LinePlan upper = plan;
        upper.flags = kFlagPairedUpper;
        LinePlan lower = plan;
        lower.type = kBassType;
        lower.flags = kFlagPairedLower;
        lower.lowerOfPair = true;
        // Two channels fill the two staves whole. With one channel, the notes are split at the
        // split key: part 1 keeps keys at or above it, part 2 keeps keys below it.
        if (row.lowerChannel >= 0) {
          upper.docKind = 0;
          lower.docKind = 1;
          lower.filter.channel = row.lowerChannel;
          if (row.lowerTrack >= 0) lower.track = row.lowerTrack;
        } else {
          upper.docKind = 2;
          lower.docKind = 3;
          upper.filter.part = 1;
          lower.filter.part = 2;
        }
        plans.push_back(upper);
        plans.push_back(lower);
        continue;
      }
      case kKindBass:
        plan.type = kBassType;
        plan.docKind = 1;
        break;
      case kKindDrum:
        plan.type = kDrumType;
        plan.docKind = 4;
        plan.drums = true;
        plan.filter.transpose = 0;
        break;
      case kKindTab:
        plan.flags = kFlagToTablature;
        break;
      case kKindBassTab:
        plan.type = kBassType;
        plan.docKind = 1;
        plan.flags = kFlagToTablature;
        break;
      default:
        break;
    }
    plans.push_back(plan);
  }
  return plans;
}

}  // namespace

// kWhy is indexed in LostReason order, so its entries must keep that order. Reasons with no lost
// notes give no line. Only kNoDrum and kOutOfReach list their keys, as in "2 notes: ..., keys 30,
// 90".
std::string LostNotesText(const std::array<int, static_cast<size_t>(LostReason::kCount)>& lost,
                          const std::vector<int>& unplayedDrumKeys, const std::vector<int>& unreachedKeys) {
  static const char* const kWhy[] = {
      "a chord had more notes (with their accidentals, dots and ties) than one column holds",
      "every staff position the note could be written on was taken by another note of its chord",
      "at the chosen resolution the note fell on the same time as another note of the same key "
      "(a finer resolution keeps it)",
      "the drum staff has no note that plays its percussion key (it plays keys 35 to 81)",
      "the key lies above or below every position of its staff",
  };
  std::string text;
  for (size_t r = 0; r < lost.size(); ++r) {
    if (lost[r] <= 0) continue;
    std::string why = kWhy[r];
    const std::vector<int>* keys = r == static_cast<size_t>(LostReason::kNoDrum)       ? &unplayedDrumKeys
                                   : r == static_cast<size_t>(LostReason::kOutOfReach) ? &unreachedKeys
                                                                                       : nullptr;
    if (keys != nullptr && !keys->empty()) {
      why += keys->size() == 1 ? ", key " : ", keys ";
      for (size_t k = 0; k < keys->size(); ++k) why += (k == 0 ? "" : ", ") + std::to_string((*keys)[k]);
    }
    text += std::to_string(lost[r]) + (lost[r] == 1 ? " note: " : " notes: ") + why + "\n";
  }
  return text;
}

// Any denominator other than 2, 8 or 16 takes the default code, which is also the one
// MetronomeNumber leaves unscaled.
int MetronomeCode(int denominator) {
  switch (denominator) {
    case 2:
      return 10035;
    case 8:
      return 10032;
    case 16:
      return 10033;
    default:
      return 10034;
  }
}

// Restates the tempo in the symbol's note value. For example, 120 gives 60 for denominator 2 and
// 480 for denominator 16.
int MetronomeNumber(int quarterTempo, int denominator) {
  switch (MetronomeCode(denominator)) {
    case 10035:
      return quarterTempo / 2;
    case 10032:
      return quarterTempo * 2;
    case 10033:
      return quarterTempo * 4;
    default:
      return quarterTempo;
  }
}

LineBuildResult BuildImportLines(const MidiImportFile& file, const std::vector<ImportTrackInfo>& rows,
                                 const LineBuildOptions& options, const BuildProgress& convertProgress,
                                 const BuildProgress& alignProgress) {
  LineBuildResult result;
  const std::vector<LinePlan> plans = Plan(rows, options.split);
  const std::vector<SignatureChange> scoreTimes = file.ScoreTimeSignatures();
  const std::vector<SignatureChange> scoreKeys = file.ScoreKeySignatures();

  std::vector<BuildResult> built;
  built.reserve(plans.size());
  // Declared outside the loop on purpose: a lower-of-pair plan skips the signature assignment and
  // so inherits the upper staff's lists.
  ColumnBuildSettings settings;
  for (size_t p = 0; p < plans.size(); ++p) {
    const LinePlan& plan = plans[p];
    const ImportTrackInfo& row = rows[static_cast<size_t>(plan.row)];
    if (!plan.lowerOfPair) {
      // Every staff takes the bars of the whole file (each track's changes,
      // in time order): the lines are aligned by time and broken into
      // systems at one column, so a staff whose own track gave a change a
      // bar later would reach over the break and hold the next system back.
      settings.timeSignatures = scoreTimes;
      settings.keySignatures = file.KeySignatures(plan.track, &scoreKeys);
    }
    settings.resolution = std::clamp(row.resolution, 0, 3);
    settings.drums = plan.drums;
    settings.method = options.builderMethod == 2 ? 2 : 1;
    settings.quantised = options.quantiseMethod == 1;
    settings.firstPosition = 2;
    // Drum lines start with key code 0. Other lines use the opening key, whose entry the key lists
    // place at tick 0.
    const int startKey = plan.drums ? 0 : settings.keySignatures.front().value;

    auto line = std::make_unique<KStaffLine>(plan.type, startKey, plan.flags);
    line->SetLabel(row.label);
    line->InsertObjAt(TimeSignatureColumn(settings.timeSignatures.front().value), 0, 0, nullptr, 0);
    // Only the first line gets the metronome mark, and the unit reported is that line's opening
    // denominator.
    if (p == 0) {
      result.metronomeUnit = settings.timeSignatures.front().value % 1000;
      auto* metronome = new KChord(1);
      metronome->AddNote(kMetronomeRow, MetronomeCode(settings.timeSignatures.front().value % 1000));
      line->InsertObjAt(metronome, 0, 1, nullptr, 0);
    }

    std::vector<ImportNote> notes = PairNotes(file.Events(plan.track), plan.filter, options.noteCapacity);
    // A drum the drum staff cannot write, or a key past every position of
    // the staff, is left out and named, rather than written as another key.
    const KStaffLine& staff = *line;
    // Drops unwritable notes and records each dropped key once. The lower_bound insert keeps the
    // key lists rising and free of duplicates, as LineBuildResult promises.
    std::erase_if(notes, [&result, &plan, &staff](const ImportNote& note) {
      int accidental = 0;
      const int row = plan.drums ? 0 : staff.PitchToRow(note.pitch, 2, accidental, 0);
      if (plan.drums ? DrumStaffPlays(note.pitch)
                     : row >= KStaffLine::kFirstRow && row <= KStaffLine::kLastRow)
        return false;
      ++result.lost[static_cast<size_t>(plan.drums ? LostReason::kNoDrum : LostReason::kOutOfReach)];
      std::vector<int>& keys = plan.drums ? result.unplayedDrumKeys : result.unreachedKeys;
      const auto at = std::lower_bound(keys.begin(), keys.end(), note.pitch);
      if (at == keys.end() || *at != note.pitch) keys.insert(at, note.pitch);
      return true;
    });
    if (!plan.drums) MarkGraces(notes);
    // Triplet and quantise steps measure positions against the opening bar's length only.
    const int firstBar = BarTicksOfSignature(settings.timeSignatures.front().value);
    if (options.quantiseMethod == 1) {
      QuantiseNotes(notes, settings.resolution, firstBar);
    } else {
      MarkTriplets(notes, settings.resolution, firstBar);
    }
    if (!plan.drums) SpreadRestrikes(notes, settings.resolution, options.quantiseMethod == 1);
    BuildProgress lineProgress;
    if (convertProgress) {
      const int lineCount = static_cast<int>(plans.size());
      const int index = static_cast<int>(p);
      lineProgress = [&convertProgress, lineCount, index](int done, int total) {
        const int share = total > 0 ? done * 100 / total : 100;
        return convertProgress(index * 100 + share, lineCount * 100);
      };
    }
    BuildResult columns = BuildColumns(notes, settings, *line, lineProgress);
    result.shortNotes += columns.shortNotes;
    // Adds the losses found by the column builder to the ones counted when notes were filtered
    // above.
    for (size_t r = 0; r < result.lost.size(); ++r) result.lost[r] += columns.lost[r];
    ImportedLine imported;
    imported.line = std::move(line);
    imported.kind = plan.docKind;
    imported.program = row.program;
    result.lines.push_back(std::move(imported));
    const bool stopped = columns.cancelled;
    result.overrun = columns.overrun;
    built.push_back(std::move(columns));
    // On cancel the lines built so far are returned, and the alignment below does not run.
    if (stopped) {
      result.cancelled = true;
      return result;
    }
  }

  std::vector<std::vector<BuiltColumn>*> aligned;
  // Each pointer refers to a BuildResult in built, which no longer grows here, so the pointers
  // stay valid through AlignColumns.
  for (BuildResult& b : built) aligned.push_back(&b.columns);
  SpaceOut spaceOut = options.spaceOut;
  // Space-out is applied only when the import makes a single line.
  if (plans.size() != 1) spaceOut.on = false;
  if (!AlignColumns(aligned, 2, spaceOut, alignProgress)) result.cancelled = true;
  return result;
}

}  // namespace midiimport
