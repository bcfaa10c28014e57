/*
 * Builds and runs the main window. The constructor creates the action set, an MDI area holding the
 * three channel windows, a docked conditions panel, and the archive and method command objects. It
 * then builds the menus, tool bar and status bar and connects the actions to their handlers.
 * Stored placements, conditions, colours and the start method are loaded later, in firstShow,
 * which runs once. The running and guided layout flags hide menus and tool buttons, an
 * application-wide event filter routes keys and wheel turns, and closeEvent writes placements and
 * settings back.
 */
#include "MainForm.h"

#include "ChannelWindows.h"
#include "DesktopAlert.h"
#include "MainFormHost.h"
#include "MethodCommands.h"
#include "ToolGroup.h"
#include "archive/ui/ArchiveCommands.h"
#include "archive/ui/ConditionsPanel.h"
#include "common/FileIO.h"
#include "common/ui/FileMessages.h"
#include "curves/ui/ChartForm.h"
#include "curves/ui/ColorsDlg.h"
#include "shell/MainWindowRules.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

namespace kestro {

namespace {
// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
constexpr const char* kFormSection = "TMainForm";
} // namespace

MainForm::MainForm(WorkstationSession& session, Prompts& prompts, MainFormOptions options, QWidget* parent)
    : QMainWindow(parent), session_(session), prompts_(prompts), options_(std::move(options)),
      actions_(std::make_unique<MainActions>(this)), host_(std::make_unique<MainFormHost>(*this)) {
    setObjectName("TMainForm");
    const auto& dir = session_.folder().dir();
    // Window placements are kept in a file that TWinRestorer::fileFor picks inside the session
    // folder. The panel values go to the form parameter file in the same folder.
    restorer_ = std::make_unique<TWinRestorer>(TWinRestorer::fileFor(dir, "KestroPro"));
    formStorage_ = std::make_unique<FormStorage>(session_.folder() / files::kFormParam);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("MdiArea");
    mdi_->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(mdi_);
    // Filtering both the area and its viewport lets eventFilter see the viewport's moves and
    // leaves for the status hint. Mouse tracking makes moves arrive without a pressed button.
    mdi_->installEventFilter(this);
    mdi_->viewport()->installEventFilter(this);
    mdi_->viewport()->setMouseTracking(true);

    conditions_ = new ConditionsPanel(this);
    conditionsDock_ = new QDockWidget(this);
    conditionsDock_->setObjectName("DockConditions");
    // An empty title-bar widget removes the dock's title. With no features, the panel cannot be
    // closed, moved or floated.
    conditionsDock_->setTitleBarWidget(new QWidget(conditionsDock_));
    conditionsDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    conditionsDock_->setWidget(conditions_);
    addDockWidget(Qt::LeftDockWidgetArea, conditionsDock_);

    // The experiment is built from the session's method before the channel windows and archive
    // commands, which take it by reference. Menus and handlers are wired only after all of them
    // exist.
    experiment_ = std::make_unique<Experiment>(session_.method());
    windows_ = new ChannelWindows(*experiment_, mdi_, *actions_, session_.folder().dir(), this);
    archive_ = new ArchiveCommands(*experiment_, session_.folder(), prompts_, *formStorage_, conditions_,
                                   (*actions_)[ActionId::ArchiveRestore], this);
    methods_ = new MethodCommands(*host_, session_, prompts_, this);

    buildMenus();
    buildToolBar();
    buildStatusBar();
    wireActions();
    wireCurveActions();
    wireArchive();
    // The application-wide filter sees key and wheel events of every widget, including the chart
    // windows, before those widgets do.
    qApp->installEventFilter(this);
    resize(1280, 860);
    updateCaption();
}

// The filter is removed first, so no event reaches this window while it is being destroyed.
MainForm::~MainForm() {
    qApp->removeEventFilter(this);
    // The windows draw the experiment's curve sets: they go first.
    windows_->destroyWindows();
}

void MainForm::buildMenus() {
    MainActions& a = *actions_;
    QMenuBar* bar = menuBar();
    auto menu = [bar](const QString& title, const char* name) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(name);
        return m;
    };
    // The debug menu exists only in the service view. Being created first, it sits leftmost in the
    // menu bar.
    if (options_.serviceView) {
        QMenu* debug = menu(tr("Отладка"), "MenuDebug");
        debug->addActions({a[ActionId::DebugLog], a[ActionId::DebugRun], a[ActionId::DebugNoDraw]});
    }
    QMenu* connect = menu(tr("Подключение"), "MenuConnect");
    connectMenu_ = connect;
    QAction* manager = connect->addAction(tr("Менеджер приборов"));
    // This item forwards to the device-panel action, so both share its one checked state.
    QObject::connect(manager, &QAction::triggered, a[ActionId::OptionsDevice], &QAction::trigger);

    QMenu* method = menu(tr("&Методика"), "MenuMethod");
    method->addAction(a[ActionId::MethodShow]);
    if (options_.serviceView) method->addAction(a[ActionId::MethodP_Edit]);
    method->addActions({a[ActionId::MethodLoad], a[ActionId::MethodSave]});

