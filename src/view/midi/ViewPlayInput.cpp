/*
 * Turns a score view into what the sequencer needs: the displayed lines, the play settings with an
 * instrument table completed by GiveEveryLineAnInstrument, and the range between the MIDI marks.
 * BuildViewPerformance puts these together: it builds the play order first unless repeats are
 * ignored, runs the sequencer, and then clears the events and lists. NothingToPlayText works out
 * the score and settings again to explain why a performance came out empty.
 */
#include "view/midi/ViewPlayInput.h"

#include <string>
#include <vector>

#include "doc/pref_values/Preferences.h"
#include "midi/PlayOrder.h"
#include "model/KLineObj.h"
#include "platform/CObList.h"
#include "view/CStavlinView.h"

namespace {
constexpr int kNoMarks = 10000;
constexpr int kSilentProgram = 129;
constexpr int kPercussionProgram = 130;

// Valid programs run from 1 to 130, so the silent (129) and percussion (130) programs count as
// programs and are never replaced.
bool IsProgram(int program) { return program >= 1 && program <= kPercussionProgram; }

bool Plays(const KLineObj& line) {
  const int family = line.GetFamily();
  return KLineObj::IsNoteFamily(family) || family == KLineObj::kFamilyRhythm;
}

// The entry of the instruments named name; null when there is none.
KInstrumentEntry* Named(std::vector<KInstrumentEntry>& instruments, const std::string& name) {
  for (KInstrumentEntry& entry : instruments) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}
}  // namespace

void GiveEveryLineAnInstrument(const KPlayScore& score, KPlaySettings& settings) {
  // The built-in table is indexed by line kind, and the first loop pads the score's table to at
  // least that length, so that indexing by UnlabelledEntryOf further down stays in range.
  const std::vector<KInstrumentEntry> builtIn = DefaultInstruments();
  std::vector<KInstrumentEntry>& instruments = settings.instruments;
  // The fixed entries of the line kinds come first and always exist.
  for (std::size_t kind = 0; kind < builtIn.size(); ++kind) {
    if (kind >= instruments.size()) {
      instruments.push_back(builtIn[kind]);
    } else if (!IsProgram(instruments[kind].program)) {
      instruments[kind].program = builtIn[kind].program;
    }
  }
  for (int i = 0; i < score.LineCount(); ++i) {
    const KLineObj* line = score.Line(i);
    // Unlabelled lines play the fixed entry of their kind, so they need no entry of their own.
    if (line == nullptr || !Plays(*line) || line->GetLabelName().IsEmpty()) continue;
    // This is a copy rather than a reference, because the push_back below may reallocate the
    // vector.
    const KInstrumentEntry kind = instruments[static_cast<std::size_t>(UnlabelledEntryOf(line->GetType()))];
    const std::string name(line->GetLabelName().View());
    // A label that several lines share gets one entry, made by the first such line; an existing
    // entry keeps its program unless it is not a valid program.
    if (KInstrumentEntry* entry = Named(instruments, name)) {
      if (!IsProgram(entry->program)) entry->program = kind.program;
    } else {
      instruments.push_back({name, kind.program, kind.loudness});
    }
  }
}

CString NothingToPlayText(const CStavlinView& view) {
  const KPlayScore score = ViewPlayScore(view);
  KPlaySettings settings = ViewPlaySettings(view);
  bool playing = false;
  bool sounding = false;
  for (int i = 0; i < score.LineCount(); ++i) {
    const KLineObj* line = score.Line(i);
    if (line == nullptr || !Plays(*line)) continue;
    playing = true;
    const std::string name(line->GetLabelName().View());
    const KInstrumentEntry* entry =
        name.empty() ? &settings.instruments[static_cast<std::size_t>(UnlabelledEntryOf(line->GetType()))]
                     : Named(settings.instruments, name);
    // A line counts as sounding when it has an entry whose program is not the silent one.
    if (entry != nullptr && entry->program != kSilentProgram) sounding = true;
  }
  if (!playing)
    return "The score has no staff, tablature or drum lines to play, so no MIDI file was written.";
  if (!sounding)
    return "Every staff, tablature and drum line of the score plays the silent instrument, so no MIDI file "
           "was written.";
  // The checks run in this order: first no playing lines, then only silent ones; if neither holds,
  // the lines must simply hold no notes.
  return "The score's staff, tablature and drum lines hold no notes to play, so no MIDI file was written.";
}

KPlayScore ViewPlayScore(const CStavlinView& view) {
  std::vector<KLineObj*> lines;
  for (int i = 0; i < view.GetDisplayLineCount(); ++i) {
    if (KLineObj* line = view.GetDisplayLineObj(i)) lines.push_back(line);
  }
  return KPlayScore(std::move(lines), view.TextFontHeights());
}

KPlaySettings ViewPlaySettings(const CStavlinView& view) {
  const ScoreSettings& s = view.Options();
  KPlaySettings settings;
  settings.tempo = s.midiTempo;
  // The level is shifted so that 127 maps to 0; for example, a level of 100 gives -27.
  settings.loudness = static_cast<int>(s.midiLevel) - 127;
  settings.ignoreRepeats = s.midiIgnoreRepeats != 0;
  settings.effects = s.midiEffects;
  settings.guitarOctaveLower = g_prefMidiInstruments.tabOctaveLower != 0;
  // The count is bounded by both m_labelCount and the real vector size.
  for (int i = 0; i < view.m_labelCount && i < static_cast<int>(view.m_labels.size()); ++i) {
    const LabelEntry& entry = view.m_labels[static_cast<std::size_t>(i)];
    settings.instruments.push_back({std::string(entry.name.View()), entry.program, entry.volume});
  }
  GiveEveryLineAnInstrument(ViewPlayScore(view), settings);
  return settings;
}

bool ViewHasMidiMarks(const CStavlinView& view) {
  const ScoreSettings& s = view.Options();
  // The start line is either the sentinel 10000 or negative when no marks are set.
  return s.word70 != kNoMarks && s.word70 >= 0;
}

KPlayRange ViewPlayRange(const CStavlinView& view, bool betweenMarks) {
  KPlayRange range;
  if (!betweenMarks || !ViewHasMidiMarks(view)) return range;
  const ScoreSettings& s = view.Options();
  range.startLine = s.word70;
  // Columns are clamped at 0, but line numbers are taken as they stand.
  range.startColumn = std::max<int>(0, s.word71);
  range.endLine = s.word72;
  range.endColumn = std::max<int>(0, s.word73);
  return range;
}

KPerformance BuildViewPerformance(const CStavlinView& view, bool betweenMarks) {
  const KPlayScore score = ViewPlayScore(view);
  KPlaySettings settings = ViewPlaySettings(view);
  CObList directions;
  CObList jumps;
  // When BuildPlayOrder returns 0, the score is played straight through and the sequencer gets no
  // jump list.
  if (!settings.ignoreRepeats && BuildPlayOrder(score, directions, jumps) == 0) settings.ignoreRepeats = true;
  KPlaySequencer sequencer(score, settings.ignoreRepeats ? nullptr : &jumps, settings);
  KPerformance performance = sequencer.Run(ViewPlayRange(view, betweenMarks));
  // Clearing has to follow Run, which uses the jump list passed at construction.
  sequencer.ClearPlayEvents();
  ClearPlayLists(directions, jumps);
  return performance;
}
