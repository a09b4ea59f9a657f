#pragma once
// A libgsf output that writes to an open file descriptor, so that a compound
// file is built straight into the file that will hold it instead of in a
// buffer of its own size that is then copied out. Small writes (libgsf
// writes its allocation tables four bytes at a time) gather in a buffer;
// large ones go to the file as they come. Every write lands at the output's
// own offset, which libgsf keeps, so a seek back (to finish the header) only
// moves that.

#include <gsf/gsf-output.h>

// A new output (one reference, for the caller) over fd, which stays the
// caller's: the output never closes it. A write the file refuses is not
// reported to libgsf, whose container writer cannot go on sensibly after one:
// the output drops the writes after it, and closing the output fails. Null
// when libgsf cannot make the object.
GsfOutput* NewGsfFileOutput(int fd);
// The errno of the first write to the file that failed, or 0.
int GsfFileOutputError(GsfOutput* output);
