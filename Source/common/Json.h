#pragma once
// Small helpers for the JSON the command line prints: stable field order, full-precision numbers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kestro {

// The text as a JSON string, quotes included, appended to `out`.
inline void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    std::size_t plain = 0; // start of the run of characters taken as they are
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char* escape = nullptr;
        switch (c) {
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20) continue;
        }
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        if (escape) {
            out += escape;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        }
    }
    out.append(s.data() + plain, s.size() - plain);
    out += '"';
}

inline std::string JsonString(std::string_view s) {
    std::string out;
    AppendJsonString(out, s);
    return out;
}

// Numbers as printf's "%.15g" writes them, or "%.16g" or "%.17g" when fewer digits do not read
// back to the same double (the text every JSON and CSV file of ours has always carried); null for
// inf/NaN.
std::string JsonNumber(double v);
void AppendJsonNumber(std::string& out, double v);

// A single-precision value the same way with "%.6g" .. "%.9g", read back as a float.
std::string JsonFloat(float v);

} // namespace kestro
