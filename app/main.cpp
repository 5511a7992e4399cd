// Brevitor: makes HTML documents smaller.
#include "Application.h"

int main(int argc, char **argv) {
    return brevitor::RunProgram(argc, argv);
}
