/*
 * Drives the verification wizard and the panel of a reopened bundle from the main window's actions
 * and the buttons of those two widgets. Each button press moves the WizardModel, lets the
 * VerificationEngine do the work and then redraws the wizard from the model through refresh.
 * Washing and registration end asynchronously: their engine signals update the model and redraw.
 * The running_ flag ties start to close, and wizard() or panel() must be called before their dock
 * pointers are used, because the docks are made lazily.
 */
#include "VerificationController.h"

#include "VerificationPanel.h"
#include "VerificationWizard.h"
#include "archive/ArchiveStore.h"
#include "common/FileIO.h"
#include "common/Prompts.h"
#include "common/ui/FileMessages.h"
#include "host/ui/MainWindowHost.h"
#include "reports/RtfTemplate.h"
#include "verification/VerificationBundle.h"
#include "verification/VerificationReport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace kestro {
namespace {

// The dock has no features, so the user cannot close, move or float it; it starts hidden and only
// the controller shows or hides it.
QDockWidget* MakeDock(const QString& title, QWidget* content, const char* name) {
    auto* dock = new QDockWidget(title);
    dock->setObjectName(name);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(content);
    dock->hide();
    return dock;
}

// Any page that is neither Blank nor Sample maps to kAddition, so the three register buttons each
// take the kind of the page that is shown.
Kind KindOfPage(WizardPage p) {
    return p == WizardPage::Blank ? kBlank : p == WizardPage::Sample ? kSample : kAddition;
}

} // namespace

VerificationController::VerificationController(MainWindowHost& host, Experiment& experiment,
                                               ProgramFolder folder, Prompts& prompts, VerificationIo io,
                                               QObject* parent)
    : QObject(parent), host_(host), experiment_(experiment), folder_(folder), prompts_(prompts),
      engine_(experiment, folder, std::move(io)) {
    // Default hooks; they are public members, so the owner can replace them after construction.
    instrumentNumber = [] { return QStringLiteral("---"); };
    today = [] {
        const QDate d = QDate::currentDate();
        return CalendarDate{d.year(), d.month(), d.day()};
    };
    openDocument = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    documentsFolder = QDir::homePath();

    // A lambda on a main-window action takes that action as its context: the actions go first
    // when the main window closes.
    QAction* methodP = host_.action(ActionId::MethodP);
    connect(methodP, &QAction::triggered, methodP, [this] { host_.guarded([this] { start(); }); });
    QAction* openMst = host_.action(ActionId::OpenMst);
    connect(openMst, &QAction::triggered, openMst, [this] { host_.guarded([this] { openBundle(); }); });

    // The model's route moves on only when the engine reports the end, not when the washing is
    // started in wash().
    connect(&engine_, &VerificationEngine::washingFinished, this, [this] {
        model_.washingEnded();
        refresh();
    });
    // The kind is not used: the model already knows which page started the registration.
    connect(&engine_, &VerificationEngine::registrationFinished, this, [this](Kind, bool got) {
        model_.registrationEnded(got);
        // The registered curves alone, without their backgrounds, until the result page.
        showResidualCurrent(false);
        refresh();
    });
    // Any change the engine makes to the experiment redraws every channel window.
    connect(&engine_, &VerificationEngine::experimentChanged, this,
            [this] { host_.channels().refreshAll(); });
}

VerificationController::~VerificationController() = default;

