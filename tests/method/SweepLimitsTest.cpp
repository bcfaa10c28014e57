/*
 * Checks CheckSweep, which takes one sweep's technique, potentials, scan rate and timing and
 * returns a verdict: the rule that fails, the grid row to focus, the allowed scan-rate window with
 * its point count when that window is computed, and the scan rate, clamped into the window when it
 * was outside. SweepMessage and SweepRuleLine turn a verdict into the editor's text or a
 * command-line line. CheckMethodSweeps runs the check over the record's slots in use, and the
 * caption helpers describe the sweep grid's rows for each technique.
 */
#include "method/SweepLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestro;

namespace {

// Builders for SweepInput, one per technique number 0..4; each later builder starts from an
// earlier one and then overrides the technique and its own fields.
SweepInput Dct(double es, double ee, long long w, int ti) {
    SweepInput in;
    in.technique = 0;
    in.Es = es;
    in.Ee = ee;
    in.W = w;
    in.Ti = ti;
    return in;
}
SweepInput Tast(double es, double ee, long long w, int ti, long long step, long long delay) {
    SweepInput in = Dct(es, ee, w, ti);
    in.technique = 1;
    in.step = step;
    in.delay = delay;
    return in;
}
// The pulse width Tp rides in the delay field that Tast sets; Ep, the pulse amplitude, defaults to
// 50.
SweepInput Dpp(double es, double ee, long long w, int ti, long long step, long long tp, long long ep = 50) {
    SweepInput in = Tast(es, ee, w, ti, step, tp);
    in.technique = 2;
    in.pulse = ep;
    return in;
}
// W is fixed at 100, step holds the square-wave amplitude Ep and F the frequency; the pulse width
// is not an input but round(500 / F).
SweepInput Sqw(double es, double ee, int ti, double f, long long ep = 20) {
    SweepInput in = Dct(es, ee, 100, ti);
    in.technique = 3;
    in.step = ep;
    in.F = f;
    return in;
}
// Chronoamperometry at one potential: Es holds E, Ee is 0, W holds the duration in seconds, and Ti
// is 20.
SweepInput Lv(double e, long long seconds) {
    SweepInput in = Dct(e, 0, seconds, 20);
    in.technique = 4;
    return in;
}

} // namespace

