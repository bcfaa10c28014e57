// The wizard's pages, buttons and marks along a whole verification, a repeated point and the
// buttons that are not offered.
#include "verification/WizardModel.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {

using M = MarkState;
// One-letter aliases that keep the expected strings short.
constexpr M P = M::Pending, C = M::Current, D = M::Done;

// Renders each mark as one character: 'D' for done, 'C' for current, and '-' for everything else.
std::string Marks(const auto& marks) {
    std::string s;
    for (M m : marks)
        s += m == D ? 'D' : m == C ? 'C' : '-';
    return s;
}

// The buttons are listed in a fixed order and each is followed by a space, so "next cancel " ends
// in a space and no buttons gives "".
std::string Buttons(const WizardButtons& b) {
    std::string s;
    if (b.start) s += "start ";
    if (b.back) s += "back ";
    if (b.next) s += "next ";
    if (b.finish) s += "finish ";
    if (b.cancel) s += "cancel ";
    return s;
}

} // namespace

TEST(WizardModel, ThreePointsFromWelcomeToReport) {
    WizardModel w;
    w.start();
    EXPECT_EQ(w.page(), WizardPage::Welcome);
    // The route has six marks: welcome, conditions, the three points, and the report.
    EXPECT_EQ(Marks(w.route()), "C-----");
    EXPECT_EQ(Buttons(w.buttons()), "next cancel ");
    EXPECT_FALSE(w.progressShown());

    ASSERT_TRUE(w.next());
    EXPECT_EQ(w.page(), WizardPage::Conditions);
    EXPECT_EQ(Marks(w.route()), "DC----");
    EXPECT_EQ(Buttons(w.buttons()), "back cancel "); // Next waits for valid entries
    EXPECT_FALSE(w.next());
    w.setConditionsValid(true);
    EXPECT_EQ(Buttons(w.buttons()), "back next cancel ");
    w.setConditionsValid(false);
    EXPECT_FALSE(w.next());
    w.setConditionsValid(true);

    for (int point = 1; point <= 3; ++point) {
        SCOPED_TRACE(point);
        // Only point 1 is reached with next from Conditions; later points reach Washing through
        // pointSaved.
        ASSERT_TRUE(point == 1 ? w.next() : true);
        EXPECT_EQ(w.page(), WizardPage::Washing);
        EXPECT_EQ(w.point(), point);
        // routePosition counts from 1. For point 2 it is 4, while the marks read "DDDC--" with the
        // C at index 3.
        EXPECT_EQ(w.routePosition(), 2 + point);
        EXPECT_EQ(Marks(w.route()), std::string(1 + point, 'D') + "C" + std::string(4 - point, '-'));
        EXPECT_TRUE(w.progressShown());
        // The progress has five marks: washing, blank, sample, addition and result.
        EXPECT_EQ(Marks(w.progress()), "C----");
        EXPECT_EQ(Buttons(w.buttons()), "next cancel ");
        w.workStarted(); // "Отмывка": no page change while it goes on
        EXPECT_FALSE(w.next());
        w.washingEnded();
        ASSERT_TRUE(w.next());

        EXPECT_EQ(w.page(), WizardPage::Blank);
        EXPECT_EQ(Marks(w.progress()), "DC---");
        EXPECT_EQ(Buttons(w.buttons()), "back cancel ");
        w.workStarted();
        // A registration that recorded nothing leaves next hidden, so the same page has to
        // register again.
        w.registrationEnded(false); // nothing recorded: the registration is pressed again
        EXPECT_EQ(Buttons(w.buttons()), "back cancel ");
        w.workStarted();
        w.registrationEnded(true);
        EXPECT_EQ(Buttons(w.buttons()), "back next cancel ");
        ASSERT_TRUE(w.next());

        EXPECT_EQ(w.page(), WizardPage::Sample);
        EXPECT_EQ(Marks(w.progress()), "DDC--");
        // Sample and Addition offer no back, unlike Blank.
        EXPECT_EQ(Buttons(w.buttons()), "cancel ");
        w.workStarted();
        w.registrationEnded(true);
        EXPECT_EQ(Buttons(w.buttons()), "next cancel ");
        ASSERT_TRUE(w.next());
        EXPECT_EQ(w.page(), WizardPage::Addition);
        EXPECT_EQ(Buttons(w.buttons()), "cancel ");
        w.workStarted();
        w.registrationEnded(true);
        ASSERT_TRUE(w.next());

        EXPECT_EQ(w.page(), WizardPage::Result);
        EXPECT_EQ(Marks(w.progress()), "DDDDC");
        EXPECT_EQ(Buttons(w.buttons()), ""); // none until worked out
        w.resultShown(WizardModel::Verdict::Passed);
        EXPECT_EQ(Buttons(w.buttons()), "next cancel ");
        // next is refused here; only pointSaved moves on, to the next point's Washing or, after
        // point 3, to Report.
        EXPECT_FALSE(w.next()); // leaving the result page saves the point first
        w.pointSaved();
    }
    EXPECT_EQ(w.page(), WizardPage::Report);
    EXPECT_EQ(Marks(w.route()), "DDDDDC");
    EXPECT_FALSE(w.progressShown());
    EXPECT_EQ(Buttons(w.buttons()), "finish ");

    // A second start begins at point 1 again.
    w.start();
    EXPECT_EQ(w.point(), 1);
    EXPECT_EQ(Marks(w.route()), "C-----");
    EXPECT_EQ(Marks(w.progress()), "C----");
}

TEST(WizardModel, FailedPointIsRepeatedOrLeft) {
    WizardModel w;
    w.start();
    w.next();
    w.setConditionsValid(true);
    w.next();
    // Each next moves one page, from Washing through Blank and Sample to Addition, and a
    // successful registration allows the next step. Washing is passed without workStarted.
    for (int i = 0; i < 3; ++i) {
        w.next();
        w.registrationEnded(true);
    }
    w.next();
    ASSERT_EQ(w.page(), WizardPage::Result);
    EXPECT_FALSE(w.repeatPoint()); // not offered before the result
    w.resultShown(WizardModel::Verdict::Failed);
    // A failed verdict adds start and back, and next stays available.
    EXPECT_EQ(Buttons(w.buttons()), "start back next cancel ");
    ASSERT_TRUE(w.back());
    EXPECT_EQ(w.page(), WizardPage::Addition);
    w.registrationEnded(true);
    w.next();
    w.resultShown(WizardModel::Verdict::NotComputed);
    // With no computed verdict there is nothing to save, so next is withheld.
    EXPECT_EQ(Buttons(w.buttons()), "start back cancel "); // nothing to save
    ASSERT_TRUE(w.repeatPoint());
    EXPECT_EQ(w.page(), WizardPage::Washing);
    EXPECT_EQ(w.point(), 1); // the same point
    EXPECT_EQ(Marks(w.progress()), "C----");
    // Repeating the point keeps the route where it was, at point 1.
    EXPECT_EQ(Marks(w.route()), "DDC---");
}
