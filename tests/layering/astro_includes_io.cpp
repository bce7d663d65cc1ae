// Must not compile: the computational units cannot see the readers (see tests/CMakeLists.txt).
#include "PLPOSHI.h"
#include "IO.h"