// The instrument's limits, case by case: the rule that fails, the grid row it points at, the
// scan-rate window with its point count, and the scan rate as corrected.
TEST(SweepLimits, RulesOfEveryTechnique) {
    // row is -1 when the sweep passes, and W is the scan rate after the check, which in these
    // cases differs from the input only on a ScanRate refusal.
    struct Case {
        const char* what;
        SweepInput in;
        SweepRule rule;
        int row;
        int points; // 0: no scan-rate window
        long long wMin, wMax;
        long long W; // after the check
    } cases[] = {
        {"DCT -1.2..0.1 V, Ti 20: step 4 mV, 325 points, 15..200", Dct(-1.2, 0.1, 100, 20), SweepRule::Passed,
         -1, 325, 15, 200, 100},
        {"DCT W 250 is corrected to 200", Dct(-1.2, 0.1, 250, 20), SweepRule::ScanRate, 2, 325, 15, 200, 200},
        {"DCT W 10 is corrected to 15", Dct(-1.2, 0.1, 10, 20), SweepRule::ScanRate, 2, 325, 15, 200, 15},
        {"DCT limits are inclusive", Dct(-1.2, 0.1, 200, 20), SweepRule::Passed, -1, 325, 15, 200, 200},
        {"DCT downwards has the same window", Dct(0.1, -1.2, 15, 20), SweepRule::Passed, -1, 325, 15, 200,
         15},
        {"DCT Ti 5 counts as 7", Dct(-1.2, 0.1, 100, 5), SweepRule::Passed, -1, 325, 15, 571, 100},
        {"DCT Ti 7", Dct(-1.2, 0.1, 100, 7), SweepRule::Passed, -1, 325, 15, 571, 100},
        {"TAST delay 0 with Ti 5 gives f = 7", Tast(-1.0, 0.0, 100, 5, 2, 0), SweepRule::Passed, -1, 500, 8,
         286, 100},
        {"TAST f = Ti + delay", Tast(-1.0, 0.0, 30, 20, 2, 30), SweepRule::Passed, -1, 500, 7, 40, 30},
        {"TAST step 0 counts as 1", Tast(-1.0, 0.0, 50, 20, 0, 0), SweepRule::Passed, -1, 1000, 4, 50, 50},
        {"DPP Tp 10 below Ti 20", Dpp(-1.0, 0.0, 20, 20, 4, 10), SweepRule::PulseWidth, 4, 0, 0, 0, 20},
        {"DPP Tp 20 = Ti 20 passes the width, g = 40", Dpp(-1.0, 0.0, 20, 20, 4, 20), SweepRule::Passed, -1,
         250, 14, 98, 20},
        {"DPP Tp below 14 counts as 14", Dpp(-1.0, 0.0, 20, 5, 4, 10), SweepRule::Passed, -1, 250, 15, 200,
         20},
        {"DPP W 120 is corrected to 98", Dpp(-1.0, 0.0, 120, 20, 4, 20), SweepRule::ScanRate, 2, 250, 14, 98,
         98},
        {"SQW Ti 5, F 75 passes (round(6.67) = 7)", Sqw(-1, 0, 5, 75), SweepRule::Passed, -1, 0, 0, 0, 100},
        {"SQW Ti 5, F 76 exceeds 75 Hz", Sqw(-1, 0, 5, 76), SweepRule::SquareWaveMaxFreq, 4, 0, 0, 0, 100},
        {"SQW Ti 20, F 30: round(16.7) = 17 < 20", Sqw(-1, 0, 20, 30), SweepRule::SquareWaveWidth, 4, 0, 0, 0,
         100},
        {"SQW Ti 20, F 25: 20 = Ti passes", Sqw(-1, 0, 20, 25), SweepRule::Passed, -1, 0, 0, 0, 100},
        {"SQW F 0 has no pulse width", Sqw(-1, 0, 20, 0), SweepRule::SquareWaveWhole, 4, 0, 0, 0, 100},
        {"SQW F 12.5 is not stored as a byte", Sqw(-1, 0, 20, 12.5), SweepRule::SquareWaveWhole, 4, 0, 0, 0,
         100},
        {"|Es| 3.0 passes", Dct(-3.0, 0.0, 100, 20), SweepRule::Passed, -1, 300, 36, 500, 100},
        {"|Es| 3.001 is refused at row 0", Dct(-3.001, 0.0, 100, 20), SweepRule::PotentialRange, 0, 0, 0, 0,
         100},
        {"|Ee| 3.001 alone points at row 1", Dct(0.0, 3.001, 100, 20), SweepRule::PotentialRange, 1, 0, 0, 0,
         100},
        {"both wrong points at row 0", Dct(3.5, -3.5, 100, 20), SweepRule::PotentialRange, 0, 0, 0, 0, 100},
        {"a NaN potential is out of range", Dct(std::numeric_limits<double>::quiet_NaN(), 0, 100, 20),
         SweepRule::PotentialRange, 0, 0, 0, 0, 100},
        {"Es = Ee sweeps nothing", Dct(-0.5, -0.5, 100, 20), SweepRule::SameEnds, 1, 0, 0, 0, 100},
        {"chronoamperometry ignores Ee", Lv(-0.5, 60), SweepRule::Passed, -1, 0, 0, 0, 60},
        {"chronoamperometry |E| 3.001", Lv(3.001, 60), SweepRule::PotentialRange, 0, 0, 0, 0, 60},
        {"chronoamperometry of 0 s", Lv(-0.5, 0), SweepRule::ValueRange, 1, 0, 0, 0, 0},
        {"TAST negative step", Tast(-1.0, 0.0, 100, 20, -2, 0), SweepRule::ValueRange, 3, 0, 0, 0, 100},
        {"DPP step beyond the packet's 999 codes", Dpp(-1.0, 0.0, 20, 20, 367, 20), SweepRule::ValueRange, 3,
         0, 0, 0, 20},
        {"TAST delay beyond one byte", Tast(-1.0, 0.0, 100, 20, 2, 256), SweepRule::ValueRange, 4, 0, 0, 0,
         100},
        {"DPP pulse amplitude beyond the packet", Dpp(-1.0, 0.0, 20, 20, 4, 20, 400), SweepRule::ValueRange,
         5, 0, 0, 0, 20},
        {"integration time 0 from a damaged record", Dct(-1.2, 0.1, 100, 0), SweepRule::ValueRange, -1, 0, 0,
         0, 100},
    };
    // Point counts trace from span over step: DCT -1.2..0.1 V is 1300 mV at 4 mV, 325 points; TAST
    // -1.0..0.0 V at 2 mV is 500, and with step 0 counted as 1 it is 1000; DPP at 4 mV is 250.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Square-wave width is round(500 / F) against Ti: F 30 gives round(16.67) = 17, below Ti
        // 20; F 25 gives exactly 20 and passes; with Ti 5, F 75 gives 7 and passes, while F 76 is
        // refused only by the 75 Hz cap.
        SweepVerdict v = CheckSweep(c.in);
        EXPECT_EQ(v.rule, c.rule);
        EXPECT_EQ(v.row, c.row);
        // points 0 in a case means no window, so rateChecked is compared with that, and the window
        // is compared only when one is expected.
        EXPECT_EQ(v.rateChecked, c.points != 0);
        if (c.points) {
            EXPECT_EQ(v.points, c.points);
            EXPECT_EQ(v.wMin, c.wMin);
            EXPECT_EQ(v.wMax, c.wMax);
        }
        // W is compared in every case, so any refusal other than ScanRate must leave the scan rate
        // as it was given.
        EXPECT_EQ(v.W, c.W);
    }
}

