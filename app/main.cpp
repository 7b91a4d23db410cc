#include "program.h"

// A GUI program: the arguments are not used, and it ends with 0 whatever happened.
int main() {
    RunProgram();
    return 0;
}
