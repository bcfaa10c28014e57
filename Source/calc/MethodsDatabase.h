#pragma once
// The file that holds the repeatability table, "methods.mdb" in "Archive". We write it as an SQLite
// database (the name stays); a legacy Access file of the same name is read through mdbtools. The
// table is "methods" with the columns Element, Object, c1..c5, d1..d4, delta1..delta4.
#include "RepeatabilityTable.h"
#include "common/WorkBudget.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

inline constexpr const char* kMethodsDbName = "methods.mdb";

// Any failure to read or write the table: the message says what and where.
class MethodsDbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class MethodsDbKind { SQLite, Access, Unknown };
MethodsDbKind DetectMethodsDb(std::string_view firstBytes);

// Reads the table of either kind. Throws MethodsDbError.
std::vector<RepeatabilityRow> ReadMethodsDb(const std::filesystem::path& file);
// A table of a few dozen rows reads at once; `budget` bounds what a hostile file may take.
std::vector<RepeatabilityRow> ReadSqliteMethods(const std::filesystem::path& file, const WorkBudget& budget = {});
std::vector<RepeatabilityRow> ReadAccessMethods(const std::filesystem::path& file);

// Writes an SQLite file with the table (temporary file, then renamed into place).
void WriteSqliteMethods(const std::filesystem::path& file, const std::vector<RepeatabilityRow>& rows);

// The reviewable source: a CSV with the header "Element,Object,c1,...,delta4", UTF-8, "." as the
// decimal separator, "#" lines are comments. Checks every row (numbers, ascending bounds,
// non-negative percentages). Throws MethodsDbError naming the line.
std::vector<RepeatabilityRow> ParseMethodsCsv(std::string_view text);
std::string FormatMethodsCsv(const std::vector<RepeatabilityRow>& rows);

// Checks one row as the CSV reader does; empty when it is sound, else what is wrong.
std::string CheckRepeatabilityRow(const RepeatabilityRow& r);
// Checks rows read from a database as the CSV reader checks its lines (each row, and no element and
// object listed twice). Throws MethodsDbError "<file>: row N: <what is wrong>".
void CheckRepeatabilityRows(const std::vector<RepeatabilityRow>& rows, const std::filesystem::path& file);

// The loaded table, or the reason it could not be loaded (the list then stays at "( Нет )").
struct MethodsDbLoad {
    RepeatabilityTable table;
    std::string error; // empty when loaded
};
MethodsDbLoad LoadMethodsDb(const std::filesystem::path& archiveFolder);
MethodsDbLoad LoadMethodsDbFile(const std::filesystem::path& file);

} // namespace kestro
