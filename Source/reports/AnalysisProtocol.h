#pragma once
// The analysis protocol: the template for the method's number of elements, filled with the date,
// the laboratory conditions, the analysis object and, per element, "#element", "#xxx" and "#u"
// (the expanded uncertainty; templates may leave it out), in that order (see RtfTemplate.h for how
// placeholders are replaced).
#include "RtfTemplate.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestro {

class CalcDlgModel;
struct Conditions;
struct TMethodRec;

struct ProtocolElement {
    std::string name;   // "#element"
    std::string result; // "#xxx": the text of the result table's "Результат" column
    std::string u;      // "#u": the expanded uncertainty (k = 2) of the result; empty without one
};

struct ProtocolFields {
    std::string date;        // "#date", dd.mm.yyyy
    std::string temperature; // "#temperature"
    std::string pressure;    // "#pressure"
    std::string humidity;    // "#humidity"
    std::string object;      // "#document"; empty: "( Нет )"
    std::vector<ProtocolElement> elements;
};

// "Protocol" + N + ".rtf" for a method with N named element slots (0..6).
std::string ProtocolTemplateName(int elementCount);
// The proposed file name: "Протокол анализа от " + the date.
std::string ProtocolProposedName(const std::string& date);

// The replacements in their order: "#date", "#number", "#fio", "#temperature", "#pressure",
// "#humidity", "#document", then for each element "#element", "#xxx" and "#u".
std::vector<Placeholder> ProtocolPlaceholders(const ProtocolFields& f);

// The fields of a finished calculation: the method's named elements in slot order with the
// result column of their rows and the expanded uncertainty of that result (both empty while the
// table has no such row), the object chosen in the results dialog and the conditions as the main
// window's fields show them.
ProtocolFields ProtocolFieldsOf(const TMethodRec& method, const CalcDlgModel& results, const Conditions& c,
                                std::string date);

// Reads the template, fills it and writes the protocol. A template that cannot be used throws
// TemplateError before anything is written; the protocol is written to a temporary file and
// renamed into place, so a failed write leaves no partial protocol (FileError).
void WriteProtocol(const std::filesystem::path& templatePath, const std::filesystem::path& target,
                   const ProtocolFields& fields);

} // namespace kestro
