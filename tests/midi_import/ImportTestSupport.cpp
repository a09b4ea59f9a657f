/*
 * Turns an imported document back into notes so they can be compared with the MIDI file.
 * PlayDocument runs the score through the sequencer and pairs each note-on with the next note-on
 * or note-off on the same channel and key, giving onsets and lengths. PlayLines walks each staff's
 * columns itself: it keeps one clock per part, does not restart notes tied from the column before,
 * and shortens columns under triplet brackets. CountAttachments and Dump inspect the staves, and
 * the fixture answers the settings dialog through its script.
 */
#include "ImportTestSupport.h"

#include <algorithm>
#include <map>
#include <utility>

#include "midi/LinePlayEvents.h"
#include "midi/Performance.h"
#include "midi/PlaySequencer.h"
#include "model/KExtendedObj.h"
#include "model/KNoteEvent.h"
#include "support/MusicNames.h"

namespace importtest {

std::vector<SequencedNote> PlayDocument(const CStavlinDoc& doc) {
  // The interpreter is a static setting on KListLine, so it is installed before the sequencer runs
  // and cleared once the performance is taken.
  InstallLinePlayInterpreter();
  const KPlayScore score(Lines(doc));
  KPlaySettings settings;
  settings.instruments = DefaultInstruments();
  // Each labelled staff plays the instrument of its label.
  for (KListLine* staff : Staves(doc)) {
    const std::string name(staff->GetLabelName().View());
    if (!name.empty()) settings.instruments.push_back({name, 1, 100});
  }
  KPlaySequencer sequencer(score, nullptr, settings);
  const KPerformance performance = sequencer.Run(KPlayRange{});
  sequencer.ClearPlayEvents();
  KListLine::SetPlayTextInterpreter(nullptr);
  std::vector<SequencedNote> heard;
  std::map<std::pair<int, int>, std::vector<size_t>> open;  // (channel, key) -> sounding notes
  for (const KPerfEvent& e : performance.events) {
    if (!e.IsNoteOn() && !e.IsNoteOff()) continue;
    // The channel is the status byte's low four bits. Any on or off at that channel and key closes
    // the oldest open note first. Example: on at 0, on at 120, off at 240 gives two notes of
    // length 120 each. A note never closed keeps length 0.
    auto& sounding = open[{e.status & 15, e.data1}];
    if (!sounding.empty()) {
      SequencedNote& note = heard[sounding.front()];
      note.length = static_cast<long>(e.tick) - note.tick;
      sounding.erase(sounding.begin());
    }
    if (e.IsNoteOn()) {
      sounding.push_back(heard.size());
      heard.push_back({static_cast<long>(e.tick), e.data1, 0});
    }
  }
  // The stable sort keeps event order for equal tick and key.
  std::stable_sort(heard.begin(), heard.end(), [](const SequencedNote& a, const SequencedNote& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.key < b.key;
  });
  return heard;
}


int CountAttachments(const CStavlinDoc& doc, int kind) {
  int count = 0;
  for (KListLine* line : Staves(doc)) {
    const CObList* list = line->GetAttachments();
    if (list == nullptr) continue;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
      const auto* a = dynamic_cast<const KExtendedObj*>(list->GetNext(pos));
      if (a != nullptr && a->GetKind() == kind) ++count;
    }
  }
  return count;
}

ImportFixture::ImportFixture() {
  // The rows are recorded before the script runs, so shownRows holds what the analysis produced
  // even when the script edits them.
  ui.AnswerDialog(KDlgMidiImpSettings::kTemplateId, [this](KModalDialog& dialog) {
    auto& settings = static_cast<KDlgMidiImpSettings&>(dialog);
    shownRows = settings.Rows();
    // With no script set, the dialog is confirmed with IDOK.
    return settingsScript ? settingsScript(settings) : IDOK;
  });
}

ImportFixture::~ImportFixture() = default;

MidiFileImportResult ImportFixture::Import(const std::vector<std::uint8_t>& bytes, const char* path) {
  return ImportMidiBytes(CString(path), bytes);
}

}  // namespace importtest

namespace importtest {

namespace {

// Columns under triplet brackets (kind 2) of the line.
std::vector<std::pair<int, int>> TripletSpans(KListLine& line) {
  std::vector<std::pair<int, int>> spans;
  const CObList* list = line.GetAttachments();
  for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos != nullptr;) {
    const auto* a = dynamic_cast<const KExtendedObj*>(list->GetNext(pos));
    if (a != nullptr && a->GetKind() == 2)
      spans.emplace_back(a->GetPos(), a->GetPos() + (a->GetSize().cx + 5) / 18 - 1);
  }
  return spans;
}

}  // namespace

std::map<std::string, std::vector<Played>> PlayScore(const CStavlinDoc& doc) { return PlayLines(Lines(doc)); }

std::vector<Played> AllNotes(const std::map<std::string, std::vector<Played>>& parts) {
  std::vector<Played> all;
  for (const auto& [name, notes] : parts) all.insert(all.end(), notes.begin(), notes.end());
  std::stable_sort(all.begin(), all.end(), [](const Played& a, const Played& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.key < b.key;
  });
  return all;
}

