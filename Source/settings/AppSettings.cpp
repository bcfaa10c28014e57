/*
 * Maps AppSettings onto the "Default" and "Electr" sections of the settings file and, when
 * writing, onto "Chart1" to "Chart3". Each read falls back to the default given in the call when
 * its key is missing. Writing changes only the keys it names inside the IniFile it is given.
 */
#include "AppSettings.h"

namespace kestro {

AppSettings ReadAppSettings(const IniFile& ini) {
    AppSettings s;
    s.Method = ini.readString("Default", "Method", "");
    s.Warnings = ini.readInteger("Default", "Warnings", 0);
    s.ToolBarWalls = ini.readBool("Default", "ToolBarWalls", true);
    s.Palette = ini.readInteger("Default", "Palette", 0);
    s.Except = ini.readBool("Default", "Except", false);
    s.MarkerType = ini.readInteger("Default", "MarkerType", 0);
    s.IgnorePoints = ini.readInteger("Default", "IgnorePoints", 0);
    // PBN defaults to -1 when the key is absent.
    s.PBN = ini.readInteger("Default", "PBN", -1);
    s.Electr.Canal = ini.readInteger("Electr", "Canal", 0);
    // Read as double with a default of 1.0 and narrowed to the float field.
    s.Electr.I = static_cast<float>(ini.readFloat("Electr", "I", 1.0));
    s.Electr.T = ini.readInteger("Electr", "T", 100);
    return s;
}

void WriteAppSettings(IniFile& ini, const AppSettings& s) {
    ini.writeInteger("Default", "PBN", s.PBN);
    ini.writeString("Default", "Method", s.Method);
    ini.writeInteger("Default", "Warnings", s.Warnings);
    ini.writeInteger("Default", "Palette", s.Palette);
    ini.writeBool("Default", "Except", s.Except);
    ini.writeInteger("Default", "MarkerType", s.MarkerType);
    ini.writeInteger("Electr", "Canal", s.Electr.Canal);
    ini.writeFloat("Electr", "I", static_cast<double>(s.Electr.I));
    ini.writeInteger("Electr", "T", s.Electr.T);
    // Only the chart entries that are set are written. Sections are numbered from 1: Charts[0]
    // goes to "Chart1".
    for (int i = 0; i < 3; ++i) {
        if (!s.Charts[i]) continue;
        std::string sec = "Chart" + std::to_string(i + 1);
        ini.writeInteger(sec, "Left", s.Charts[i]->Left);
        ini.writeInteger(sec, "Width", s.Charts[i]->Width);
        ini.writeInteger(sec, "Top", s.Charts[i]->Top);
        ini.writeInteger(sec, "Height", s.Charts[i]->Height);
    }
}

} // namespace kestro