    QMenu* electrodes = menu(tr("Электроды"), "MenuElectrodes");
    electrodes->addActions({a[ActionId::MeasureWash], a[ActionId::MeasurePrepare]});

    QMenu* reg = menu(tr("&Регистрация"), "MenuMeasure");
    reg->addAction(a[ActionId::MethodP]);
    struct Start {
        const char* caption;
        Kind kind;
    } starts[] = {{QT_TR_NOOP("Фон"), kBlank},
                   {QT_TR_NOOP("Проба"), kSample},
                   {QT_TR_NOOP("Добавка"), kAddition},
                   {QT_TR_NOOP("Стандарт"), kStandard}};
    for (auto s : starts) {
        // The menu item carries the shortcut; the action itself is shared with the tool bar.
        QAction* item = reg->addAction(tr(s.caption));
        QAction* start = a.startAction(s.kind);
        // Only the blank item gets an object name, so that one item can be found by name.
        if (s.kind == kBlank) item->setObjectName("MenuStartBlank");
        item->setShortcut(start->shortcut());
        // The key sequence is copied to the menu item and then cleared from the shared action, so
        // only the item answers the key. For example, Ctrl+1 fires the item, which triggers the
        // blank start action.
        start->setShortcut({});
        QObject::connect(item, &QAction::triggered, start, &QAction::trigger);
    }
    QMenu* params = reg->addMenu(tr("Параметры"));
    params->addActions(
        {a[ActionId::MeasureOptionsSample], a[ActionId::MeasureOptionsAdd], a[ActionId::MeasureOptionsStd]});

    QMenu* view = menu(tr("Вид"), "MenuView");
    view->addActions({a[ActionId::AnalysCurent], a[ActionId::AnalysRazn], a[ActionId::AnalysTable],
                      a[ActionId::OptionsColors]});

    QMenu* proc = menu(tr("О&бработка"), "MenuAnalys");
    // Kind sub-menus are named MenuKind followed by the kind's number, and the aboutToShow handler
    // below finds them by that same name.
    const char* kindMenus[] = {QT_TR_NOOP("Фон"), QT_TR_NOOP("Проба"), QT_TR_NOOP("Добавка"), QT_TR_NOOP("Стандарт")};
    const Kind kinds[] = {kBlank, kSample, kAddition, kStandard};
    for (int i = 0; i < 4; ++i) {
        QMenu* km = proc->addMenu(tr(kindMenus[i]));
        km->setObjectName(QString("MenuKind%1").arg(kinds[i]));
        km->addActions({a.kindAction(KindCommand::All, kinds[i]), a.kindAction(KindCommand::Mean, kinds[i]),
                        a.kindAction(KindCommand::Hide, kinds[i])});
        if (options_.serviceView) km->addAction(a.kindAction(KindCommand::CopySrc, kinds[i]));
    }
    proc->addActions({a[ActionId::AnalysAllToSource], a[ActionId::AnalysAllMean],
                      a[ActionId::AnalysAutoExclude], a[ActionId::AnalysTypeLine], a[ActionId::ArchiveClose],
                      a[ActionId::AnalysCopyMark], a[ActionId::AnalysFP]});
    if (options_.serviceView) proc->addActions({a[ActionId::AnalysDataFile], a[ActionId::AnalysCopyBlank]});
    // On every opening, the kind actions' enabled states are refreshed first, then copied onto
    // each sub-menu's own action.
    QObject::connect(proc, &QMenu::aboutToShow, this, [this, proc] {
        windows_->updateKindMenus();
        // A kind's sub-menu opens only when some channel holds curves of that kind.
        for (Kind k : kKinds)
            if (QMenu* km = proc->findChild<QMenu*>(QString("MenuKind%1").arg(k)))
                km->menuAction()->setEnabled(actions_->kindAction(KindCommand::All, k)->isEnabled());
    });

    QMenu* results = menu(tr("&Результаты"), "MenuResults");
    results->addActions({a[ActionId::ReportMath], a[ActionId::ReportList], a[ActionId::ReportPrint]});
    results->addSeparator();
    results->addAction(a[ActionId::ReportControlChart]);
    QMenu* archive = menu(tr("&Архив"), "MenuArchive");
    archive->addActions({a[ActionId::ArchiveOpen], a[ActionId::ArchiveSave], a[ActionId::ArchiveRestore],
                         a[ActionId::OpenMst]});
    QMenu* channels = menu(tr("&Каналы"), "MenuChannels");
    channels->addActions(
        {a[ActionId::ChannelVert], a[ActionId::ChannelA], a[ActionId::ChannelB], a[ActionId::ChannelC]});
    QMenu* help = menu(tr("&Помощь"), "MenuHelp");
    help->addActions({a[ActionId::HelpAbout], a[ActionId::HelpDevice], a[ActionId::HelpUpdate]});
    addAction(a[ActionId::HelpBook]); // F1 without a menu item

    // These lists decide what updateMenusShown hides. The running layout hides the connection menu
    // but keeps the method menu, and the guided layout does the reverse. Both hide electrodes,
    // registration, processing, results and archive, while view, channels, help and debug are
    // never hidden.
    runHiddenMenus_ = {connect, electrodes, reg, proc, results, archive};
    guidedHiddenMenus_ = {method, electrodes, reg, proc, results, archive};
}

