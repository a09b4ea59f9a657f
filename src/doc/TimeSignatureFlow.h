#pragma once
// The time signature carried from note line to note line: a note line starts
// in the time in force at the end of the note line before it, the first of
// the score in 4/4. The whole score is carried by
// CStavlinDoc::PropagateTimeSignatures; a run of lines (an imported tune
// whose bars moved between its lines) by PropagateTimeSignaturesOver.

#include "platform/Position.h"

class CStavlinDoc;

// Carries the time signature over the lines from `first` up to (not taking)
// `stop` (null: to the end); the first note line among them starts with the
// time in force at the end of the note line before `first`.
void PropagateTimeSignaturesOver(CStavlinDoc& doc, POSITION first, POSITION stop);
