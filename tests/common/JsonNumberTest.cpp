// Numbers in our JSON and CSV files keep the text printf has always given them: "%.15g", else
// "%.16g", else "%.17g", whichever first reads back to the same double (float: "%.6g".."%.9g").
// The reference is that search itself; the formatter must agree with it on every number.
#include "common/Json.h"
#include "support/PrintfNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

using namespace kestro;
using kestro::test::PrintfSearch;

namespace {

double FromBits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

float FromBits32(std::uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// The failures of a run, at most a few printed in full.
struct Mismatches {
    int count = 0;
    std::string shown;
    template <class T> void check(T v, const std::string& got) {
        const std::string want = PrintfSearch(v);
        if (got == want) return;
        if (++count <= 5) {
            char bits[64];
            std::snprintf(bits, sizeof bits, "%a", static_cast<double>(v));
            shown += std::string(bits) + ": got " + got + ", printf gives " + want + "\n";
        }
    }
};

} // namespace

// Values whose text shows each layout and each edge of the search, against the text itself.
TEST(JsonNumber, LayoutsAndEdgesAsPrintfWritesThem) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {2.0 / 3, "0.6666666666666666"},
        {0.3, "0.3"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100, "100"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1e+15"},
        {1234567890123456.0, "1234567890123456"},
        {12345678901234568.0, "12345678901234568"},
        {1e16, "1e+16"},
        {1e20, "1e+20"},
        {1e21, "1e+21"},
        {-1.5e-7, "-1.5e-07"},
        {1e-5, "1e-05"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1.2345e-5, "1.2345e-05"},
        {9.999999999999999e-5, "9.999999999999999e-05"},
        {1e100, "1e+100"},
        {1e-100, "1e-100"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {DBL_TRUE_MIN, "4.94065645841247e-324"},             // not "5e-324": "%.15g" already reads back
        {2.2250738585072009e-308, "2.225073858507201e-308"}, // the largest subnormal
        {1000000000000000.25, "1000000000000000.2"},         // a tie at 17 digits: to even
        {1000000000000000.75, "1000000000000000.8"},
        {1234567890123456.5, "1234567890123456.5"}, // a tie at 16 digits that does not read back
        {9007199254740993.0, "9007199254740992"},   // 2^53 + 1 rounds to 2^53
        {std::ldexp(1.0, 60), "1.152921504606847e+18"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonNumber(c.v), c.text) << c.text;
        EXPECT_EQ(JsonNumber(c.v), PrintfSearch(c.v)) << c.text;
    }
    std::string appended = "[";
    AppendJsonNumber(appended, 0.5);
    AppendJsonNumber(appended, -1e300);
    EXPECT_EQ(appended, "[0.5-1e+300");
}

// Random doubles from every corner: any bit pattern (subnormals and huge exponents included),
// decimals of few digits (the short texts), integers, neighbours of powers of two (where the
// numbers that read back lie unevenly around the value) and of round decimals.
TEST(JsonNumber, AgreesWithThePrintfSearchOnRandomDoubles) {
    std::mt19937_64 rng(20240531);
    Mismatches m;
    auto check = [&](double v) {
        m.check(v, JsonNumber(v));
        m.check(-v, JsonNumber(-v));
    };
    for (int i = 0; i < 100000; ++i)
        check(FromBits(rng()));
    for (int i = 0; i < 20000; ++i) // subnormal
        check(FromBits(rng() & ((std::uint64_t{1} << 52) - 1)));
    std::uniform_int_distribution<int> digits(1, 17), exp10(-330, 310);
    for (int i = 0; i < 100000; ++i) {
        char text[64];
        const int n = digits(rng);
        std::snprintf(text, sizeof text, "%llue%d",
                      static_cast<unsigned long long>(rng() % static_cast<std::uint64_t>(std::pow(10.0, n))),
                      exp10(rng));
        check(std::strtod(text, nullptr));
    }
    for (int i = 0; i < 20000; ++i)
        check(static_cast<double>(static_cast<std::int64_t>(rng() >> (rng() % 64))));
    for (int e = -1074; e <= 1023; ++e)
        for (int d = -3; d <= 3; ++d) {
            const double p = std::ldexp(1.0, e);
            check(d < 0 ? std::nextafter(p, 0.0) : d > 0 ? std::nextafter(p, INFINITY) : p);
        }
    for (int e = -320; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        check(p);
        check(std::nextafter(p, 0.0));
        check(std::nextafter(p, INFINITY));
    }
    EXPECT_EQ(m.count, 0) << m.shown;
}

TEST(JsonFloat, AgreesWithThePrintfSearchOnFloats) {
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.1f, "0.1"},
        {-1.2f, "-1.2"},
        {1e-5f, "1e-05"},
        {123456.0f, "123456"},
        {1234567.0f, "1234567"},
        {16777217.0f, "16777216"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {FLT_TRUE_MIN, "1.4013e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonFloat(c.v), c.text) << c.text;
        EXPECT_EQ(JsonFloat(c.v), PrintfSearch(c.v)) << c.text;
    }
    // Every float would take a while; every pattern of a random sample plus all subnormal
    // neighbours of powers of two does not.
    std::mt19937 rng(7);
    Mismatches m;
    for (int i = 0; i < 200000; ++i) {
        const float v = FromBits32(static_cast<std::uint32_t>(rng()));
        m.check(v, JsonFloat(v));
    }
    for (int e = -149; e <= 127; ++e)
        for (float v : {std::ldexp(1.0f, e), std::nextafter(std::ldexp(1.0f, e), 0.0f),
                        std::nextafter(std::ldexp(1.0f, e), INFINITY)})
            m.check(v, JsonFloat(v));
    EXPECT_EQ(m.count, 0) << m.shown;
}