void MainForm::buildToolBar() {
    MainActions& a = *actions_;
    toolBar_ = addToolBar(tr("Инструменты"));
    toolBar_->setObjectName("ToolBarMain");
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setMovable(false);
    // "ToolBarWalls": a transparent tool bar shows the window behind it; without it the bar is a
    // panel of its own with an edge under it.
    if (!session_.settings().ToolBarWalls)
        toolBar_->setStyleSheet("QToolBar#ToolBarMain { background: palette(button); "
                                "border-bottom: 1px solid palette(mid); }");
    // toolGroups_ and toolGroupActions_ grow together, so index i in one matches index i in the
    // other. setRunningLayout depends on that pairing.
    auto group = [this](const char* name, const QString& caption) {
        auto* g = new ToolGroup(name, caption, toolBar_);
        toolGroups_ << g;
        toolGroupActions_ << toolBar_->addWidget(g);
        return g;
    };
    // Every separator is recorded so that the running layout can hide it.
    auto separator = [this] { runHiddenTools_ << toolBar_->addSeparator(); };

    ToolGroup* method = group("Method", tr("Методика"));
    method->addTool(a[ActionId::MethodShow], tr("Текущая"));
    method->addTool(a[ActionId::MethodLoad], tr("Загрузить"));
    separator();
    ToolGroup* electrodes = group("Electrodes", tr("Электроды"));
    // Buttons recorded in runHiddenButtons_ vanish while running. Unrecorded tools, such as the
    // method, registration and view buttons, stay visible.
    runHiddenButtons_ << electrodes->addTool(a[ActionId::MeasurePrepare], tr("Подготовка"))
                      << electrodes->addTool(a[ActionId::MeasureWash], tr("Отмывка"));
    separator();
    ToolGroup* measure = group("Measure", tr("Регистрация"));
    // Each registration button also drops down its kind's show commands. With MenuButtonPopup, the
    // button body still fires the start action and the arrow opens the menu, which is refreshed on
    // opening.
    auto kindDrop = [this, &a](QToolButton* b, Kind kind) {
        auto* m = new QMenu(b);
        m->setObjectName(QString("pmCurves%1").arg(kind));
        m->addActions({a.kindAction(KindCommand::All, kind), a.kindAction(KindCommand::Mean, kind),
                       a.kindAction(KindCommand::Hide, kind)});
        connect(m, &QMenu::aboutToShow, windows_, &ChannelWindows::updateKindMenus);
        b->setMenu(m);
        b->setPopupMode(QToolButton::MenuButtonPopup);
    };
    // The standard kind gets no tool button here; its start is reached from the registration menu.
    kindDrop(measure->addTool(a.startAction(kBlank), tr("Фон ")), kBlank);
    kindDrop(measure->addTool(a.startAction(kSample), tr("Проба")), kSample);
    kindDrop(measure->addTool(a.startAction(kAddition), tr("Добавка")), kAddition);
    separator();
    ToolGroup* results = group("Results", tr("Результаты"));
    runHiddenButtons_ << results->addTool(a[ActionId::ReportMath], tr("Расчёт"))
                      << results->addTool(a[ActionId::ReportPrint], tr("Печать"));
    separator();
    group("View", tr("Вид"))->addTool(a[ActionId::AnalysCurent], tr("Остат. ток"));
    separator();
    ToolGroup* archive = group("Archive", tr("Архив"));
    runHiddenButtons_ << archive->addTool(a[ActionId::ArchiveOpen], tr("Открыть"))
                      << archive->addTool(a[ActionId::ArchiveSave], tr("Сохранить"))
                      << archive->addTool(a[ActionId::ArchiveRestore], tr("Вернуть"));
    separator();
    ToolGroup* head = group("Head", tr("Головка"));
    runHiddenButtons_ << head->addTool(a[ActionId::LiftUp], tr("Поднять"))
                      << head->addTool(a[ActionId::LiftDown], tr("Опустить"));
}

// Three fixed-width fields: the cursor readout, then the method name, mouse hint or archive
// status, then the short text sent by hintText.
void MainForm::buildStatusBar() {
    statusCursor_ = new QLabel(Q(Tr(kStatusCursorInitial)), this);
    statusCursor_->setAlignment(Qt::AlignCenter);
    statusCursor_->setFixedWidth(130);
    statusText_ = new QLabel(this);
    statusText_->setFixedWidth(400);
    statusThird_ = new QLabel(this);
    statusThird_->setFixedWidth(50);
    statusBar()->addWidget(statusCursor_);
    statusBar()->addWidget(statusText_);
    statusBar()->addWidget(statusThird_);
}

