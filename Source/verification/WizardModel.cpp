/*
 * Keeps the wizard's page, its offered buttons and the two rows of marks in step. Every page
 * change goes through enter, which sets the page's initial buttons and then recomputes the route
 * and progress marks from routePosition and step. The window's events then adjust the buttons in
 * place. workStarted and the two end calls toggle working_, which blocks next and back.
 * registrationEnded and resultShown unlock the buttons the page waits for, and pointSaved or
 * repeatPoint leave the result page.
 */
#include "WizardModel.h"

namespace kestro {
namespace {

// Everything before the position done, the position current, everything after pending.
template <std::size_t N> void Mark(std::array<MarkState, N>& marks, int position) {
    // For N = 6 and position 3 this gives Done, Done, Current, Pending, Pending, Pending.
    for (int i = 1; i <= static_cast<int>(N); ++i)
        marks[static_cast<std::size_t>(i - 1)] =
            i < position ? MarkState::Done : i == position ? MarkState::Current : MarkState::Pending;
}

} // namespace

void WizardModel::start() {
    point_ = 1;
    working_ = false;
    conditionsValid_ = false;
    // The first progress mark is set by hand here because the welcome page has step 0, and enter
    // leaves the progress row alone for such pages.
    progress_.fill(MarkState::Pending);
    progress_[0] = MarkState::Current;
    enter(WizardPage::Welcome);
}

bool WizardModel::progressShown() const {
    return step() > 0;
}

int WizardModel::routePosition() const {
    switch (page_) {
    case WizardPage::Welcome:
        return 1;
    case WizardPage::Conditions:
        return 2;
    case WizardPage::Report:
        return 6;
    default:
        // The pages of a point: point 1 is position 3 and point 3 is position 5.
        return 2 + point_;
    }
}

int WizardModel::step() const {
    switch (page_) {
    case WizardPage::Washing:
        return 1;
    case WizardPage::Blank:
        return 2;
    case WizardPage::Sample:
        return 3;
    case WizardPage::Addition:
        return 4;
    case WizardPage::Result:
        return 5;
    default:
        return 0;
    }
}

void WizardModel::markRoute() {
    Mark(route_, routePosition());
}

void WizardModel::markProgress() {
    if (step() > 0) Mark(progress_, step());
}

void WizardModel::enter(WizardPage p) {
    page_ = p;
    working_ = false;
    switch (p) {
    case WizardPage::Welcome:
        buttons_ = {.next = true, .cancel = true};
        break;
    case WizardPage::Conditions:
        // Next follows the stored validity, so coming back to the conditions page keeps the
        // earlier answer.
        buttons_ = {.back = true, .next = conditionsValid_, .cancel = true};
        break;
    case WizardPage::Washing:
        buttons_ = {.next = true, .cancel = true};
        break;
    // Next is withheld on the registration pages until registrationEnded reports curves.
    case WizardPage::Blank:
        buttons_ = {.back = true, .cancel = true};
        break;
    case WizardPage::Sample:
    case WizardPage::Addition:
        buttons_ = {.cancel = true};
        break;
    case WizardPage::Result:
        buttons_ = {};
        break;
    case WizardPage::Report:
        buttons_ = {.finish = true};
        break;
    }
    markRoute();
    markProgress();
}

void WizardModel::setConditionsValid(bool valid) {
    conditionsValid_ = valid;
    // Off the conditions page the value is only kept for the next time that page is entered.
    if (page_ == WizardPage::Conditions) buttons_.next = valid;
}

bool WizardModel::next() {
    if (!buttons_.next || working_) return false;
    switch (page_) {
    case WizardPage::Welcome:
        enter(WizardPage::Conditions);
        return true;
    case WizardPage::Conditions:
        enter(WizardPage::Washing);
        return true;
    case WizardPage::Washing:
        enter(WizardPage::Blank);
        return true;
    case WizardPage::Blank:
        enter(WizardPage::Sample);
        return true;
    case WizardPage::Sample:
        enter(WizardPage::Addition);
        return true;
    case WizardPage::Addition:
        enter(WizardPage::Result);
        return true;
    case WizardPage::Result: // leaving it saves the point first: pointSaved() moves on
    case WizardPage::Report:
        return false;
    }
    return false;
}

bool WizardModel::back() {
    if (!buttons_.back || working_) return false;
    switch (page_) {
    case WizardPage::Conditions:
        enter(WizardPage::Welcome);
        return true;
    case WizardPage::Blank:
        enter(WizardPage::Washing);
        return true;
    case WizardPage::Result:
        enter(WizardPage::Addition);
        return true;
    default:
        return false;
    }
}

void WizardModel::workStarted() {
    working_ = true;
}

void WizardModel::washingEnded() {
    working_ = false;
}

void WizardModel::registrationEnded(bool gotCurves) {
    working_ = false;
    // Without curves working_ is cleared but the page's buttons stay as they were, so next remains
    // unavailable.
    if (!gotCurves) return;
    if (page_ == WizardPage::Blank)
        buttons_ = {.back = true, .next = true, .cancel = true};
    else if (page_ == WizardPage::Sample || page_ == WizardPage::Addition)
        buttons_ = {.next = true, .cancel = true};
}

void WizardModel::resultShown(Verdict v) {
    if (page_ != WizardPage::Result) return;
    switch (v) {
    case Verdict::Passed:
        buttons_ = {.next = true, .cancel = true};
        break;
    case Verdict::Failed:
        buttons_ = {.start = true, .back = true, .next = true, .cancel = true};
        break;
    case Verdict::NotComputed: // a point without a result cannot be saved: it is repeated
        buttons_ = {.start = true, .back = true, .cancel = true};
        break;
    }
}

bool WizardModel::repeatPoint() {
    if (!buttons_.start || page_ != WizardPage::Result) return false;
    // The point number and the route stay the same; only the progress row starts again at the
    // washing.
    progress_.fill(MarkState::Pending);
    enter(WizardPage::Washing);
    return true;
}

void WizardModel::pointSaved() {
    if (page_ != WizardPage::Result) return;
    // After the third point the report page follows; otherwise point 2, for example, becomes point
    // 3 at route position 5 with a fresh progress row.
    if (point_ >= 3) {
        enter(WizardPage::Report);
        return;
    }
    ++point_;
    progress_.fill(MarkState::Pending);
    enter(WizardPage::Washing);
}

} // namespace kestro
