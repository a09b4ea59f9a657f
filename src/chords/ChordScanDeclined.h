#pragma once
// The chords a score has offered once: when a score is opened, the chords of
// its diagrams that the dictionary lacks are offered, and those the user saw
// and left unticked (or cancelled) are remembered for that score, so that
// opening it again does not ask about them a second time. A chord is known by
// the score's path, the tuning key and what makes two scanned chords the
// same (SameScannedChord); the memory is a per-user setting that keeps the
// most recent answers.

#include <vector>

#include "chords/ChordScan.h"
#include "platform/CString.h"

// True when the score at the path has offered the chord of the tuning key
// before and it was left out. A score without a path has offered nothing.
bool ChordDeclinedForScore(const CString& scorePath, const CString& tuningKey, const ScannedChord& chord);
// Remembers the chords as offered by the score at the path and left out.
void DeclineChordsForScore(const CString& scorePath, const CString& tuningKey,
                           const std::vector<ScannedChord>& chords);
