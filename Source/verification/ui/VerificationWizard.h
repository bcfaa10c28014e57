#pragma once
// The verification wizard's panel in the main window ("PanelWizard"): the route marks with the
// points' percentages, the pages (welcome, conditions, washing, the three registrations, the
// result, the report), a point's progress marks and the wizard's buttons. It shows what the
// wizard model and the engine say; the controller wires it.
#include "StepMark.h"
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

    // The page, its header, the marks and the buttons as the model has them.
    void showModel(const WizardModel& model);
    QString headerText() const;

    // The conditions page.
    VerificationConditions conditions() const;
    void setConditions(const VerificationConditions& c);
    // The first date field emptied (at every start).
    void clearFirstDate();
    // The fields out of range show their messages; the others none.
    void showRefused(const std::vector<ConditionField>& refused);
    QLabel* message(ConditionField f) const { return messages_[static_cast<std::size_t>(f)]; }

    // The result page: "Расчёт..." until the result is known.
    void showCalculating();
    void showResult(const std::array<QString, 3>& results, int percent, bool computed, bool passed);
    QLabel* resultLabel() const { return resultLabel_; }
    QLabel* percentPanel() const { return panelP_; }
    QLabel* channelValue(int channel) const { return channelValues_[static_cast<std::size_t>(channel - 1)]; }
    QLabel* passedLabel() const { return pog1_; }
    QLabel* failedLabel() const { return pog0_; }
    // The route's percentage of a point, "(хх%)" until it is known.
    void setPointPercent(int point, const QString& text);
    QString pointPercent(int point) const;
    void resetPointPercents();

    void setInstrumentNumber(const QString& number);

    StepMark* routeMark(int position) const { return route_[static_cast<std::size_t>(position - 1)]; }
    StepMark* progressMark(int step) const { return progress_[static_cast<std::size_t>(step - 1)]; }
    QWidget* progressPanel() const { return progressPanel_; }

    // The pages' own buttons and the wizard's.
    QPushButton* prepareButton = nullptr;  // "Подготовка электрода"
    QPushButton* washButton = nullptr;     // "Отмывка"
    QPushButton* blankButton = nullptr;    // "Регистрация"
    QPushButton* sampleButton = nullptr;   // "Регистрация"
    QPushButton* additionButton = nullptr; // "Регистрация"
    QPushButton* saveButton = nullptr;     // "Сохранить результаты"
    QPushButton* reportButton = nullptr;   // "Создать протокол"
    QPushButton* startButton = nullptr;    // "Переснять точку"
    QPushButton* backButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* finishButton = nullptr;
    QPushButton* cancelButton = nullptr;

signals:
    // A condition field changed (also when a numeric field was cropped on leaving it).
    void conditionsEdited();

private:
    QWidget* makePage(const QString& text, QWidget* content = nullptr);
    QWidget* makeConditionsPage();
    QWidget* makeResultPage();
    QWidget* makeReportPage();

    QLabel* header_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::array<StepMark*, kRouteMarks> route_{};
    std::array<QLabel*, 3> percents_{};
    std::array<StepMark*, kProgressMarks> progress_{};
    QWidget* progressPanel_ = nullptr;
    std::array<QDoubleSpinBox*, 3> numbers_{};
    std::array<QDateEdit*, 4> dates_{};
    std::array<QLabel*, kConditionFieldCount> messages_{};
    QLabel* resultLabel_ = nullptr;
    std::array<QLabel*, 3> channelValues_{};
    QLabel* panelP_ = nullptr;
    QLabel* pog1_ = nullptr;
    QLabel* pog0_ = nullptr;
    QLabel* numberLabel_ = nullptr;
};

} // namespace kestro
