// Writing past the process's file-size limit ("ulimit -f", RLIMIT_FSIZE)
// raises SIGXFSZ, whose default action ends the program on the spot. With
// the signal ignored, the write fails with EFBIG ("File too large") instead,
// and the writer reports it and removes its temporary file like after any
// other failed write.
#pragma once

// Ignores SIGXFSZ for the whole process from now on.
void IgnoreFileSizeSignal();
