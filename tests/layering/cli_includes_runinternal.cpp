// Must not compile: the command line reaches the classic run through TAVROLIN.h only, not
// through the run's private header (see tests/CMakeLists.txt).
#include "COMMON.h"
#include "RUNINTERNAL.h"
