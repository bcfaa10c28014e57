#pragma once
// The verification wizard's pages, buttons and indicators without widgets: which page shows,
// which of its buttons are offered, the route marks ("Подготовка", "Условия", "Точка 1".."Точка 3",
// "Отчёт") and the progress marks of a point ("Отмывка", "Фона", "Пробы", "Добавки",
// "Погрешность"). The window mirrors this model.
#include <array>

namespace kestro {

enum class WizardPage { Welcome, Conditions, Washing, Blank, Sample, Addition, Result, Report };
enum class MarkState { Pending, Current, Done };

struct WizardButtons {
    bool start = false; // "Переснять точку"
    bool back = false;
    bool next = false;
    bool finish = false;
    bool cancel = false;
    bool operator==(const WizardButtons&) const = default;
};

inline constexpr int kRouteMarks = 6;
inline constexpr int kProgressMarks = 5;

class WizardModel {
public:
    // The start of the wizard: the welcome page, point 1, the route at its first mark.
    void start();

    WizardPage page() const { return page_; }
    int point() const { return point_; }
    const WizardButtons& buttons() const { return buttons_; }
    // The page's own action (washing, registration) runs: its button and the page change wait.
    bool working() const { return working_; }
    // The progress marks show on the pages of a point.
    bool progressShown() const;
    // Route position of the page: 1, 2, 2 + point for the pages of a point, 6.
    int routePosition() const;
    // Step of the page within a point, 1..5; 0 off the point pages.
    int step() const;
    const std::array<MarkState, kRouteMarks>& route() const { return route_; }
    const std::array<MarkState, kProgressMarks>& progress() const { return progress_; }

    // The conditions page's entries became valid or not.
    void setConditionsValid(bool valid);
    // "Далее >" and "< Назад" (false when the button is not offered).
    bool next();
    bool back();
    // The page's action started or ended; gotCurves: the registration left curves of its kind.
    void workStarted();
    void washingEnded();
    void registrationEnded(bool gotCurves);
    // The result page worked out: passed (P ≤ 20 %), failed, or without a result.
    enum class Verdict { Passed, Failed, NotComputed };
    void resultShown(Verdict v);
    // "Переснять точку": the point again from its washing.
    bool repeatPoint();
    // Leaving the result page saved the point: the next point's washing, or the report page.
    void pointSaved();

private:
    void enter(WizardPage p);
    void markProgress();
    void markRoute();

    WizardPage page_ = WizardPage::Welcome;
    int point_ = 1;
    bool working_ = false;
    bool conditionsValid_ = false;
    WizardButtons buttons_;
    std::array<MarkState, kRouteMarks> route_{};
    std::array<MarkState, kProgressMarks> progress_{};
};

} // namespace kestro
