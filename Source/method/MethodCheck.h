#pragma once
// The ranges of the method record's fields, as the method editor and the method source keep them.
// A record read from a file or an archive with a value outside them is damaged: it is refused as
// a whole instead of being run (a repetition count of 1 900 547 would keep the instrument busy
// for days). Stage shaker levels are not checked: they are put right at start-up and in the editor.
#include "MethodRec.h"

#include <string>

namespace kestro {

// Empty when every field lies within its range; else one line naming the first field that does
// not, its value and the range ("Rep = 12 (allowed 0..9)").
std::string MethodRecordProblem(const TMethodRec& m);

} // namespace kestro
