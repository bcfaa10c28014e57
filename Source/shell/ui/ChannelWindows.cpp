/*
 * Builds one MDI sub-window with a chart form for each of the three channels of the experiment. It
 * keeps these windows, the experiment's current channel and the main window's menu actions in
 * step. Commands apply a change to every channel's data, then refresh the forms and set the check
 * marks from the channels' state; form signals are forwarded or turned into those check-mark
 * updates. Sub-windows are hidden rather than destroyed when closed, and destroyWindows() takes
 * them down once, nulling the pointers first.
 */
#include "ChannelWindows.h"

#include "curves/ClipboardText.h"

#include "curves/CurveSets.h"
#include "curves/ui/ChartForm.h"
#include "method/MethodConstants.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kestro {

namespace {
// Channel n (1..3) maps to index n-1: A, B, C.
constexpr ActionId kChannelActions[3] = {ActionId::ChannelA, ActionId::ChannelB, ActionId::ChannelC};
} // namespace

ChannelWindows::ChannelWindows(Experiment& experiment, QMdiArea* mdi, MainActions& actions,
                               std::filesystem::path progDir, QObject* parent)
    : QObject(parent), experiment_(experiment), mdi_(mdi), actions_(actions), progDir_(std::move(progDir)) {
    for (int ch = 1; ch <= 3; ++ch) {
        ChannelSet& set = experiment_.channel(ch);
        // The channel's saved configuration is loaded from the program folder before its form is
        // built on the channel set.
        set.loadConfig(progDir_);
        auto* form = new TChartForm(set);
        forms_[ch - 1] = form;
        QMdiSubWindow* w = mdi_->addSubWindow(form);
        w->setObjectName(QString("SubWindow%1").arg(ch));
        w->setWindowTitle(form->windowTitle());
        // Closing only hides the sub-window, so windows_ and forms_ stay valid and toggleChannel
        // can show it again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(420, 300);
        windows_[ch - 1] = w;
        wire(ch);
        w->show();
    }
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        for (int ch = 1; ch <= 3; ++ch) {
            if (!forms_[ch - 1]) continue; // being created or destroyed
            forms_[ch - 1]->setActiveLook(windows_[ch - 1] == w);
            // currentChannel changes, and the signal goes out, only when a different channel's
            // sub-window becomes active; activating the same one again emits nothing.
            if (windows_[ch - 1] == w && experiment_.currentChannel != ch) {
                experiment_.currentChannel = ch;
                emit currentChannelChanged(ch);
            }
        }
    });
    for (Kind k : kKinds) {
        // Made checkable so syncShowActions() and autoExclude() can set their check marks.
        actions_.kindAction(KindCommand::All, k)->setCheckable(true);
        actions_.kindAction(KindCommand::Mean, k)->setCheckable(true);
        actions_.kindAction(KindCommand::Hide, k)->setCheckable(true);
    }
    syncChannelActions();
}

ChannelWindows::~ChannelWindows() {
    destroyWindows();
}

void ChannelWindows::destroyWindows() {
    for (int i = 0; i < 3; ++i) {
        if (!windows_[i]) continue;
        // The form's connections to this object go first, and both pointers are nulled before the
        // delete, so neither the activation handler nor the forwarded signals reach a window being
        // destroyed.
        forms_[i]->disconnect(this);
        QMdiSubWindow* w = windows_[i];
        windows_[i] = nullptr;
        forms_[i] = nullptr;
        delete w; // the form goes with its sub-window
    }
}

void ChannelWindows::wire(int ch) {
    TChartForm* f = forms_[ch - 1];
    connect(f, &TChartForm::pointerText, this, &ChannelWindows::pointerText);
    connect(f, &TChartForm::hintText, this, &ChannelWindows::hintText);
    connect(f, &TChartForm::curvesRedrawn, this, &ChannelWindows::curvesChanged);
    connect(f, &TChartForm::cropChanged, this, [this](int c) { lastCropChannel_ = c; });
    connect(f, &TChartForm::shiftChanged, this, &ChannelWindows::syncSpreadAction);
    connect(f, &TChartForm::razChanged, this, &ChannelWindows::syncResidualAction);
    connect(f, &TChartForm::closeRequested, this, [this](int c) { toggleChannel(c); });
}

bool ChannelWindows::minimized(int channel) const {
    const QMdiSubWindow* w = window(channel);
    // A null window counts as not minimised.
    return w && w->isMinimized();
}

void ChannelWindows::setCaption(int channel, const QString& caption) {
    if (QMdiSubWindow* w = window(channel)) w->setWindowTitle(caption);
}

