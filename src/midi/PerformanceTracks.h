#pragma once
// A performance's channel messages written into event tracks, one track per
// instrument of the performance, in its order: what a MIDI file is written
// from and what the MIDI output merges when the score plays.

#include <vector>

#include "midi/Performance.h"

class MidiEventTrack;

// Fills tracks[i] with the messages of the performance's instrument i, their
// times made deltas from the message before on the same track. With a
// conductor, the tempo and time-signature changes go there as meta events at
// their ticks, after any it holds. The tracks offer their events once this
// returns.
void FillPerformanceTracks(const KPerformance& performance, const std::vector<MidiEventTrack*>& tracks,
                           MidiEventTrack* conductor = nullptr);
