// kestro-mdb FILE: reads the repeatability table of a legacy Access "methods.mdb" through
// mdbtools and prints it as CSV. The programs run it instead of calling mdbtools themselves, so a
// damaged file that crashes mdbtools ends this helper, not them.
#include "calc/AccessReader.h"

int main(int argc, char** argv) {
    return kestro::RunAccessReader(argc, argv);
}