std::map<std::string, std::vector<Played>> PlayLines(const std::vector<KLineObj*>& lines) {
  std::map<std::string, std::vector<Played>> parts;
  std::map<std::string, int> clocks;
  std::map<std::string, std::vector<int>> tiedOn;
  std::map<std::string, int> slotInSystem;
  // The value -2 only seeds the comparison. A group id below zero clears the slots on its own.
  int lastGroup = -2;
  for (KLineObj* object : lines) {
    // A new line group (or a line outside groups) starts a new system.
    if (object->GetGroupId() != lastGroup || object->GetGroupId() < 0) slotInSystem.clear();
    lastGroup = object->GetGroupId();
    auto* line = dynamic_cast<KListLine*>(object);
    if (line == nullptr || !KLineObj::IsNoteFamily(line->GetFamily())) {
      slotInSystem.clear();  // a text line ends each system
      continue;
    }
    const std::string label = line->GetLabelName().Str();
    const std::string part = label + "#" + std::to_string(slotInSystem[label]++);
    int& clock = clocks[part];
    std::vector<int>& tied = tiedOn[part];
    const auto spans = TripletSpans(*line);
    // Columns where a tie attachment (kind 0 or 1) starts: their notes go on.
    std::vector<int> tieColumns;
    const CObList* attachments = line->GetAttachments();
    for (POSITION pos = attachments != nullptr ? attachments->GetHeadPosition() : nullptr; pos != nullptr;) {
      const auto* a = dynamic_cast<const KExtendedObj*>(attachments->GetNext(pos));
      if (a != nullptr && (a->GetKind() == 0 || a->GetKind() == 1)) tieColumns.push_back(a->GetPos());
    }
    std::vector<const KChord*> columns;
    const CObList& list = *line->GetObjList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      if (const auto* c = dynamic_cast<const KChord*>(list.GetNext(pos))) columns.push_back(c);
    }
    for (size_t i = 0; i < columns.size(); ++i) {
      const KChord& c = *columns[i];
      if (c.IsBarColumn() || c.IsSignatureColumn()) continue;
      KColumnPlayContext context;
      context.lineType = line->GetType();
      // This captures columns by reference and returns the column `back` places before this one,
      // or null when that would fall before the first column.
      context.earlierColumn = [&columns, i](int back) -> const KChord* {
        return back > 0 && static_cast<size_t>(back) <= i ? columns[i - static_cast<size_t>(back)] : nullptr;
      };
      int key = line->GetKeySignatureAt(c.GetPos());
      std::vector<int> nowTied;
      // The loop relies on MakeMidiEvent to move index. It ends when that call returns 0 or index
      // leaves the note range.
      for (int index = 0; index >= 0 && index < c.GetNoteCount();) {
        KNoteEvent event;
        if (c.MakeMidiEvent(index, event, context, 100, key) == 0) break;
        if (event.velocity == 0) continue;
        const auto was = std::find(tied.begin(), tied.end(), event.note);
        // A key tied on from the previous column is not started again.
        if (was == tied.end()) {
          parts[label].push_back({clock, event.note});
        }
        // A key stays tied if its event says so or a tie attachment starts at this column.
        if (event.tied || std::find(tieColumns.begin(), tieColumns.end(), c.GetPos()) != tieColumns.end())
          nowTied.push_back(event.note);
      }
      // Replacing the set means a tie carries only into the next column of this part.
      tied = nowTied;
      // The column lasts as long as the longer of its two voices.
      int length = std::max(c.GetTicks(0, true), c.GetTicks(1, true));
      for (const auto& [from, to] : spans) {
        // Each bracket covering the column scales it again, with integer division: 120 becomes 80,
        // and 80 becomes 53 under a second bracket.
        if (c.GetPos() >= from && c.GetPos() <= to) length = length * 2 / 3;
      }
      clock += length;
    }
  }
  for (auto& [name, notes] : parts) {
    std::stable_sort(notes.begin(), notes.end(), [](const Played& a, const Played& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.key < b.key;
    });
  }
  return parts;
}

}  // namespace importtest

namespace importtest {

// Each staff gives one text line, "line <type> <label>:", followed by one bracket per column.
std::string Dump(const CStavlinDoc& doc) {
  std::string out;
  for (KListLine* line : Staves(doc)) {
    out += "line " + std::to_string(line->GetType()) + " " + line->GetLabelName().Str() + ":";
    const CObList& list = *line->GetObjList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      const auto* c = dynamic_cast<const KChord*>(list.GetNext(pos));
      if (c == nullptr) continue;
      out += " [" + std::to_string(c->GetPos()) + "/" + std::to_string(c->GetNoteStyle());
      for (int i = 0; i < c->GetNoteCount(); ++i) out += " " + musicnames::EntryToken(*c, i, false);
      out += "]";
    }
    out += "\n";
  }
  return out;
}

}  // namespace importtest
