// The "%.15g, %.16g, %.17g until it reads back" text of a number without printf and strtod.
//
// The shortest digits that read back (std::to_chars) decide how far that search goes:
//  - a normal number whose shortest form has at most 15 (float: 6) digits: "%.15g" rounds to
//    exactly those digits, since half a step of the 15th digit is wider than the interval of
//    texts that read back;
//  - 17 (float: 9) digits: "%.17g", and the shortest form is exactly its digits;
//  - 16 (float: 7 or 8): "%.15g" cannot read back (else the shortest form would be shorter), so
//    the search starts at that many digits, each candidate correctly rounded as printf rounds it;
//  - subnormal numbers have wider intervals: there every precision is tried from the first.
// The digits are then laid out as "%g" does (fixed or with an exponent, trailing zeros dropped).
#include "Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kestro {

namespace {

// Digits without the point and the decimal exponent of a value written "d.ddde±XX".
struct Decimal {
    bool negative = false;
    char digits[24];
    int count = 0;
    int exponent = 0;
};

Decimal Parse(const char* first, const char* last) {
    Decimal d;
    const char* p = first;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < last && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    // p at 'e': the sign and at least two digits follow.
    const bool negExp = p[1] == '-';
    int e = 0;
    for (const char* q = p + 2; q < last; ++q)
        e = e * 10 + (*q - '0');
    d.exponent = negExp ? -e : e;
    return d;
}

// "%.<precision>g" of a value whose digits are already rounded to that precision.
void Layout(std::string& out, const Decimal& d, int precision) {
    if (d.negative) out += '-';
    const int x = d.exponent;
    if (x >= -4 && x < precision) {
        if (x < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-x - 1), '0');
            out.append(d.digits, static_cast<std::size_t>(d.count));
            return;
        }
        const int whole = x + 1;
        if (d.count <= whole) {
            out.append(d.digits, static_cast<std::size_t>(d.count));
            out.append(static_cast<std::size_t>(whole - d.count), '0');
            return;
        }
        out.append(d.digits, static_cast<std::size_t>(whole));
        out += '.';
        out.append(d.digits + whole, static_cast<std::size_t>(d.count - whole));
        return;
    }
    out += d.digits[0];
    if (d.count > 1) {
        out += '.';
        out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    }
    out += 'e';
    out += x < 0 ? '-' : '+';
    const int a = x < 0 ? -x : x;
    if (a < 10) out += '0';
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, a);
    out.append(buf, r.ptr);
}

template <class T> Decimal Rounded(T v, int precision) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    return Parse(buf, r.ptr);
}

template <class T> bool ReadsBack(const Decimal& d, T v) {
    // The digits as "d.ddde±X" text, read with the same rounding as strtod/strtof.
    char buf[48];
    char* p = buf;
    if (d.negative) *p++ = '-';
    *p++ = d.digits[0];
    if (d.count > 1) *p++ = '.';
    for (int i = 1; i < d.count; ++i)
        *p++ = d.digits[i];
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, d.exponent).ptr;
    T back{};
    const auto r = std::from_chars(buf, p, back);
    return r.ec == std::errc() && back == v;
}

bool SameDigits(const Decimal& a, const Decimal& b) {
    return a.count == b.count && a.exponent == b.exponent &&
           std::equal(a.digits, a.digits + a.count, b.digits);
}

// minPrecision..maxPrecision: 15..17 for double, 6..9 for float.
template <class T> void AppendGeneral(std::string& out, T v, int minPrecision, int maxPrecision) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (v == 0) {
        out += std::signbit(v) ? "-0" : "0";
        return;
    }
    int from = minPrecision;
    Decimal shortest;
    const bool normal = std::fabs(v) >= std::numeric_limits<T>::min();
    if (normal) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        shortest = Parse(buf, r.ptr);
        if (shortest.count <= minPrecision) {
            Layout(out, shortest, minPrecision);
            return;
        }
        if (shortest.count == maxPrecision) {
            // Half a step of the last digit is narrower than the interval of texts that read
            // back, even below a power of two: the correctly rounded digits lie inside it, so the
            // shortest form (the nearest inside, ties to even like printf) is exactly them.
            Layout(out, shortest, maxPrecision);
            return;
        }
        from = shortest.count;
    }
    for (int precision = from; precision < maxPrecision; ++precision) {
        const Decimal d = Rounded(v, precision);
        if ((normal && SameDigits(d, shortest)) || ReadsBack(d, v)) {
            Layout(out, d, precision);
            return;
        }
    }
    Layout(out, Rounded(v, maxPrecision), maxPrecision);
}

} // namespace

void AppendJsonNumber(std::string& out, double v) {
    AppendGeneral(out, v, 15, 17);
}

std::string JsonNumber(double v) {
    std::string s;
    AppendJsonNumber(s, v);
    return s;
}

std::string JsonFloat(float v) {
    std::string s;
    AppendGeneral(s, v, 6, 9);
    return s;
}

} // namespace kestro
