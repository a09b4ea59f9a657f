/*
 * For a bar read in two voices, tells whether one voice's tied column, merged with the other
 * voice's column, would also tie that voice's unison note on. Two row scans, for sounding notes
 * and for accidentals, feed the one exported test.
 */
#include "translate/AbcReaderUnisonTies.h"

#include "model/AccidentalCodes.h"
#include "model/KChord.h"
#include "model/NoteValues.h"

namespace {

// A row sounds only where a note of positive length that is not a rest stands on it.
bool SoundsOnRow(const KChord& chord, int row) {
  for (int k = 0; k < chord.GetNoteCount(); ++k) {
    const NotePair entry = chord.GetNote(k);
    if (entry.position == row && NoteCodeTicks(entry.code) > 0 && !IsRestCode(entry.code)) return true;
  }
  return false;
}

bool AccidentalOnRow(const KChord& chord, int row) {
  for (int k = 0; k < chord.GetNoteCount(); ++k) {
    const NotePair entry = chord.GetNote(k);
    if (entry.position == row && IsAccidentalCode(entry.code)) return true;
  }
  return false;
}

}  // namespace

bool ColumnTieWouldHoldUnison(const KChord& tied, const KChord& untied, const KChord& untiedNext) {
  for (int i = 0; i < untied.GetNoteCount(); ++i) {
    const NotePair note = untied.GetNote(i);
    if (NoteCodeTicks(note.code) <= 0 || IsRestCode(note.code)) continue;
    const int row = note.position;
    // A row with an accidental in any of the three columns is passed over, as its pitch may differ
    // between them.
    if (SoundsOnRow(tied, row) && SoundsOnRow(untiedNext, row) && !AccidentalOnRow(untied, row) &&
        !AccidentalOnRow(tied, row) && !AccidentalOnRow(untiedNext, row))
      return true;
  }
  return false;
}
