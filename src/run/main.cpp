// The program's entry: the whole run lives in the unit TAVROLIN.
#include "TAVROLIN.h"

int main() {
    return MAIN();
}