void ChannelWindows::saveConfigs() const {
    for (int ch = 1; ch <= 3; ++ch)
        experiment_.channel(ch).saveConfig(progDir_);
}

void ChannelWindows::refreshAll() {
    for (TChartForm* f : forms_)
        if (f) f->refresh();
    updateKindMenus();
}

void ChannelWindows::methodChanged(bool resetMarkers) {
    for (TChartForm* f : forms_)
        if (f) f->methodChanged(resetMarkers);
    updateKindMenus();
}

void ChannelWindows::setFilterOrder(int order) {
    for (int ch = 1; ch <= kChannelCount; ++ch)
        experiment_.channel(ch).filter.SetFilterSize(order);
}

void ChannelWindows::restorePeakWindows() {
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        experiment_.channel(ch).restorePeakWindows();
        if (TChartForm* f = form(ch)) f->refresh();
    }
}

void ChannelWindows::applyColours(const KindColourSettings& s) {
    for (TChartForm* f : forms_)
        if (f) f->applyColours(s);
}

void ChannelWindows::setDarkPalette(bool dark) {
    for (TChartForm* f : forms_)
        if (f) f->setDarkPalette(dark);
}

// ---- show commands ----

void ChannelWindows::showKind(Kind kind, KindShow show) {
    for (int ch = 1; ch <= 3; ++ch)
        ApplyKindShow(experiment_.channel(ch), kind, show);
    // The refresh also re-enables the kind menus; the check marks then follow from what the
    // channels now hold.
    refreshAll();
    syncShowActions();
}

void ChannelWindows::allToSource() {
    for (Kind k : {kBlank, kAddition, kSample})
        showKind(k, KindShow::Repetitions);
}

void ChannelWindows::allMean() {
    for (Kind k : {kBlank, kSample, kAddition})
        showKind(k, KindShow::Mean);
}

void ChannelWindows::autoExclude() {
    // The check marks are set to Mean for all three kinds directly, not read back from the
    // channels.
    AutoExclude(trio(), currentChannel());
    setTables(true);
    for (Kind k : {kBlank, kSample, kAddition}) {
        actions_.kindAction(KindCommand::Mean, k)->setChecked(true);
        actions_.kindAction(KindCommand::All, k)->setChecked(false);
        actions_.kindAction(KindCommand::Hide, k)->setChecked(false);
    }
    refreshAll();
}

void ChannelWindows::setResidualCurrent(bool on) {
    for (int ch = 1; ch <= 3; ++ch) {
        ChannelSet& set = experiment_.channel(ch);
        for (Kind k : kKinds)
            for (int r = 0; r < kRepSlots; ++r)
                if (!set.curve(k, r).Grayed()) set.curve(k, r).SetShowFone(on);
        set.razState = on ? kRazAllOn : kRazAllOff;
    }
    refreshAll();
}

void ChannelWindows::setSpreading(bool on) {
    for (int ch = 1; ch <= 3; ++ch) {
        ChannelSet& set = experiment_.channel(ch);
        set.shiftDown = on;
        set.ShiftCurves(on);
    }
    refreshAll();
}

void ChannelWindows::setTables(bool on) {
    actions_[ActionId::AnalysTable]->setChecked(on);
    for (TChartForm* f : forms_)
        if (f) f->setTableShown(on);
}

void ChannelWindows::toggleLineType() {
    // An unchecked action makes every channel straight; a checked one makes none straight.
    const bool straight = !actions_[ActionId::AnalysTypeLine]->isChecked();
    for (int ch = 1; ch <= 3; ++ch)
        experiment_.channel(ch).setLineType(straight);
    refreshAll();
}

void ChannelWindows::copyMarkers() {
    const int src = lastCropChannel_;
    // lastCropChannel_ comes from the forms' cropChanged; any value outside 1..3 copies nothing.
    if (src < 1 || src > 3) return;
    const auto& from = experiment_.channel(src).markers();
    for (int ch = 1; ch <= 3; ++ch) {
        if (ch == src) continue;
        ChannelSet& set = experiment_.channel(ch);
        for (int i = 0; i < kPeakSlots; ++i)
            if (from[i].Visible) set.markers()[i].SetCrops(from[i].LeftCrop(), from[i].RightCrop());
        set.CropChanged();
    }
    // The copy itself is no move of the analyst: the source stays the last moved channel.
    lastCropChannel_ = src;
    refreshAll();
}

void ChannelWindows::blankAsSample() {
    BlankAsSample(trio());
    refreshAll();
}

QString ChannelWindows::sourceText(Kind kind) const {
    return QString::fromStdString(SourceCopyText(experiment_.channel(currentChannel()), kind));
}

