#pragma once
// The save dialog of a document: proposed in a folder under a name with its default suffix; a
// name typed without the suffix gets it, and when a file of that completed name exists the user
// is asked again before it is replaced (the dialog itself only checked the name as typed).
#include "common/Prompts.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kestro {

struct SaveRequest {
    std::string title;
    std::string filter;   // "Файлы rtf (*.rtf)"
    std::string folder;   // where the dialog starts
    std::string proposed; // the proposed name without its suffix
    std::string suffix;   // ".rtf"
    std::string replaceTitle;
    std::string replaceText; // "%1" stands for the file's name
};

// The name with the suffix appended unless it already ends in it (any letter case).
std::string WithSuffix(const std::string& name, const std::string& suffix);
// Nothing when the user cancelled the dialog or declined to replace the completed name's file.
std::optional<std::filesystem::path> ChooseSaveTarget(Prompts& prompts, const SaveRequest& r);

} // namespace kestro
