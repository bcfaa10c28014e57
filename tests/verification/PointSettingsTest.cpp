// What each registration of a verification point writes into the method and the channels, and
// the simulator's verification scenario: a point measured on it with the default reading noise
// is found within the limit, and a faulty channel is not.
#include "Simulator/drivers/SimulatorHost.h"
#include "archive/ArchiveSession.h"
#include "method/MethodFile.h"
#include "quality/VirtualAnalysis.h"
#include "verification/PointCheck.h"
#include "verification/PointSettings.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {

// The installed verification method, as the build made it from its source.
TMethodRec VerificationMethod() {
    return ReadMethodFile(std::filesystem::path(KESTRO_BIN_DIR) / "Methods" / "Поверка по Cd.mst",
                          TMethodRec::zeroed());
}

} // namespace

TEST(PointSettings, EachRegistrationWritesItsSettings) {
    struct Case {
        int point;
        double Ck;
        int accumulation;
        double cadd;
    };
    for (const Case& c : {Case{1, 0.01, 60, 10}, Case{2, 0.001, 30, 1}, Case{3, 0.00001, 10, 0.01}}) {
        SCOPED_TRACE(c.point);
        MethodState method;
        method.takeLoaded(VerificationMethod());
        Experiment e(method);
        const TMethodRec& m = method.CurMethod;
        EXPECT_DOUBLE_EQ(ReferenceConcentration(c.point), c.Ck);
        ApplyPointSettings(e, c.point, kBlank);
        EXPECT_EQ(m.Etaps[0].T, 150);
        EXPECT_EQ(m.Etaps[3].T, c.accumulation);
        EXPECT_EQ(e.channel(1).data.Valc, 0); // the sample data come with the sample
        ApplyPointSettings(e, c.point, kSample);
        EXPECT_EQ(m.Etaps[0].T, 30);
        EXPECT_EQ(m.Etaps[3].T, c.accumulation); // stays as the blank had it
        ApplyPointSettings(e, c.point, kAddition);
        EXPECT_EQ(m.Etaps[0].T, 30);
        for (int n = 1; n <= 3; ++n) {
            const ChannelCalcData& d = e.channel(n).data;
            EXPECT_EQ(d.Dim.str(), "мг/л");
            EXPECT_EQ(d.Valc, 10);
            EXPECT_EQ(d.Vmnt, 1);
            EXPECT_EQ(d.Mas, 1);
            EXPECT_EQ(d.Vadd[0], 0.01);
            EXPECT_EQ(d.Cadd[0], c.cadd);
            EXPECT_EQ(d.Vadd[1], 0);
            EXPECT_EQ(d.Cadd[1], 0);
            // The control check's reference from channel A's data is the point's.
            EXPECT_DOUBLE_EQ(d.Cadd[0] * d.Vadd[0] / (d.Vmnt * d.Valc * d.Mas), c.Ck);
        }
    }
    MethodState method;
    Experiment e(method);
    EXPECT_THROW(ApplyPointSettings(e, 4, kBlank), std::out_of_range);
    EXPECT_THROW(ApplyPointSettings(e, 1, kStandard), std::invalid_argument);
}

// Each point on the simulator's virtual clock (milliseconds instead of minutes), with the
// instrument's default reading noise and several seeds: the registrations, the choice of the two
// best repetitions and the control check as the wizard makes them.
TEST(PointSettings, SimulatedVerificationPassesAndAFaultyChannelFails) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        for (const char* faulty : {"off", "B"}) {
            test::VirtualAnalysis run(VerificationMethod(), seed, sim::SimulatorHost::kDefaultNoiseUa);
            ASSERT_EQ(run.control().execute(std::string("faulty ") + faulty), "ok");
            for (int point = 1; point <= 3; ++point) {
                SCOPED_TRACE(std::to_string(seed) + " point " + std::to_string(point) + " faulty " + faulty);
                ClearMeasurements(run.experiment()); // as the washing page does
                ASSERT_EQ(run.control().execute("verify " + std::to_string(point)), "ok");
                for (Kind k : {kBlank, kSample, kAddition}) {
                    ApplyPointSettings(run.experiment(), point, k);
                    run.measure(k);
                    ASSERT_TRUE(KeepBestRepetitions(run.experiment(), k));
                }
                const PointOutcome o = EvaluatePoint(run.experiment());
                ASSERT_TRUE(o.computed()) << o.results[0];
                EXPECT_DOUBLE_EQ(o.check.Ck, ReferenceConcentration(point));
                if (std::string(faulty) == "off")
                    EXPECT_LE(o.check.Er1, 20) << o.results[0] << " " << o.results[1] << " " << o.results[2];
                else
                    EXPECT_GT(o.check.Er1, 20) << o.results[0] << " " << o.results[1] << " " << o.results[2];
                EXPECT_EQ(o.lines().size(), 13u);
            }
        }
    }
}
