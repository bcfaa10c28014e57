#pragma once
// Ties the calculation windows to the main window: "Расчёт концентрации" (F9) with its no-data
// alert, the three parameter commands placed under their tool buttons, the parameter dialog
// before a registration, and the lid buttons of the parameter dialogs.
#include "CalcDlg.h"
#include "method/MethodConstants.h"

#include <QObject>
#include <QTimer>
#include <QString>
#include <functional>

namespace kestro {

class Experiment;
class MainWindowHost;
class Prompts;
class TPAddDlg;
class TParamsDlg;
class TPSampleDlg;
class TPStandDlg;
class WorkstationSession;

class CalcController : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kNoDataText = QT_TR_NOOP(
        "Нет данных для расчёта.\nПроведите серию измерений,\nлибо откройте архив измерений.\n\n"
        "Рассчитать концентрацию можно\nкак минимум сняв кривые пробы\nи добавки, либо пробы и стандарта.");

    CalcController(MainWindowHost& host, Experiment& experiment, WorkstationSession& session,
                   Prompts& prompts, CalcDlgOptions options, QObject* parent = nullptr);
    ~CalcController() override;

    // Before a registration of a kind (1 standard, 2 sample, 3 addition): its parameter dialog,
    // true when closed by "Начать регистрацию".
    bool askParameters(Kind kind);
    // "Расчёт концентрации".
    void reportMath();
    // The parameter commands of the main window (kind as in askParameters).
    void showParameters(Kind kind);

    TCalcDlg* calcDlg() const { return calc_; }
    TPSampleDlg* sampleDlg() const { return sample_; }
    TPStandDlg* standardDlg() const { return standard_; }
    TPAddDlg* additionDlg() const { return addition_; }

private:
    TParamsDlg* dialogOf(Kind kind) const;
    // Runs the dialog under the tool button of the registration of `under`.
    void runUnder(TParamsDlg* dlg, Kind under);

    MainWindowHost& host_;
    Experiment& experiment_;
    TCalcDlg* calc_ = nullptr;
    TPSampleDlg* sample_ = nullptr;
    TPStandDlg* standard_ = nullptr;
    TPAddDlg* addition_ = nullptr;
    QTimer recalcTimer_;
};

} // namespace kestro
