#pragma once
// "Сформировать файл данных": the mean curves and the experiment notes as plain text files for
// processing outside the program, all in one folder, existing files overwritten:
//   c_n.txt  channel c = 1..3, n = 1 blank, 2 sample, 3 sample with addition, 4 standard: one line
//            per point of the kind's mean curve, the current in general format (empty file when
//            the curve has no points);
//   R.txt    the start and end potential of the method's first sweep slot (4 significant digits);
//   Info.txt the lines of the experiment comment.
// Text is UTF-8 with CR LF line ends, like the program's other text files.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

class Experiment;

// The file names in the order they are written.
std::vector<std::string> DataFileNames();
// The contents, by file name, in the same order.
std::vector<std::pair<std::string, std::string>> DataFileContents(const Experiment& e, std::string_view comment);
// Writes every file (each atomically) and returns their paths. Throws FileError on the first file
// that cannot be written.
std::vector<std::filesystem::path> WriteDataFiles(const std::filesystem::path& folder, const Experiment& e,
                                                  std::string_view comment);

} // namespace kestro
