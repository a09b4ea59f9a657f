// The low rows of a bass staff sound down to A0, the lowest key of the piano:
// a C1 written two ledger lines under the bass staff plays, and only a row
// below A0 is silent.

#include <vector>

#include "ModelTestSupport.h"
#include "model/KNoteEvent.h"

namespace {
namespace low_notes_play_test {

namespace {

class LowNotesPlay : public ModelTest {};

// The MIDI note a quarter at the step of the line kind sounds, or -1 when
// it makes no sounding event.
int SoundingNote(int lineType, int step) {
  KChord column(0, step, 8, 0);
  KColumnPlayContext line;
  line.lineType = lineType;
  int index = 0;
  int key = 0;
  KNoteEvent event;
  std::vector<int> notes;
  while (column.MakeMidiEvent(index, event, line, 64, key) == 1) {
    if (event.velocity > 0) notes.push_back(event.note);
    if (notes.size() > 4) break;
  }
  return notes.size() == 1 ? notes[0] : -1;
}

TEST_F(LowNotesPlay, TheBassStaffSoundsItsLedgerRowsDownToA0) {
  struct Case {
    int step;
    int midiNote;
  };
  constexpr int kBass = 1;
  const Case cases[] = {
      {32, 26},  // D1, the lowest note that sounded before
      {33, 24},  // C1
      {34, 23},  // B0, a five-string bass's low string
      {35, 21},  // A0, the piano's lowest key
      {36, -1},  // G0, below every keyboard: silent
  };
  for (const Case& c : cases) EXPECT_EQ(SoundingNote(kBass, c.step), c.midiNote) << "step " << c.step;
}

}  // namespace

}  // namespace low_notes_play_test
}  // namespace
