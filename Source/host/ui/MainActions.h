#pragma once
// Every command of the main window as a QAction with its caption and shortcut, reached by a
// typed id. Menus, the tool bar and the windows around the main window all use these same
// actions, so enabling and checking stay in step.
#include "method/MethodConstants.h"

#include <QAction>
#include <QObject>
#include <QString>
#include <array>

namespace kestro {

// The commands of the main window, each named after its action ("a_MethodShow").
enum class ActionId : int {
    MethodShow,
    MethodLoad,
    MethodSave,
    MethodP_Edit,
    MethodP,
    MeasurePrepare,
    MeasureWash,
    MeasureStartBlank,
    MeasureStartStd,
    MeasureStartSample,
    MeasureStartAdd,
    MeasureOptionsSample,
    MeasureOptionsAdd,
    MeasureOptionsStd,
    AnalysCurent,
    AnalysRazn,
    AnalysTable,
    AnalysFP,
    AnalysCopyMark,
    AnalysTypeLine,
    AnalysAllBlank,
    AnalysAllStd,
    AnalysAllSample,
    AnalysAllAdd,
    AnalysMeanBlank,
    AnalysMeanStd,
    AnalysMeanSample,
    AnalysMeanAdd,
    AnalysHideBlank,
    AnalysHideStd,
    AnalysHideSample,
    AnalysHideAdd,
    AnalysCopySrcBlank,
    AnalysCopySrcStd,
    AnalysCopySrcSample,
    AnalysCopySrcAdd,
    AnalysAllToSource,
    AnalysAllMean,
    AnalysAutoExclude,
    AnalysCopyBlank,
    AnalysDataFile,
    ArchiveClose,
    ArchiveOpen,
    ArchiveSave,
    ArchiveRestore,
    OpenMst,
    ReportMath,
    ReportList,
    ReportPrint,
    ReportControlChart,
    ChannelVert,
    ChannelA,
    ChannelB,
    ChannelC,
    OptionsDevice,
    OptionsColors,
    HelpAbout,
    HelpBook,
    HelpDevice,
    HelpUpdate,
    DebugLog,
    DebugRun,
    DebugNoDraw,
    LiftUp,
    LiftDown,
};
inline constexpr int kActionCount = static_cast<int>(ActionId::LiftDown) + 1;

// The curve commands each kind has.
enum class KindCommand { All, Mean, Hide, CopySrc };

// The per-kind actions, from one table: the registration of a kind and its curve commands.
ActionId StartAction(Kind kind);
ActionId KindAction(KindCommand command, Kind kind);
// The object name of an action ("a_MethodShow"); its tool button is named "Tool_" + this.
QString ActionName(ActionId id);

class MainActions : public QObject {
    Q_OBJECT
public:
    explicit MainActions(QObject* parent);

    // The action of an id. An id outside the table throws std::out_of_range, in every build.
    QAction* operator[](ActionId id) const;
    // The action by its object name; an unknown name throws std::out_of_range.
    QAction* operator[](const QString& name) const;
    QAction* startAction(Kind kind) const { return (*this)[StartAction(kind)]; }
    QAction* kindAction(KindCommand command, Kind kind) const { return (*this)[KindAction(command, kind)]; }
    const std::array<QAction*, kActionCount>& all() const { return actions_; }

private:
    std::array<QAction*, kActionCount> actions_{};
};

} // namespace kestro
