#include "CalcController.h"

#include "PAddDlg.h"
#include "PSampleDlg.h"
#include "PStandDlg.h"
#include "archive/Experiment.h"
#include "calc/ReportMath.h"
#include "common/Prompts.h"
#include "host/ui/MainWindowHost.h"
#include "settings/ProgramFolder.h"
#include "settings/WorkstationSession.h"

namespace kestro {

CalcController::CalcController(MainWindowHost& host, Experiment& experiment, WorkstationSession& session,
                               Prompts& prompts, CalcDlgOptions options, QObject* parent)
    : QObject(parent), host_(host), experiment_(experiment) {
    Experiment& e = experiment;
    QWidget* main = host.window();
    sample_ = new TPSampleDlg(e, prompts, main);
    standard_ = new TPStandDlg(e, prompts, main);
    addition_ = new TPAddDlg(e, prompts, main);
    calc_ = new TCalcDlg(e, prompts, options, main);
    calc_->setParamDialogs(sample_, addition_, standard_);
    calc_->addProtocolAction(host.action(ActionId::ReportList));
    calc_->setMinimisedQuery([this](int channel) { return host_.channels().minimized(channel); });
    // "Buttontable": the repeatability table is read once, when the program starts.
    calc_->openTable(session.folder() / files::kArchive);
    calc_->openQuality(session.folder().dir());

    for (TParamsDlg* dlg : {static_cast<TParamsDlg*>(sample_), static_cast<TParamsDlg*>(standard_),
                            static_cast<TParamsDlg*>(addition_)}) {
        connect(dlg, &TParamsDlg::liftRequested, &host, &MainWindowHost::liftRequested);
        connect(dlg, &TParamsDlg::registrationStarted, calc_, &TCalcDlg::recalcIfVisible);
    }

    // The open dialog follows the curves: exclusions, automatic exclusion, moved windows, new
    // repetitions. A burst of changes (three windows redrawn) is one recalculation.
    recalcTimer_.setSingleShot(true);
    recalcTimer_.setInterval(0);
    connect(&recalcTimer_, &QTimer::timeout, calc_, &TCalcDlg::followCurves);
    connect(&host, &MainWindowHost::curvesChanged, this, [this] {
        if (calc_->isVisible()) recalcTimer_.start();
    });

    connect(host.action(ActionId::ReportMath), &QAction::triggered, this,
            [this] { host_.guarded([this] { reportMath(); }); });
    // The control chart of the results journal; from the results dialog it opens on the chosen
    // element and object, from here on the first pair the journal holds.
    connect(host.action(ActionId::ReportControlChart), &QAction::triggered, this,
            [this] { host_.guarded([this] { calc_->showControlChart(-1); }); });
    connect(host.action(ActionId::MeasureOptionsSample), &QAction::triggered, this,
            [this] { showParameters(kSample); });
    connect(host.action(ActionId::MeasureOptionsAdd), &QAction::triggered, this,
            [this] { showParameters(kAddition); });
    connect(host.action(ActionId::MeasureOptionsStd), &QAction::triggered, this,
            [this] { showParameters(kStandard); });
}

CalcController::~CalcController() = default;

TParamsDlg* CalcController::dialogOf(Kind kind) const {
    switch (kind) {
    case kStandard:
        return standard_;
    case kSample:
        return sample_;
    case kAddition:
        return addition_;
    case kBlank:
        return nullptr;
    }
    return nullptr;
}

void CalcController::runUnder(TParamsDlg* dlg, Kind under) {
    // Left edge under the tool button's left edge, top at its bottom.
    if (auto at = host_.pointBelow(StartAction(under))) dlg->placeAt(*at);
    dlg->exec();
}

void CalcController::showParameters(Kind kind) {
    // From the commands: sample under "Проба", addition under "Добавка", standard under "Фон ".
    const Kind under = kind == kSample ? kSample : kind == kAddition ? kAddition : kBlank;
    if (TParamsDlg* dlg = dialogOf(kind)) runUnder(dlg, under);
}

bool CalcController::askParameters(Kind kind) {
    TParamsDlg* dlg = dialogOf(kind);
    if (!dlg) return true;
    // Before a registration: standard and sample under "Проба", addition under "Добавка".
    runUnder(dlg, kind == kAddition ? kAddition : kSample);
    return dlg->registrationConfirmed();
}

void CalcController::reportMath() {
    Experiment& e = experiment_;
    if (!HasCalcData(e.trio())) {
        host_.alert(tr("Сообщение"), tr(kNoDataText), ActionId::ReportMath);
        return;
    }
    RefreshMeansForCalc(e.trio());
    host_.channels().refreshAll();
    if (calc_->isVisible())
        calc_->formShow(); // shown already: filled again from the refreshed curves
    else
        calc_->show();
    calc_->raise();
    calc_->activateWindow();
}

} // namespace kestro
