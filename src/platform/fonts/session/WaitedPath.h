#pragma once
// What a thread of this process waits on inside a system call, as the kernel tells it:
// the file or folder it names, so that a reading of the fonts that takes long can say
// where it is stuck (a FIFO, a folder that never answers).

#include <sys/types.h>

#include "platform/fonts/FontTypes.h"

namespace fonts {

// The path the system call that thread `tid` of this process is in names (by a path
// argument, or by a file descriptor it has open); "" while it runs, or where the call
// names none that can be read.
String PathWaitedOn(pid_t tid);

}  // namespace fonts
