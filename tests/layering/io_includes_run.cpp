// Must not compile: the readers cannot see the classic run (see tests/CMakeLists.txt).
#include "IO.h"
#include "TAVROLIN.h"