// Made on first use and kept; every later call returns the same widget and does not connect its
// buttons again.
VerificationWizard* VerificationController::wizard() {
    if (wizard_) return wizard_;
    wizard_ = new VerificationWizard;
    wizardDock_ = MakeDock(tr("Мастер поверки"), wizard_, "DockWizard");
    host_.addPanel(wizardDock_, Qt::LeftDockWidgetArea);
    // Connects a button to a member function through a pointer to member, and runs that function
    // inside host_.guarded.
    auto on = [this](QPushButton* b, void (VerificationController::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] { host_.guarded([this, fn] { (this->*fn)(); }); });
    };
    on(wizard_->nextButton(), &VerificationController::next);
    on(wizard_->backButton(), &VerificationController::back);
    on(wizard_->startButton(), &VerificationController::repeatPoint);
    on(wizard_->cancelButton(), &VerificationController::cancel);
    on(wizard_->finishButton(), &VerificationController::close);
    on(wizard_->washButton(), &VerificationController::wash);
    on(wizard_->saveButton(), &VerificationController::saveBundle);
    on(wizard_->reportButton(), &VerificationController::writeReport);
    // All three register buttons do the same thing; the kind comes from the current page, not from
    // the button's index.
    for (int i = 0; i < 3; ++i)
        connect(wizard_->registerButton(i), &QPushButton::clicked, this,
                [this] { host_.guarded([this] { registerKind(KindOfPage(model_.page())); }); });
    // The preparation button fires the main window's own action rather than a controller method.
    connect(wizard_->prepareButton(), &QPushButton::clicked, this,
            [this] { host_.action(ActionId::MeasurePrepare)->trigger(); });
    // Every edit of a date or number field re-runs validate, which updates the messages and
    // whether the model lets the wizard go on.
    connect(wizard_, &VerificationWizard::conditionsEdited, this, &VerificationController::validate);
    return wizard_;
}

// Made on first use and kept, like wizard(); panelDock_ is null until this has run.
VerificationPanel* VerificationController::panel() {
    if (panel_) return panel_;
    panel_ = new VerificationPanel;
    panelDock_ = MakeDock(tr("Данные поверки прибора"), panel_, "DockLoadP");
    host_.addPanel(panelDock_, Qt::LeftDockWidgetArea);
    connect(panel_->reportButton(), &QPushButton::clicked, this,
            [this] { host_.guarded([this] { writeReport(); }); });
    for (int i = 0; i < 3; ++i)
        connect(panel_->pointButton(i + 1), &QPushButton::clicked, this,
                [this, i] { host_.guarded([this, i] { loadPoint(i + 1); }); });
    // Closing the panel only hides its dock; the panel and the files in the work folder stay.
    connect(panel_->closeButton(), &QPushButton::clicked, this, [this] {
        panelDock_->hide();
        host_.setConditionsShown(true);
        host_.channels().arrange();
    });
    return panel_;
}

// A second call while running does nothing, even though the action is also disabled further down.
void VerificationController::start() {
    if (running_) return;
    engine_.begin(); // the verification method: an error leaves the main window as it was
    host_.methodReplaced();
    running_ = true;
    model_.start();
    // This call to wizard() also creates wizardDock_, which is shown further down; without it that
    // pointer would still be null.
    wizard()->resetConditions(today());
    wizard()->resetPointPercents();
    // running_ is already true here, so validate also redraws the wizard with the conditions'
    // validity set in the model.
    validate();
    if (panelDock_) panelDock_->hide();
    host_.setConditionsShown(false);
    host_.setGuidedLayout(true);
    host_.action(ActionId::MethodP)->setEnabled(false);
    wizardDock_->show();
    refresh();
    host_.channels().arrange();
}

void VerificationController::refresh() {
    wizard()->showModel(model_);
}

// The conditions are valid exactly when no field is refused. The wizard is redrawn only during a
// run, since the wizard can exist while the controller is not running.
void VerificationController::validate() {
    const auto refused = RefusedFields(wizard()->conditions(), today());
    wizard()->showRefused(refused);
    model_.setConditionsValid(refused.empty());
    if (running_) refresh();
}

// Only the pages with side effects are handled separately; every other page just asks the model to
// move on.
void VerificationController::next() {
    switch (model_.page()) {
    case WizardPage::Conditions:
        // The conditions are written on every press, before the model decides whether it moves
        // past the conditions page.
        engine_.saveConditions(wizard()->conditions(), today(), instrumentNumber().toStdString());
        if (model_.next()) enterPoint();
        return;
    case WizardPage::Addition:
        if (model_.next()) enterResult();
        return;
    case WizardPage::Result:
        // The point is saved before the model is told, and the model then chooses the next page:
        // washing for another point, or something else.
        engine_.savePoint();
        model_.pointSaved();
        if (model_.page() == WizardPage::Washing) {
            enterPoint();
            return;
        }
        // On any other page, the instrument number is put on the report page's label before the
        // redraw.
        wizard()->setInstrumentNumber(instrumentNumber());
        refresh();
        return;
    default:
        if (model_.next()) refresh();
        return;
    }
}