// SweepMessage takes the technique as well as the verdict: the DCT text speaks of the start and
// end potentials and the others of the sweep parameters, and each window is quoted from the
// verdict; the texts are compared exactly, with their \n\r pairs and spacing.
TEST(SweepLimits, MessagesAreTheEditorsTexts) {
    struct Case {
        SweepInput in;
        const char* text;
    } cases[] = {
        {Dct(-1.2, 0.1, 250, 20), "Для таких значений потенциалов начала и конца развертки,\n\rа, также, "
                                  "времени интегрирования, скорость "
                                  "развертки\n\rдолжна  быть в диапазоне от 15 до 200 мВ/с"},
        {Dpp(-1.0, 0.0, 120, 20, 4, 20), "Для таких значений параметров развертки, а,\n\rтакже, времени "
                                         "интегрирования, скорость развертки\n\r"
                                         "должна  быть в диапазоне от 14 до 98 мВ/с"},
        {Tast(-1.0, 0.0, 1000, 20, 2, 0), "Для таких значений параметров развертки, а,\n\rтакже, времени "
                                          "интегрирования, скорость развертки\n\r"
                                          "должна  быть в диапазоне от 7 до 100 мВ/с"},
        {Dpp(-1.0, 0.0, 20, 20, 4, 10), "Ширина импульса должна быть больше времени интегрирования"},
        {Sqw(-1, 0, 20, 30), "Ширина импульса ( 500 / F ) должна бать больше времени интегрирования"},
        {Sqw(-1, 0, 5, 76), "Частота не должна превышать 75 Гц"},
        {Dct(-3.001, 0, 100, 20), "Потенциал должен быть в диапазоне от -3.0 до 3.0 [В]"},
        {Tast(-1.0, 0.0, 100, 20, 2, 300),
         "Значение «Задержка измерения [мс]» должно быть в диапазоне от 0 до 255"},
    };
    for (const Case& c : cases) {
        SweepVerdict v = CheckSweep(c.in);
        EXPECT_EQ(SweepMessage(v, c.in.technique), c.text);
    }
}

