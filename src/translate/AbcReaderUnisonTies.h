#pragma once
// Ties beside a unison of the other voice in a bar read in two voices: a
// column's tie holds each of its notes on into the next note of its pitch,
// while a voice's tie sign holds that voice's notes alone.

class KChord;

// Whether the tied voice's column and the untied voice's column that starts
// with it share a row that the untied voice's next column (starting when
// that column ends) sounds again: one column holding both voices' notes
// would tie the untied voice's note on into it, which its voice does not.
// (Only a row none of the three columns writes an accidental on, where
// each sounds the one pitch.)
bool ColumnTieWouldHoldUnison(const KChord& tied, const KChord& untied, const KChord& untiedNext);