void VerificationController::back() {
    if (model_.back()) refresh();
}

void VerificationController::repeatPoint() {
    if (model_.repeatPoint()) enterPoint();
}

void VerificationController::enterPoint() {
    // The point's measurements start from nothing; the simulated cells take its solutions.
    engine_.enterPoint();
    refresh();
}

// The result page first shows the computing state, and the evaluation runs on a later turn of the
// event loop.
void VerificationController::enterResult() {
    wizard()->showComputing();
    refresh();
    // The page shows "Расчёт..." before the evaluation takes the event loop's turn.
    QTimer::singleShot(0, this, [this] {
        // By the time the timer fires, the user may have cancelled or left the result page; in
        // that case nothing is evaluated.
        if (!running_ || model_.page() != WizardPage::Result) return;
        host_.guarded([this] {
            const PointOutcome& o = engine_.evaluate();
            showResidualCurrent(true); // the evaluated peaks on their backgrounds
            // A point that could not be computed leaves the channel values as placeholders and
            // tells the model NotComputed, not Failed.
            if (o.computed()) {
                wizard()->showResult(engine_.point(), {o.check.x1, o.check.x2, o.check.x3}, o.check.Er1,
                                     o.passed());
                model_.resultShown(o.passed() ? WizardModel::Verdict::Passed : WizardModel::Verdict::Failed);
            } else {
                wizard()->showNoResult();
                model_.resultShown(WizardModel::Verdict::NotComputed);
            }
        });
        refresh();
    });
}

// The main window's action is triggered instead of setting the view directly, so its checked state
// and the windows agree. Nothing happens when the action is disabled or already in the wanted
// state.
void VerificationController::showResidualCurrent(bool on) {
    QAction* view = host_.action(ActionId::AnalysCurent);
    if (view->isEnabled() && view->isChecked() != on) view->trigger();
}

// The model is marked as working first, which disables the action buttons. If the washing does not
// start, the model is ended here; otherwise washingFinished ends it later.
void VerificationController::wash() {
    model_.workStarted();
    refresh();
    if (!engine_.startWashing()) model_.washingEnded();
    refresh();
}

// A failed start ends the registration here only when the engine is idle and the model still
// counts as working. That keeps it from ending a second time when the engine has already reported
// the end or is still busy.
void VerificationController::registerKind(Kind kind) {
    model_.workStarted();
    refresh();
    if (!engine_.startRegistration(kind) && engine_.activity() == VerificationEngine::Activity::None &&
        model_.working())
        model_.registrationEnded(false);
    refresh();
}

// The question defaults to No, so anything other than an explicit Yes keeps the wizard open.
void VerificationController::cancel() {
    if (prompts_.ask(tr("Вопрос").toStdString(), tr("Выйти из мастера?").toStdString(),
                     kYes | kNo | kDefaultNo, PromptIcon::Question) != PromptAnswer::Yes)
        return;
    // The engine is stopped here as well as in close, because close returns at once when the
    // wizard is not running.
    engine_.stop();
    close();
}

// running_ makes close idempotent: Готово, Отмена and repeated calls emit closed only once per
// run.
void VerificationController::close() {
    if (!running_) return;
    running_ = false;
    engine_.stop();
    if (wizardDock_) wizardDock_->hide();
    host_.setGuidedLayout(false);
    host_.setConditionsShown(true);
    host_.setConditionsCollapsed(true);
    host_.action(ActionId::MethodP)->setEnabled(true);
    host_.channels().arrange();
    emit closed();
}