QString ChannelWindows::blankCopyText() const {
    return QString::fromStdString(BlankCopyText(experiment_.channel(currentChannel())));
}

// ---- windows ----

void ChannelWindows::toggleChannel(int channel) {
    QMdiSubWindow* w = windows_[channel - 1];
    if (!w) return;
    // Shows a hidden window and hides a shown one; the channel check marks and the layout then
    // follow.
    w->setVisible(w->isHidden());
    syncChannelActions();
    arrange();
}

void ChannelWindows::arrange() {
    // No layout happens before the main window has been resized, while it is closing, or while any
    // sub-window is maximised.
    if (!mainResized_ || closing_) return;
    for (QMdiSubWindow* w : windows_)
        if (w && w->isMaximized()) return;
    std::vector<QMdiSubWindow*> shown;
    // Raised from C down to A, so A ends on top of the stack.
    for (int i = 2; i >= 0; --i)
        if (windows_[i] && !windows_[i]->isHidden()) windows_[i]->raise();
    for (QMdiSubWindow* w : windows_)
        if (w && !w->isHidden()) shown.push_back(w);
    if (shown.empty()) return;
    // Side by side, each as tall as the area, channel A on the left.
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(shown.size());
    const int width = area.width() / n;
    for (int i = 0; i < n; ++i) {
        shown[i]->showNormal();
        // The last window takes the rest of the division: an area 1000 wide with three windows
        // gives 333, 333 and 334.
        int w = i == n - 1 ? area.width() - width * i : width;
        shown[i]->setGeometry(width * i, 0, w, area.height());
    }
}

bool ChannelWindows::wheel(const QPoint& globalPos, int delta) {
    for (int ch = 1; ch <= 3; ++ch) {
        QMdiSubWindow* w = windows_[ch - 1];
        // Only the active, visible sub-window under the pointer takes the wheel; true tells the
        // caller it was used.
        if (!w || w->isHidden() || mdi_->activeSubWindow() != w) continue;
        if (!w->rect().contains(w->mapFromGlobal(globalPos))) continue;
        forms_[ch - 1]->wheelScroll(delta);
        return true;
    }
    return false;
}

// ---- actions in step ----

void ChannelWindows::syncSpreadAction() {
    int on = 0;
    for (int ch = 1; ch <= 3; ++ch)
        on += experiment_.channel(ch).shiftDown ? 1 : 0;
    // Two or more spread channels check the action and none unchecks it; with exactly one it keeps
    // its mark.
    if (on >= 2) actions_[ActionId::AnalysRazn]->setChecked(true);
    if (on == 0) actions_[ActionId::AnalysRazn]->setChecked(false);
}

void ChannelWindows::syncResidualAction() {
    int on = 0;
    for (int ch = 1; ch <= 3; ++ch)
        on += experiment_.channel(ch).razState != kRazAllOff ? 1 : 0;
    // Same rule: two or more channels on check the action, none unchecks it, one leaves it.
    if (on >= 2) actions_[ActionId::AnalysCurent]->setChecked(true);
    if (on == 0) actions_[ActionId::AnalysCurent]->setChecked(false);
}

void ChannelWindows::syncShowActions() {
    for (Kind k : kKinds) {
        // The channel that has the kind's data speaks for it.
        int ch = currentChannel();
        // Ends on the first channel with data when the current one has none: if current channel 1
        // is empty and channel 2 has samples, channel 2 is read.
        for (int c = 1; c <= 3; ++c)
            if (!experiment_.channel(ch).kindHasData(k) && experiment_.channel(c).kindHasData(k)) ch = c;
        KindShowState s = ReadKindShow(experiment_.channel(ch), k);
        actions_.kindAction(KindCommand::All, k)->setChecked(s.repetitions);
        actions_.kindAction(KindCommand::Mean, k)->setChecked(s.mean);
        actions_.kindAction(KindCommand::Hide, k)->setChecked(s.hidden);
    }
}

void ChannelWindows::syncChannelActions() {
    for (int ch = 1; ch <= 3; ++ch)
        actions_[kChannelActions[ch - 1]]->setChecked(windows_[ch - 1] && !windows_[ch - 1]->isHidden());
}

void ChannelWindows::updateKindMenus() {
    for (Kind k : kKinds) {
        // One DTrue result for the kind enables or disables its four commands together.
        bool data = DTrue(trio(), k);
        for (KindCommand cmd : {KindCommand::All, KindCommand::Mean, KindCommand::Hide, KindCommand::CopySrc})
            actions_.kindAction(cmd, k)->setEnabled(data);
    }
}

} // namespace kestro
