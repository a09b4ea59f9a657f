#pragma once
// The room above and below the staves of an imported score's systems.

class CStavlinView;

// Every system of a MIDI import is followed by an empty text line that parts
// it from the next, so its staves need no more room above and below than
// their music's ink takes: each staff's room is cut to that,
// never below two staff spaces (the clef's reach) and never above what it
// has. The view is laid out again when a room changed.
void FitImportedStaffRoom(CStavlinView& view);
