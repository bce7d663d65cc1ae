// Must not compile: the writers see the observer's layer's public headers only, not its
// private search routines (see tests/CMakeLists.txt).
#include "EPHEMOUT.h"
#include "SEARCH.h"
