/*
 * Builds the save dialog's proposed path from the folder, the name and the suffix. It then
 * completes the name the user chose with the suffix. The user is asked again only when that
 * completion produced a name whose file already exists.
 */
#include "SaveTarget.h"

#include "common/AsciiCase.h"
#include "common/FileIO.h"

namespace kestro {

std::string WithSuffix(const std::string& name, const std::string& suffix) {
    // The tail is compared ignoring ASCII case: "report.RTF" with ".rtf" stays as it is, while
    // "report" becomes "report.rtf".
    if (name.size() >= suffix.size() &&
        EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - suffix.size()), suffix))
        return name;
    return name + suffix;
}

std::optional<std::filesystem::path> ChooseSaveTarget(Prompts& prompts, const SaveRequest& r) {
    const std::string proposed = PathToUtf8(PathFromUtf8(r.folder) / PathFromUtf8(r.proposed + r.suffix));
    auto chosen = prompts.saveFile(r.title, r.filter, r.folder, proposed);
    if (!chosen || chosen->empty()) return std::nullopt;
    const std::string completed = WithSuffix(*chosen, r.suffix);
    const std::filesystem::path path = PathFromUtf8(completed);
    std::error_code ec;
    // The check runs only when the suffix was added. If the existence check itself fails, that
    // counts as no file being there.
    if (completed != *chosen && std::filesystem::exists(path, ec)) {
        std::string text = r.replaceText;
        // Only the first "%1" is replaced, and it is replaced by the bare file name, not the whole
        // path.
        if (auto at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, PathToUtf8(path.filename()));
        if (prompts.ask(r.replaceTitle, text, kYes | kNo, PromptIcon::Warning) != PromptAnswer::Yes)
            return std::nullopt;
    }
    return path;
}

} // namespace kestro