// The result of creating the directory is ignored through ec. If it fails, the save dialog still
// opens and the user picks another folder.
void VerificationController::saveBundle() {
    // Bundles are proposed in "Muster", made on the first save.
    std::error_code ec;
    std::filesystem::create_directories(folder_ / files::kMuster, ec);
    const auto file = prompts_.saveFile(
        tr("Сохранение данных поверки").toStdString(), tr("Файлы поверки (*.pov)").toStdString(),
        (folder_ / files::kMuster).string(), BundleFileName(instrumentNumber().toStdString(), today()));
    if (!file) return;
    // The whole work folder is packed, whatever it holds at this point.
    WriteFileAtomically(PathFromUtf8(*file), PackFolder(engine_.workFolder()));
}

// The report is built from what the work folder holds on disk, read back with
// ReadVerificationFolder, not from the wizard's widgets.
void VerificationController::writeReport() {
    const auto file = prompts_.saveFile(
        tr("Сохранение протокола поверки").toStdString(), tr("Текстовый файл RTF (*.rtf)").toStdString(),
        documentsFolder.toStdString(), ReportFileName(instrumentNumber().toStdString(), today()));
    if (!file) return;
    // The template of the program folder; else the one installed beside the program.
    std::filesystem::path templ = folder_ / kReportTemplate;
    if (!std::filesystem::exists(templ))
        templ = PathFromUtf8(QCoreApplication::applicationDirPath().toStdString()) / kReportTemplate;
    // Missing or unusable working files leave defaults in the record rather than throwing. Only
    // FillVerificationReport can refuse the data, through ReportDataError.
    const VerificationRecord record = ReadVerificationFolder(engine_.workFolder());
    try {
        WriteFileAtomically(PathFromUtf8(*file), FillVerificationReport(ReadRtfTemplate(templ), record));
    } catch (const ReportDataError& e) {
        // The problem's message is translated in the "WorkingFiles" context, and the file name
        // replaces %1, for example "r2.res".
        fail(QCoreApplication::translate("WorkingFiles", ProblemText(e.issue().problem))
                 .arg(QString::fromStdString(e.issue().file)));
        return;
    }
    // The hook may be left empty, in which case the report is only written.
    if (openDocument) openDocument(QString::fromStdString(*file));
}

void VerificationController::openBundle() {
    const auto file =
        prompts_.openFile(tr("Открыть данные поверки").toStdString(),
                          tr("Архив поверки (*.pov)").toStdString(), (folder_ / files::kMuster).string());
    if (file) openBundleFile(*file);
}

void VerificationController::openBundleFile(const std::string& file) {
    std::vector<ArchiveMember> members;
    try {
        members = ReadBundleFile(PathFromUtf8(file));
    } catch (const BundleError& e) {
        // A bundle that is not whole or would write outside "TempP" is refused; "TempP" stays.
        const QString text = QCoreApplication::translate("VerificationBundle", BundleProblemText(e.problem()))
                                 .arg(QString::fromStdString(e.member()));
        fail(QString::fromStdString(file) + "\n" + text);
        return;
    }
    // The bundle is unpacked only after ReadBundleFile has accepted all of it, so a refused bundle
    // leaves "TempP" untouched.
    ExtractBundle(members, engine_.workFolder());
    panel()->showRecord(ReadVerificationFolder(engine_.workFolder()));
    host_.setConditionsShown(false);
    panelDock_->show();
    // Point 1 is loaded at once, so the curves shown match the mark that panel() set.
    loadPoint(1);
}

// The mark moves to the chosen point even when that point's archive is missing and only the error
// is shown.
void VerificationController::loadPoint(int point) {
    panel()->markPoint(point);
    const auto archive = engine_.workFolder() / verification_files::ArchiveName(point);
    if (!std::filesystem::exists(archive)) {
        fail(tr("В данных поверки нет точки %1.").arg(point));
        return;
    }
    LoadFromArchive(experiment_, folder_, archive);
    host_.experimentReplaced();
}

// Every error the controller reports goes through this one dialog with the error icon.
void VerificationController::fail(const QString& text) {
    prompts_.tell(tr("Ошибка").toStdString(), text.toStdString(), PromptIcon::Error);
}

} // namespace kestro
