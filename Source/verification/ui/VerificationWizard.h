#pragma once
// The verification wizard as the engineer sees it inside the main window: the page title, the
// route marks ("Подготовка" .. "Отчёт") with each point's percentage, the progress marks of a
// point ("Отмывка" .. "Погрешность"), the pages and the wizard's buttons. It only shows: the
// controller decides what each button does and mirrors the wizard model into it.
#include "verification/VerificationConditions.h"
#include "verification/WizardModel.h"

#include <QWidget>
#include <array>

class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace kestro {

class VerificationWizard : public QWidget {
    Q_OBJECT
public:
    explicit VerificationWizard(QWidget* parent = nullptr);

    // The page, the buttons offered and the marks of the model.
    void showModel(const WizardModel& model);
    // The page's own button ("Отмывка", "Регистрация") while its work runs.
    void setWorking(bool working);
    QString title() const;

    // The conditions page.
    VerificationConditions conditions() const;
    // Today's bounds of the date fields; the first date emptied (it must be entered).
    void resetConditions(CalendarDate today);
    // The messages beside the fields that are out of range; none for the others.
    void showRefused(const std::vector<ConditionField>& refused);
    QString messageOf(ConditionField field) const;
    QDoubleSpinBox* numberField(ConditionField field) const;
    QDateEdit* dateField(ConditionField field) const;

    // The result page: before the result ("Расчёт..."), then the channel results and P.
    void showComputing();
    void showResult(int point, const std::array<double, 3>& results, int percent, bool passed);
    void showNoResult();
    // "(хх%)" under the three points.
    void resetPointPercents();
    QString pointPercent(int point) const;
    QString resultText() const;
    QColor resultColour() const;
    QString channelResult(int channel) const; // 1..3

    void setInstrumentNumber(const QString& number);

    // The buttons, for the controller to connect (and tests to press).
    QPushButton* startButton() const { return start_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* finishButton() const { return finish_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* prepareButton() const { return prepare_; }
    QPushButton* washButton() const { return wash_; }
    // "Регистрация" of the blank (0), sample (1) and addition (2) pages.
    QPushButton* registerButton(int index) const { return register_[static_cast<std::size_t>(index)]; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* reportButton() const { return report_; }

signals:
    // A field of the conditions page changed.
    void conditionsEdited();

private:
    QWidget* makeTextPage(const QString& text, QPushButton* button);
    QWidget* makeConditionsPage();
    QWidget* makeResultPage();
    QWidget* makeReportPage();

    QLabel* title_;
    QWidget* progressBox_;
    std::array<QLabel*, kRouteMarks> route_{};
    std::array<QLabel*, 3> percents_{};
    std::array<QLabel*, kProgressMarks> progress_{};
    QStackedWidget* pages_;
    std::array<QDoubleSpinBox*, 3> numbers_{};
    std::array<QDateEdit*, 4> dates_{};
    std::array<QLabel*, kConditionFieldCount> messages_{};
    std::array<QLabel*, 3> channelResults_{};
    QLabel* resultLabel_;
    QLabel* panelP_;
    QLabel* pog1_;
    QLabel* pog0_;
    QLabel* number_;
    QPushButton* start_;
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* finish_;
    QPushButton* cancel_;
    QPushButton* prepare_;
    QPushButton* wash_;
    std::array<QPushButton*, 3> register_{};
    QPushButton* save_;
    QPushButton* report_;
    QColor resultColour_;
};

} // namespace kestro
