#pragma once
// The pitches the voices of an overlaid bar sound as each was read: each
// voice keeps its own accidentals to the bar line, and a voice read after a
// key change sounds in the new key from the bar's start. The bar merged into
// one run of columns lets an accidental (or a key change) of one voice act on
// the other's notes after it, so the merged columns take the accidentals that
// give each note the pitch it was read with.

#include <map>
#include <utility>
#include <vector>

class KPosObj;
class KStaffLine;

// A note of a voice: when it starts after the bar's start, its row and the
// pitch it sounds (KStaffLine::GetPitchAtRow).
struct VoiceNotePitch {
  int onset = 0;
  int row = 0;
  int pitch = 0;
};

// Whether the line holds a key change column from the column `first` on.
bool HoldsKeyChange(const KStaffLine& line, int first);

// The rows and pitches of the notes of every column of the line from the
// column `first` on, as the line sounds them.
std::map<const KPosObj*, std::vector<std::pair<int, int>>> ColumnNotePitches(const KStaffLine& line, int first);

// Walks the line's columns from `first` on (the merged bar, each column's
// onset in `onsets` by its position) and writes on a note's row the
// accidental that gives it the pitch a voice read it with, where the row of
// its column holds no accidental yet and no note of the other voice wants
// another pitch there.
void KeepVoicePitches(KStaffLine& line, int first, const std::map<int, int>& onsets,
                      const std::vector<VoiceNotePitch>& wanted);