void MainForm::wireActions() {
    MainActions& a = *actions_;
    connect(a[ActionId::MethodLoad], &QAction::triggered, this, [this] { loadMethodInteractive(); });
    connect(a[ActionId::MethodSave], &QAction::triggered, this, [this] { saveMethodInteractive(); });
    connect(a[ActionId::MethodShow], &QAction::triggered, this, [this] { showMethod(); });
    connect(a[ActionId::MethodP_Edit], &QAction::triggered, this,
            [this] { methods_->editVerificationMethod(); });
    connect(a[ActionId::HelpAbout], &QAction::triggered, this, [this] { showAbout(); });
    connect(a[ActionId::HelpBook], &QAction::triggered, this, [this] { openManual(); });
    connect(a[ActionId::DebugLog], &QAction::triggered, host_.get(), &MainWindowHost::serviceLogToggled);
    // The tool buttons pass the same codes that PageUp and PageDown pass in handleKey.
    connect(a[ActionId::LiftUp], &QAction::triggered, this, [this] { emit host_->liftRequested(0xA0); });
    connect(a[ActionId::LiftDown], &QAction::triggered, this, [this] { emit host_->liftRequested(0xA2); });
    // The dialog runs modally. Each apply first notifies listeners through coloursApplied, then
    // stores the settings in colours_, which firstShow and onArchiveFinished apply again later.
    connect(a[ActionId::OptionsColors], &QAction::triggered, this, [this] {
        TColorsDlg dlg(*formStorage_, this);
        connect(&dlg, &TColorsDlg::applied, this, &MainForm::coloursApplied);
        connect(&dlg, &TColorsDlg::applied, this, [this](const KindColourSettings& s) { colours_ = s; });
        dlg.exec();
    });
}

namespace {
constexpr const char* kChartClass = "TChartForm"; // the placement keys of every chart window
} // namespace

// Runs its body only once: shown_ makes later calls return at once, and resizeEvent ignores
// resizes until shown_ is set.
void MainForm::firstShow() {
    if (shown_) return;
    shown_ = true;
    // Placement of the main window and its channel windows.
    WindowPlacement cur{x(), y(), width(), height(), WindowState::Normal};
    WindowPlacement p = restorer_->restoreWin("TMainForm", cur, Default);
    // The geometry is set before maximising or minimising, so it is the normal geometry the window
    // returns to.
    setGeometry(p.left, p.top, p.width, p.height);
    if (p.state == WindowState::Maximized) showMaximized();
    if (p.state == WindowState::Minimized) showMinimized();
    // The chart windows share one set of keys; they are arranged after this.
    for (int ch = 1; ch <= 3; ++ch) {
        // Every channel reads the placement stored under kChartClass, so the same stored placement
        // is offered to each of them.
        QMdiSubWindow* w = windows_->window(ch);
        const QRect g = w->geometry();
        const WindowPlacement c = restorer_->restoreWin(kChartClass, {g.x(), g.y(), g.width(), g.height(),
                                                                      WindowState::Normal},
                                                        Default);
        w->setGeometry(c.left, c.top, c.width, c.height);
        if (c.state == WindowState::Maximized) w->showMaximized();
        if (c.state == WindowState::Minimized) w->showMinimized();
    }

    // The third arguments are the values used when the form storage holds nothing under the key.
    conditions_->setCollapsed(formStorage_->readBool(kFormSection, "PanelComm.Collapsed", false));
    conditions_->setConditions(formStorage_->readInteger(kFormSection, "Edit_temp.Value", 20),
                               formStorage_->readInteger(kFormSection, "Edit_Meas.Value", 760),
                               formStorage_->readInteger(kFormSection, "Edit_Vl.Value", 60));

    // A dialog that is never shown reads the stored colour settings. Emitting coloursApplied
    // reaches the channel windows through the connection made in wireCurveActions.
    colours_ = TColorsDlg(*formStorage_, this).settings();
    emit coloursApplied(colours_);
    // Palette value 1 selects the dark palette; any other value keeps the light one.
    windows_->setDarkPalette(session_.settings().Palette == 1);

    // A settings problem is reported as a warning before the start method is loaded.
    if (!session_.settingsProblem().empty())
        prompts_.tell(tr("Внимание").toStdString(), session_.settingsProblem(), PromptIcon::Warning);
    std::string error;
    if (!session_.loadStartMethod(&error)) {
        prompts_.tell(tr("Ошибка").toStdString(), FileErrorMessage(error).toStdString(), PromptIcon::Error);
        // Without a method the remaining steps of the showing are skipped; the empty channel
        // windows are still coloured and arranged.
        windows_->applyColours(colours_);
        windows_->setMainResized();
        windows_->arrange();
        return;
    }
    // Restore is enabled only when the session reports something to restore.
    actions_->operator[](ActionId::ArchiveRestore)->setEnabled(session_.restoreAvailable());
    // shown_ is already true here, so the methodLoaded signal emitted inside refreshMethodState
    // makes the windows take methodChanged(false) first. The call after it then resets the
    // markers.
    refreshMethodState();
    windows_->methodChanged(true);
    windows_->applyColours(colours_);
    windows_->setMainResized();
    windows_->arrange();
}

