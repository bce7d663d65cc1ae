// Placeholder until the run is built: the program prints its banner.
#include "TAVROLIN.h"

#include <cstdio>

int MAIN() {
    std::puts("\n\t\t\t        Tavrolin");
    return 0;
}
