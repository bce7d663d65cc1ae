// Must not compile: the charts cannot see the classic run (see tests/chart/CMakeLists.txt;
// kept here with the other probes, which clang-tidy leaves out).
#include "FINDERCHART.h"
#include "TAVROLIN.h"