// For a chrono method, spreading is unchecked and residual current is disabled and unchecked. Any
// other method enables and checks residual current. setChecked does not emit triggered, so the
// handlers in wireCurveActions are not run by this.
void MainForm::refreshMethodState() {
    MainActions& a = *actions_;
    bool chrono = session_.method().isChrono();
    if (chrono) a[ActionId::AnalysRazn]->setChecked(false);
    a[ActionId::AnalysCurent]->setEnabled(!chrono);
    a[ActionId::AnalysCurent]->setChecked(!chrono);
    statusText_->setText(Q(session_.method().CurMethod.MethodName.str()));
    emit host_->methodLoaded();
}

bool MainForm::loadMethodInteractive() {
    return methods_->load();
}

// The result decides in closeEvent whether closing goes on after the user chose to save.
bool MainForm::saveMethodInteractive() {
    return methods_->save();
}

void MainForm::showMethod() {
    methods_->show();
}

// Hides separators, recorded buttons and group headers, then hides any group left with no shown
// tool. While running, for example, the electrodes, results, archive and head groups vanish,
// because every tool in them is recorded.
void MainForm::setRunningLayout(bool running) {
    running_ = running;
    for (QAction* t : runHiddenTools_)
        t->setVisible(!running);
    for (QToolButton* b : runHiddenButtons_)
        b->setVisible(!running);
    for (int i = 0; i < toolGroups_.size(); ++i) {
        toolGroups_[i]->setHeaderShown(!running);
        toolGroupActions_[i]->setVisible(toolGroups_[i]->hasShownTools());
        toolGroups_[i]->layout()->activate();
    }
    // The progress panel is placed after the last button still shown: the tool bar is laid out now.
    toolBar_->layout()->activate();
    updateMenusShown();
    (*actions_)[ActionId::HelpDevice]->setVisible(!running);
    (*actions_)[ActionId::MethodLoad]->setEnabled(!running);
    (*actions_)[ActionId::MethodSave]->setEnabled(!running);
    // Leaving the running layout unchecks the blank, sample and addition start actions that are
    // checkable.
    if (!running)
        for (Kind k : {kBlank, kSample, kAddition})
            if (actions_->startAction(k)->isCheckable()) actions_->startAction(k)->setChecked(false);
}

// The guided layout hides the whole tool bar, not single buttons.
void MainForm::setGuidedLayout(bool guided) {
    guided_ = guided;
    toolBar_->setVisible(!guided);
    updateMenusShown();
}

// A menu in both lists is visited twice and gets the same value both times. For example, with
// running_ false and guided_ true, the archive menu is hidden and the connection menu stays shown.
void MainForm::updateMenusShown() {
    // A menu shows unless the running layout or the guided layout hides it.
    for (QMenu* m : runHiddenMenus_ + guidedHiddenMenus_)
        m->menuAction()->setVisible(!(running_ && runHiddenMenus_.contains(m)) &&
                                    !(guided_ && guidedHiddenMenus_.contains(m)));
}

void MainForm::setConditionsShown(bool shown) {
    conditionsDock_->setVisible(shown);
}

// Returns nothing when the action's tool button is missing or hidden, for example by the running
// layout. Otherwise returns the global point at the button's lower-left corner.
std::optional<QPoint> MainForm::pointBelow(ActionId id) const {
    // The tool button carries the action's object name after "Tool_".
    const auto* b = toolBar_->findChild<QToolButton*>("Tool_" + ActionName(id));
    if (!b || !b->isVisible()) return std::nullopt;
    return b->mapToGlobal(QPoint(0, b->height()));
}

// Uses main-window coordinates: the tool bar's left edge plus the rightmost visible action's right
// edge plus 8. A panel that would come within 4 pixels of the right edge is shifted left, but not
// below 0. For example, with a width of 1280, tools ending at 900 and a panel 400 wide: 908+400
// exceeds 1276, so left becomes 876.
void MainForm::placeAfterTools(QWidget* panel) const {
    // After the last visible tool button.
    int right = 0;
    for (QAction* act : toolBar_->actions())
        if (act->isVisible()) right = std::max(right, toolBar_->actionGeometry(act).right());
    int left = toolBar_->geometry().left() + right + 8;
    panel->adjustSize();
    if (left + panel->width() > width() - 4) left = std::max(0, width() - panel->width() - 4);
    panel->move(left, toolBar_->geometry().top());
}

// The alert is anchored to the action's tool button when that button is visible. Otherwise it is
// anchored to the main window, which puts a toast in the window's lower-right corner. When
// alertSink is set, it replaces DesktopAlert entirely.
void MainForm::alert(const QString& title, const QString& text, std::optional<ActionId> anchor) {
    QWidget* at = this;
    if (anchor)
        if (auto* b = toolBar_->findChild<QToolButton*>("Tool_" + ActionName(*anchor)); b && b->isVisible())
            at = b;
    if (alertSink)
        alertSink(title, text, at);
    else
        DesktopAlert::show(title, text, at);
}

void MainForm::setArchiveName(const QString& path) {
    archiveName_ = path;
    updateCaption();
}

void MainForm::updateCaption() {
    QString caption = Q(MainCaption(archiveName_.toStdString()));
    // The application's name first: the window system's title is the caption followed by the
    // application's display name unless the caption already ends with it.
    QApplication::setApplicationDisplayName(caption);
    setWindowTitle(caption);
}

