/*
 * Stores window control values in one INI file per storage object. The file is loaded once, in the
 * constructor; reads and writes then go to the IniFile in memory, and nothing reaches the disk
 * until save. The form argument is the section, the name argument the key.
 */
#include "FormStorage.h"

namespace kestro {

FormStorage::FormStorage(std::filesystem::path file) : file_(std::move(file)), ini_(IniFile::load(file_)) {}

std::string FormStorage::readString(std::string_view form, std::string_view name,
                                    std::string_view def) const {
    return ini_.readString(form, name, def);
}

int FormStorage::readInteger(std::string_view form, std::string_view name, int def) const {
    return ini_.readInteger(form, name, def);
}

double FormStorage::readFloat(std::string_view form, std::string_view name, double def) const {
    return ini_.readFloat(form, name, def);
}

// The value is upper-cased in ASCII before matching: "yes" becomes "YES" and gives true, "2"
// parses as 2 and gives true, "0" gives false, and "maybe" gives def.
bool FormStorage::readBool(std::string_view form, std::string_view name, bool def) const {
    auto v = ini_.value(form, name);
    if (!v) return def;
    std::string t;
    for (char c : *v)
        t += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (t == "TRUE" || t == "YES" || t == "Y") return true;
    if (t == "FALSE" || t == "NO" || t == "N") return false;
    if (auto i = IniFile::parseInteger(t)) return *i != 0;
    return def;
}

void FormStorage::writeString(std::string_view form, std::string_view name, std::string_view value) {
    ini_.writeString(form, name, value);
}

void FormStorage::writeInteger(std::string_view form, std::string_view name, int value) {
    ini_.writeInteger(form, name, value);
}

void FormStorage::writeFloat(std::string_view form, std::string_view name, double value) {
    ini_.writeFloat(form, name, value);
}

// Written as words rather than 1/0; readBool accepts both forms.
void FormStorage::writeBool(std::string_view form, std::string_view name, bool value) {
    ini_.writeString(form, name, value ? "TRUE" : "FALSE");
}

// Saves to the path the file was loaded from.
void FormStorage::save() const {
    ini_.save(file_);
}

} // namespace kestro
