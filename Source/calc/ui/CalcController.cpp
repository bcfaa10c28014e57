#include "CalcController.h"

#include "PAddDlg.h"
#include "PSampleDlg.h"
#include "PStandDlg.h"
#include "calc/ReportMath.h"
#include "settings/ProgramFolder.h"
#include "settings/WorkstationSession.h"
#include "shell/ui/ChannelWindows.h"
#include "shell/ui/DesktopAlert.h"
#include "shell/ui/MainForm.h"

#include <QMdiSubWindow>
#include <QToolButton>

namespace kestro {

CalcController::CalcController(MainForm& main, WorkstationSession& session, Prompts& prompts,
                               CalcDlgOptions options, QObject* parent)
    : QObject(parent), main_(main), session_(session) {
    Experiment& e = main.experiment();
    sample_ = new TPSampleDlg(e, prompts, &main);
    standard_ = new TPStandDlg(e, prompts, &main);
    addition_ = new TPAddDlg(e, prompts, &main);
    calc_ = new TCalcDlg(e, prompts, options, &main);
    calc_->setParamDialogs(sample_, addition_, standard_);
    calc_->addProtocolAction(main.actions()["a_ReportList"]);
    calc_->setMinimisedQuery([this](int channel) {
        QMdiSubWindow* w = main_.channels().window(channel);
        return w && w->isMinimized();
    });
    // "Buttontable": the repeatability table is read once, when the program starts.
    calc_->openTable(session.folder() / files::kArchive);

    for (TParamsDlg* dlg : {static_cast<TParamsDlg*>(sample_), static_cast<TParamsDlg*>(standard_),
                            static_cast<TParamsDlg*>(addition_)}) {
        connect(dlg, &TParamsDlg::liftRequested, &main, &MainForm::liftRequested);
        connect(dlg, &TParamsDlg::registrationStarted, calc_, &TCalcDlg::recalcIfVisible);
    }

    alert = [](const QString& title, const QString& text, QWidget* anchor) {
        DesktopAlert::show(title, text, anchor);
    };

    MainActions& a = main.actions();
    connect(a["a_ReportMath"], &QAction::triggered, this,
            [this] { main_.guarded([this] { reportMath(); }); });
    connect(a["a_MeasureOptionsSample"], &QAction::triggered, this, [this] { showParameters(2); });
    connect(a["a_MeasureOptionsAdd"], &QAction::triggered, this, [this] { showParameters(3); });
    connect(a["a_MeasureOptionsStd"], &QAction::triggered, this, [this] { showParameters(1); });
}

CalcController::~CalcController() = default;

TParamsDlg* CalcController::dialogOf(int kind) const {
    switch (kind) {
    case 1:
        return standard_;
    case 2:
        return sample_;
    case 3:
        return addition_;
    default:
        return nullptr;
    }
}

QToolButton* CalcController::toolButton(const QAction* action) const {
    return main_.findChild<QToolButton*>("Tool_" + action->objectName());
}

void CalcController::runUnder(TParamsDlg* dlg, Kind under) {
    // Left edge under the tool button's left edge, top at its bottom.
    if (QToolButton* b = toolButton(main_.actions().startAction(under)); b && b->isVisible())
        dlg->placeAt(b->mapToGlobal(QPoint(0, b->height())));
    dlg->exec();
}

void CalcController::showParameters(int kind) {
    // From the commands: sample under "Проба", addition under "Добавка", standard under "Фон ".
    const Kind under = kind == kSample ? kSample : kind == kAddition ? kAddition : kBlank;
    if (TParamsDlg* dlg = dialogOf(kind)) runUnder(dlg, under);
}

bool CalcController::askParameters(int kind) {
    TParamsDlg* dlg = dialogOf(kind);
    if (!dlg) return true;
    // Before a registration: standard and sample under "Проба", addition under "Добавка".
    runUnder(dlg, kind == kAddition ? kAddition : kSample);
    return dlg->registrationConfirmed();
}

void CalcController::reportMath() {
    Experiment& e = main_.experiment();
    if (!HasCalcData(e.trio())) {
        if (alert) alert("Сообщение", kNoDataText, toolButton(main_.actions()["a_ReportMath"]));
        return;
    }
    RefreshMeansForCalc(e.trio());
    main_.channels().refreshAll();
    if (calc_->isVisible())
        calc_->formShow(); // shown already: filled again from the refreshed curves
    else
        calc_->show();
    calc_->raise();
    calc_->activateWindow();
}

} // namespace kestro