// Only stores the flags; handleKey reads them for PageUp, PageDown and Escape.
void MainForm::setInstrumentState(bool busy, bool stageOrSweepRunning) {
    busy_ = busy;
    stageOrSweepRunning_ = stageOrSweepRunning;
}

QString MainForm::aboutText() const {
    return Q(AboutVersionText(session_.versionText(), options_.buildNumber.toStdString()));
}

// The site line appears only when the session has a site address. The version text and address are
// HTML-escaped because the box shows rich text.
void MainForm::showAbout() {
    QMessageBox box(this);
    box.setWindowTitle(tr("О программе"));
    box.setTextFormat(Qt::RichText);
    QString site = QString::fromStdString(session_.siteAddress());
    QString link = site.isEmpty()
                       ? QString()
                       : tr("<br>Сайт предприятия: <a href=\"%1\">%1</a>").arg(site.toHtmlEscaped());
    box.setText("<b>Kestro Professional</b><br>" + aboutText().toHtmlEscaped() + link);
    box.exec();
}

void MainForm::openManual() {
    // The English interface opens the English manual file; any other language opens the default
    // one.
    const std::filesystem::path path =
        session_.folder() / (options_.language == UiLanguage::English ? files::kManualEnglish : files::kManual);
    // A missing manual is said, not left to a viewer that may fail without a word.
    if (!std::filesystem::is_regular_file(path)) {
        prompts_.tell(tr("Ошибка").toStdString(),
                      tr("Не найден файл руководства пользователя:\n%1").arg(Q(PathToUtf8(path))).toStdString(),
                      PromptIcon::Error);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(PathToUtf8(path))));
}

// Returns true when the key is used up. Ctrl+F3 toggles the service log. PageUp and PageDown move
// the lift only while not busy; while busy they fall through and are passed on, as is every key
// other than Escape.
bool MainForm::handleKey(QKeyEvent* key) {
    if (key->key() == Qt::Key_F3 && (key->modifiers() & Qt::ControlModifier)) {
        emit host_->serviceLogToggled();
        return true;
    }
    if ((key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) && !busy_) {
        emit host_->liftRequested(key->key() == Qt::Key_PageUp ? 0xA0 : 0xA2);
        return true;
    }
    if (key->key() != Qt::Key_Escape) return false;
    QWidget* activeWin = QApplication::activeWindow();
    ActiveWindow active = ActiveWindow::Other;
    // No active window at all counts as the main window too.
    if (activeWin == nullptr || activeWin == this) {
        active = ActiveWindow::Main; // channel windows are sub-windows of the main window
    }
    // DecideEsc picks the action from four flags. For Nothing, the key is still swallowed unless
    // another top-level window is active, so in that case Escape reaches that window.
    switch (DecideEsc(busy_, stageOrSweepRunning_, running_, active)) {
    case EscAction::StopMeasurement:
        emit host_->stopMeasurementRequested();
        setRunningLayout(false);
        return true;
    case EscAction::Nothing:
        return active != ActiveWindow::Other;
    // Clears busy_ at once, then closes the active window as CloseActiveWindow does. When the main
    // window is active, this goes through closeEvent; with no active window, nothing is closed.
    case EscAction::StopOperationsAndClose:
        emit host_->stopOperationsRequested();
        busy_ = false;
        [[fallthrough]];
    case EscAction::CloseActiveWindow:
        if (activeWin) activeWin->close();
        return true;
    }
    return false;
}

