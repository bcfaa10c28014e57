#pragma once
// Stored control values of windows ("FormParam.ini", "FRun.ini"): one section per window,
// values named after the control ("PanelComm.Collapsed"). Booleans accept TRUE/YES/Y and
// FALSE/NO/N as well as integers.
#include "common/IniFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestro {

class FormStorage {
public:
    explicit FormStorage(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    std::string readString(std::string_view form, std::string_view name, std::string_view def) const;
    int readInteger(std::string_view form, std::string_view name, int def) const;
    double readFloat(std::string_view form, std::string_view name, double def) const;
    bool readBool(std::string_view form, std::string_view name, bool def) const;

    void writeString(std::string_view form, std::string_view name, std::string_view value);
    void writeInteger(std::string_view form, std::string_view name, int value);
    void writeFloat(std::string_view form, std::string_view name, double value);
    void writeBool(std::string_view form, std::string_view name, bool value);

    // Throws FileError when the file cannot be written.
    void save() const;

private:
    std::filesystem::path file_;
    IniFile ini_;
};

} // namespace kestro