// SweepRuleLine gets the input besides the verdict so it can quote the offending values; for
// square wave the allowed range is given as frequencies, 1..25 Hz for Ti 20, since round(500 / 25)
// = 20.
TEST(SweepLimits, CommandLineLinesNameTheRuleAndTheRange) {
    EXPECT_EQ(SweepRuleLine(CheckSweep(Dct(-1.2, 0.1, 250, 20)), Dct(-1.2, 0.1, 250, 20)),
              "scan rate W = 250 mV/s is outside the allowed 15..200 mV/s (325 points, Ti = 20 ms)");
    EXPECT_EQ(SweepRuleLine(CheckSweep(Dpp(-1, 0, 20, 20, 4, 10)), Dpp(-1, 0, 20, 20, 4, 10)),
              "pulse width TimeFreq = 10 ms is below the integration time Ti = 20 ms (allowed 20..255 ms)");
    EXPECT_EQ(SweepRuleLine(CheckSweep(Sqw(-1, 0, 20, 30)), Sqw(-1, 0, 20, 30)),
              "pulse width round(500 / F) = 17 ms (F = 30 Hz) is below the integration time Ti = 20 ms "
              "(allowed F 1..25 Hz)");
    EXPECT_EQ(SweepRuleLine(CheckSweep(Sqw(-1, 0, 5, 76)), Sqw(-1, 0, 5, 76)),
              "frequency TimeFreq = 76 Hz is outside 1..75 Hz");
    EXPECT_EQ(SweepRuleLine(CheckSweep(Dct(0, 3.5, 100, 20)), Dct(0, 3.5, 100, 20)),
              "Ee = 3.5 V is outside the potential range -3.0..3.0 V");
    EXPECT_EQ(SweepRuleLine(CheckSweep(Lv(0, 0)), Lv(0, 0)), "W = 0 is outside 1..32767");
}

// Slots marked Active 1 are checked and the slot marked Active 2 is skipped, so four filled slots
// give three verdicts, each carrying its slot index.
TEST(SweepLimits, RecordSlotsInUseAreCheckedWithTheirFields) {
    TMethodRec m = TMethodRec::zeroed();
    m.Ti = 20;
    // Writes one slot in the record's own field widths; the casts narrow the test's ints to the
    // stored types.
    auto slot = [&m](int i, Technique t, float es, float ee, int w, int timeFreq, int step, int pulse) {
        TSweepRec& s = m.Sweeps[i];
        s.Active = 1;
        s.Technique = static_cast<std::uint8_t>(t);
        s.Es = es;
        s.Ee = ee;
        s.W = static_cast<std::int16_t>(w);
        s.TimeFreq = static_cast<std::uint8_t>(timeFreq);
        s.StepAmp = static_cast<std::int16_t>(step);
        s.PulseAmp = static_cast<std::int16_t>(pulse);
    };
    slot(0, Technique::DPP, -1.35f, 0.15f, 40, 40, 4, 25); // the default method's sweep
    slot(1, Technique::SQW, -1.0f, 0.0f, 100, 30, 20, 0);  // F 30 with Ti 20
    slot(2, Technique::DPP, -1.0f, 0.0f, 20, 10, 4, 25);   // Tp 10 with Ti 20
    m.Sweeps[3] = m.Sweeps[0];
    m.Sweeps[3].Active = 2; // not in use
    auto verdicts = CheckMethodSweeps(m);
    ASSERT_EQ(verdicts.size(), 3u);
    EXPECT_EQ(verdicts[0].verdict.rule, SweepRule::Passed);
    // Slot 0 sweeps -1.35..0.15 V, which is 1500 mV in 4 mV steps, giving the 375 points.
    EXPECT_EQ(verdicts[0].verdict.points, 375);
    EXPECT_EQ(verdicts[0].verdict.wMin, 13);
    EXPECT_EQ(verdicts[0].verdict.wMax, 66);
    EXPECT_EQ(verdicts[1].verdict.rule, SweepRule::SquareWaveWidth);
    EXPECT_EQ(verdicts[2].slot, 2);
    EXPECT_EQ(verdicts[2].verdict.rule, SweepRule::PulseWidth);
}

TEST(SweepLimits, CaptionsOfTheSweepGrid) {
    const int rows[] = {3, 5, 6, 5, 2};
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(SweepRowCaptions(t).size(), static_cast<std::size_t>(rows[t]));
    EXPECT_STREQ(SweepRowCaptions(2)[5], "Амплитуда импульса Ep [mV]");
    EXPECT_STREQ(SweepRowCaptions(3)[3], "Амплитуда импульса Ep [mV]");
    EXPECT_STREQ(SweepRowCaptions(3)[4], "Частота F [Гц]");
    EXPECT_STREQ(SweepRowCaptions(4)[1], "Время развертки T [sec]");
    EXPECT_STREQ(TechniqueCaption(2), "Дифференциально-импульсная");
    // FillTemplate puts the two arguments in place of %1 and %2, and leaves %3, which has no
    // argument, and the lone % as they are.
    EXPECT_EQ(FillTemplate("от %1 до %2, %3 %", {"1", "2"}), "от 1 до 2, %3 %");
}