// Keys and wheel turns are ignored once closing_ is set. A wheel turn over a channel window is
// consumed when ChannelWindows takes it. The viewport branch only sees events that are neither
// keys nor wheel turns: a move there shows the mouse hint and leaving clears it.
bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !closing_) {
        if (handleKey(static_cast<QKeyEvent*>(event))) return true;
    } else if (event->type() == QEvent::Wheel && !closing_) {
        auto* w = static_cast<QWheelEvent*>(event);
        if (windows_->wheel(w->globalPosition().toPoint(), w->angleDelta().y())) return true;
    } else if (watched == mdi_->viewport()) {
        if (event->type() == QEvent::MouseMove) statusText_->setText(Q(Tr(kStatusMouseHint)));
        if (event->type() == QEvent::Leave) statusText_->clear();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::changeEvent(QEvent* e) {
    // The normal bounds are kept aside around maximising, so restoring returns to them.
    if (e->type() == QEvent::WindowStateChange) {
        auto* sc = static_cast<QWindowStateChangeEvent*>(e);
        bool wasMax = sc->oldState() & Qt::WindowMaximized;
        bool isMax = windowState() & Qt::WindowMaximized;
        // On maximising, the geometry from before the change is stored. On leaving the maximised
        // state, the placement returned by normalizeWin is applied.
        if (!wasMax && isMax) {
            QRect n = normalGeometry();
            restorer_->maximizeWin("TMainForm", {n.x(), n.y(), n.width(), n.height(), WindowState::Normal},
                                   Default);
        } else if (wasMax && !isMax) {
            WindowPlacement p = restorer_->normalizeWin(
                "TMainForm", {x(), y(), width(), height(), WindowState::Normal}, Default);
            setGeometry(p.left, p.top, p.width, p.height);
        }
    }
    QMainWindow::changeEvent(e);
}

// Placements are saved before the unsaved-method question, so they are written even when the close
// is then cancelled.
void MainForm::closeEvent(QCloseEvent* e) {
    // The child windows first (the chart windows share one set of keys: channel C's stays), then
    // the main window.
    for (int ch = 1; ch <= 3; ++ch) {
        const QMdiSubWindow* w = windows_->window(ch);
        const QRect c = w->geometry();
        const WindowState s = w->isMaximized()   ? WindowState::Maximized
                              : w->isMinimized() ? WindowState::Minimized
                                                 : WindowState::Normal;
        restorer_->saveWin(kChartClass, {c.x(), c.y(), c.width(), c.height(), s}, Default);
    }
    QRect g = normalGeometry();
    WindowState state = isMaximized()   ? WindowState::Maximized
                        : isMinimized() ? WindowState::Minimized
                                        : WindowState::Normal;
    restorer_->saveWin("TMainForm", {g.x(), g.y(), g.width(), g.height(), state}, Size | Location | State);

    if (session_.method().MethodChanged) {
        std::string name = session_.method().CurMethod.MethodName.str();
        PromptAnswer answer = prompts_.ask(
            tr("Вопрос").toStdString(),
            tr("Параметры методики  '%1'  были изменены!\n\rСохранить изменения?").arg(Q(name)).toStdString(),
            kYes | kNo | kCancel, PromptIcon::Question);
        // Cancel, or Yes followed by a failed save, ignores the event and keeps the window open.
        // No closes without saving.
        if (answer == PromptAnswer::Cancel || (answer == PromptAnswer::Yes && !saveMethodInteractive())) {
            e->ignore();
            return;
        }
    }
    conditions_->setCollapsed(true);
    // From here on, eventFilter drops keys and wheel turns, and the channel windows are told the
    // same.
    closing_ = true;
    windows_->setClosing();
    // All writes share one try block. A failure is reported, the writes after it are skipped, and
    // the window still closes.
    try {
        windows_->saveConfigs();
        for (int ch = 1; ch <= 3; ++ch) {
            QRect g = windows_->window(ch)->geometry();
            // ChartBounds is filled as x, width, y, height, which is not QRect's order.
            session_.settings().Charts[ch - 1] = ChartBounds{g.x(), g.width(), g.y(), g.height()};
        }
        session_.exit();
        formStorage_->writeBool(kFormSection, "PanelComm.Collapsed", conditions_->collapsed());
        formStorage_->writeInteger(kFormSection, "Edit_temp.Value", conditions_->temperature());
        formStorage_->writeInteger(kFormSection, "Edit_Meas.Value", conditions_->pressure());
        formStorage_->writeInteger(kFormSection, "Edit_Vl.Value", conditions_->humidity());
        formStorage_->save();
    } catch (const std::exception& ex) {
        TellError(prompts_, ex);
    }
    e->accept();
}

// Catches only std::exception and reports it through prompts; other thrown types pass on.
void MainForm::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        TellError(prompts_, e);
    }
}

// fn is moved into the lambda, so each connection holds its own copy of the command.
void MainForm::connectGuarded(QAction* action, std::function<void()> fn) {
    connect(action, &QAction::triggered, this, [this, fn = std::move(fn)] { guarded(fn); });
}

