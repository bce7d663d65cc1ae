// Must not compile: the charts see io and astro, not the observer's layer beside them nor the
// classic run (see tests/chart/CMakeLists.txt).
#include "FINDERCHART.h"
#include "TONIGHT.h"
