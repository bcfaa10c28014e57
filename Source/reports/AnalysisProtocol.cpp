/*
 * Collects the fields of an analysis protocol from the method, the results dialog model and the
 * conditions. It turns them into an ordered placeholder list and fills the RTF template with it.
 * The template is read and checked before anything is written.
 */
#include "AnalysisProtocol.h"

#include "archive/Experiment.h"
#include "calc/CalcDlgModel.h"
#include "common/Translate.h"
#include "method/MethodRec.h"

namespace kestro {

std::string ProtocolTemplateName(int elementCount) {
    return "Protocol" + std::to_string(elementCount) + ".rtf";
}

std::string ProtocolProposedName(const std::string& date) {
    return Tr(QT_TRANSLATE_NOOP("Kestro", "Протокол анализа от ")) + date;
}

std::vector<Placeholder> ProtocolPlaceholders(const ProtocolFields& f) {
    // "#number" and "#fio" get empty text, so their marks vanish from the filled protocol.
    std::vector<Placeholder> list = {
        {"#date", f.date},
        {"#number", ""},
        {"#fio", ""},
        {"#temperature", f.temperature},
        {"#pressure", f.pressure},
        {"#humidity", f.humidity},
        {"#document", f.object.empty() ? CalcDlgModel::kNoObject : f.object},
    };
    // "#element", "#xxx" and "#u" are pushed once per element. Each entry replaces only the first
    // template occurrence not yet filled, so element j fills the j-th set of marks.
    for (const auto& e : f.elements) {
        list.push_back({"#element", e.name});
        list.push_back({"#xxx", e.result});
        list.push_back({"#u", e.u});
    }
    return list;
}

ProtocolFields ProtocolFieldsOf(const TMethodRec& method, const CalcDlgModel& results, const Conditions& c,
                                std::string date) {
    ProtocolFields f;
    f.date = std::move(date);
    f.temperature = std::to_string(c.Temperature);
    f.pressure = std::to_string(c.Pressure);
    f.humidity = std::to_string(c.Humidity);
    f.object = results.objectChosen() ? results.objectText() : "";
    const int n = method.elementCount();
    for (int j = 0; j < n; ++j) {
        // Slots beyond the table's Ne rows keep their name with an empty result and uncertainty.
        // Otherwise the result is column 5 of row j + 1.
        const bool row = j < results.Ne;
        f.elements.push_back({method.Elements[j].Name.str(), row ? results.cell(5, j + 1) : std::string(),
                              row ? results.finalUncertaintyText(j) : std::string()});
    }
    return f;
}

void WriteProtocol(const std::filesystem::path& templatePath, const std::filesystem::path& target,
                   const ProtocolFields& fields) {
    const std::string rtf = ReadRtfTemplate(templatePath);
    WriteFileAtomically(target, FillRtfTemplate(rtf, ProtocolPlaceholders(fields)));
}

} // namespace kestro