void MainForm::wireCurveActions() {
    MainActions& a = *actions_;
    for (Kind k : kKinds) {
        connectGuarded(a.kindAction(KindCommand::All, k),
                       [this, k] { windows_->showKind(k, KindShow::Repetitions); });
        connectGuarded(a.kindAction(KindCommand::Mean, k),
                       [this, k] { windows_->showKind(k, KindShow::Mean); });
        // Reads the action's checked state at trigger time: checked asks for Hidden, otherwise
        // Shown.
        connectGuarded(a.kindAction(KindCommand::Hide, k), [this, k] {
            windows_->showKind(k, actions_->kindAction(KindCommand::Hide, k)->isChecked() ? KindShow::Hidden
                                                                                          : KindShow::Shown);
        });
        connectGuarded(a.kindAction(KindCommand::CopySrc, k),
                       [this, k] { QApplication::clipboard()->setText(windows_->sourceText(k)); });
    }
    connectGuarded(a[ActionId::AnalysAllToSource], [this] { windows_->allToSource(); });
    connectGuarded(a[ActionId::AnalysAllMean], [this] { windows_->allMean(); });
    connectGuarded(a[ActionId::AnalysAutoExclude], [this] { windows_->autoExclude(); });
    // For checkable actions, triggered arrives after the state has flipped. For example,
    // unchecking F6 calls setResidualCurrent(false).
    connectGuarded(a[ActionId::AnalysCurent], [this] {
        windows_->setResidualCurrent(actions_->operator[](ActionId::AnalysCurent)->isChecked());
    });
    connectGuarded(a[ActionId::AnalysRazn], [this] {
        windows_->setSpreading(actions_->operator[](ActionId::AnalysRazn)->isChecked());
    });
    connectGuarded(a[ActionId::AnalysTable],
                   [this] { windows_->setTables(actions_->operator[](ActionId::AnalysTable)->isChecked()); });
    connectGuarded(a[ActionId::AnalysTypeLine], [this] { windows_->toggleLineType(); });
    connectGuarded(a[ActionId::AnalysCopyMark], [this] { windows_->copyMarkers(); });
    connectGuarded(a[ActionId::AnalysFP], [this] { windows_->blankAsSample(); });
    a[ActionId::AnalysFP]->setToolTip(tr("<b>Сделать фоном</b> кривую пробы"));
    connectGuarded(a[ActionId::AnalysCopyBlank],
                   [this] { QApplication::clipboard()->setText(windows_->blankCopyText()); });
    connectGuarded(a[ActionId::ChannelVert], [this] { windows_->arrange(); });
    // The channel actions A, B and C map to channels 1, 2 and 3 by their position in this array.
    const ActionId channels[3] = {ActionId::ChannelA, ActionId::ChannelB, ActionId::ChannelC};
    for (int ch = 1; ch <= 3; ++ch)
        connectGuarded(a[channels[ch - 1]], [this, ch] { windows_->toggleChannel(ch); });
    connect(this, &MainForm::coloursApplied, windows_, &ChannelWindows::applyColours);
    // Methods loaded before the first showing are not forwarded, because firstShow calls
    // methodChanged itself.
    connect(host_.get(), &MainWindowHost::methodLoaded, this, [this] {
        if (shown_) windows_->methodChanged(false);
    });
    connect(host_.get(), &MainWindowHost::serviceLogToggled, windows_, &ChannelWindows::arrange);
    // The cursor field widens to the text width plus 12, but never below 130. For example, text
    // 150 pixels wide gives 162.
    connect(windows_, &ChannelWindows::pointerText, this, [this](const QString& t) {
        statusCursor_->setText(t);
        statusCursor_->setFixedWidth(std::max(130, statusCursor_->fontMetrics().horizontalAdvance(t) + 12));
        statusThird_->clear();
    });
    connect(windows_, &ChannelWindows::hintText, statusThird_, &QLabel::setText);
    connect(windows_, &ChannelWindows::curvesChanged, host_.get(), &MainWindowHost::curvesChanged);
}

void MainForm::wireArchive() {
    MainActions& a = *actions_;
    connectGuarded(a[ActionId::ArchiveSave], [this] { archive_->save(); });
    connectGuarded(a[ActionId::ArchiveOpen], [this] { archive_->open(); });
    connectGuarded(a[ActionId::ArchiveRestore], [this] { archive_->restore(); });
    connectGuarded(a[ActionId::ArchiveClose], [this] { archive_->clearData(); });
    connect(archive_, &ArchiveCommands::archiveNameChanged, this,
            [this](const QString& n) { setArchiveName(n); });
    connect(archive_, &ArchiveCommands::experimentReplaced, this, &MainForm::followExperiment);
    connect(archive_, &ArchiveCommands::finished, this, &MainForm::onArchiveFinished);
    // A non-empty text first saves whatever is showing; an empty one puts the saved text back.
    // After two non-empty texts in a row, an empty one brings back the first of them.
    connect(archive_, &ArchiveCommands::statusText, this, [this](const QString& t) {
        if (!t.isEmpty()) {
            savedStatus_ = statusText_->text();
            statusText_->setText(t);
        } else {
            statusText_->setText(savedStatus_);
        }
    });
    // Archive alerts are anchored to the Save tool button while it is visible.
    connect(archive_, &ArchiveCommands::alert, this,
            [this](const QString& title, const QString& text) { alert(title, text, ActionId::ArchiveSave); });
}

// Unlike refreshMethodState, this emits no methodLoaded signal. The windows are told without a
// marker reset, then the show, spread and residual actions are brought in line with them.
void MainForm::followExperiment() {
    if (session_.method().isChrono()) actions_->operator[](ActionId::AnalysRazn)->setChecked(false);
    statusText_->setText(QString::fromStdString(session_.method().CurMethod.MethodName.str()));
    windows_->methodChanged(false);
    windows_->syncShowActions();
    windows_->syncSpreadAction();
    windows_->syncResidualAction();
}

// Runs the same steps as the archive's experimentReplaced and finished signals, in that order.
void MainForm::experimentReplaced() {
    followExperiment();
    onArchiveFinished();
}

// Applies colours, then the layout, then a redraw of every channel, in that order.
void MainForm::onArchiveFinished() {
    windows_->applyColours(colours_);
    windows_->arrange();
    windows_->refreshAll();
}

// Returns false both when openFile returns false and when it throws; guarded reports the
// exception.
bool MainForm::openArchiveAtStart(const QString& path) {
    bool ok = false;
    guarded([&] { ok = archive_->openFile(path.toStdString()); });
    return ok;
}

void MainForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Resizes before the first showing are ignored, so firstShow does the first arrangement. Later
    // resizes mark the main window as resized and then rearrange the channel windows.
    if (!shown_) return;
    windows_->setMainResized();
    windows_->arrange();
}

} // namespace kestro
