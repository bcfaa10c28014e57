#pragma once
// Small helpers for the JSON the command line prints: stable field order, full-precision numbers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kestro {

inline std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Numbers as printf's "%.15g" writes them, or "%.16g" or "%.17g" when fewer digits do not read
// back to the same double (the text every JSON and CSV file of ours has always carried); null for
// inf/NaN.
std::string JsonNumber(double v);
void AppendJsonNumber(std::string& out, double v);

// A single-precision value the same way with "%.6g" .. "%.9g", read back as a float.
std::string JsonFloat(float v);

} // namespace kestro
