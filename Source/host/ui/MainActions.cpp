/*
 * Describes every main-window command in one constexpr table, with one row per ActionId in id
 * order; static asserts check both, so an id indexes the table directly. The constructor creates
 * one QAction per row, with its translated caption, optional shortcut and checkable flag, then
 * disables the commands in kWithoutWindow. A second table, indexed by Kind, maps each measurement
 * kind to its registration and curve actions. Lookups by id, kind or command are range-checked and
 * throw std::out_of_range, and so does lookup by an unknown object name.
 */
#include "MainActions.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <stdexcept>

namespace kestro {

namespace {

// One row of the action table. The name becomes the object name, and the caption is only marked
// for translation here; it is translated when the action is created.
struct ActionSpec {
    ActionId id;
    const char* name;
    const char* caption;
    const char* shortcut; // QKeySequence text; empty: none
    // True for actions that keep an on/off state, such as the analysis views, the channel toggles
    // and the instrument panel.
    bool checkable;
};

// One row per action, in the order of ActionId.
constexpr ActionSpec kActions[] = {
    {ActionId::MethodShow, "a_MethodShow", QT_TRANSLATE_NOOP("MainActions", "Текущая методика"), "F4", false},
    {ActionId::MethodLoad, "a_MethodLoad", QT_TRANSLATE_NOOP("MainActions", "Загрузить методику"), "F2",
     false},
    {ActionId::MethodSave, "a_MethodSave", QT_TRANSLATE_NOOP("MainActions", "Сохранить методику"), "F3",
     false},
    {ActionId::MethodP_Edit, "a_MethodP_Edit",
     QT_TRANSLATE_NOOP("MainActions", "Редактирование методики поверки"), "", false},
    {ActionId::MethodP, "a_MethodP", QT_TRANSLATE_NOOP("MainActions", "Мастер поверки"), "", false},
    {ActionId::MeasurePrepare, "a_MeasurePrepare", QT_TRANSLATE_NOOP("MainActions", "Подготовка электрода"),
     "F5", false},
    {ActionId::MeasureWash, "a_MeasureWash", QT_TRANSLATE_NOOP("MainActions", "Отмывка ячеек"), "Ctrl+W",
     false},
    {ActionId::MeasureStartBlank, "a_MeasureStartBlank", QT_TRANSLATE_NOOP("MainActions", "Регистрация фона"),
     "Ctrl+1", false},
    {ActionId::MeasureStartStd, "a_MeasureStartStd",
     QT_TRANSLATE_NOOP("MainActions", "Регистрация стандарта"), "Ctrl+4", false},
    {ActionId::MeasureStartSample, "a_MeasureStartSample",
     QT_TRANSLATE_NOOP("MainActions", "Регистрация пробы"), "Ctrl+2", false},
    {ActionId::MeasureStartAdd, "a_MeasureStartAdd", QT_TRANSLATE_NOOP("MainActions", "Регистрация добавки"),
     "Ctrl+3", false},
    {ActionId::MeasureOptionsSample, "a_MeasureOptionsSample",
     QT_TRANSLATE_NOOP("MainActions", "Параметры пробы"), "", false},
    {ActionId::MeasureOptionsAdd, "a_MeasureOptionsAdd",
     QT_TRANSLATE_NOOP("MainActions", "Параметры добавки"), "", false},
    {ActionId::MeasureOptionsStd, "a_MeasureOptionsStd",
     QT_TRANSLATE_NOOP("MainActions", "Параметры стандарта"), "", false},
    {ActionId::AnalysCurent, "a_AnalysCurent", QT_TRANSLATE_NOOP("MainActions", "Остаточный ток"), "F6",
     true},
    {ActionId::AnalysRazn, "a_AnalysRazn", QT_TRANSLATE_NOOP("MainActions", "Разнос кривых"), "F7", true},
    {ActionId::AnalysTable, "a_AnalysTable", QT_TRANSLATE_NOOP("MainActions", "Таблицы данных"), "F8", true},
    {ActionId::AnalysFP, "a_AnalysFP", QT_TRANSLATE_NOOP("MainActions", "Фон как Проба"), "F12", false},
    {ActionId::AnalysCopyMark, "a_AnalysCopyMark", QT_TRANSLATE_NOOP("MainActions", "Копирование маркеров"),
     "Ctrl+A", false},
    {ActionId::AnalysTypeLine, "a_AnalysTypeLine",
     QT_TRANSLATE_NOOP("MainActions", "Мягкая линия остаточного тока"), "", true},
    {ActionId::AnalysAllBlank, "a_AnalysAllBlank", QT_TRANSLATE_NOOP("MainActions", "Исходные"), "", false},
    {ActionId::AnalysAllStd, "a_AnalysAllStd", QT_TRANSLATE_NOOP("MainActions", "Исходные"), "", false},
    {ActionId::AnalysAllSample, "a_AnalysAllSample", QT_TRANSLATE_NOOP("MainActions", "Исходные"), "", false},
    {ActionId::AnalysAllAdd, "a_AnalysAllAdd", QT_TRANSLATE_NOOP("MainActions", "Исходные"), "", false},
    {ActionId::AnalysMeanBlank, "a_AnalysMeanBlank", QT_TRANSLATE_NOOP("MainActions", "Средняя"), "", false},
    {ActionId::AnalysMeanStd, "a_AnalysMeanStd", QT_TRANSLATE_NOOP("MainActions", "Средняя"), "", false},
    {ActionId::AnalysMeanSample, "a_AnalysMeanSample", QT_TRANSLATE_NOOP("MainActions", "Средняя"), "",
     false},
    {ActionId::AnalysMeanAdd, "a_AnalysMeanAdd", QT_TRANSLATE_NOOP("MainActions", "Средняя"), "", false},
    {ActionId::AnalysHideBlank, "a_AnalysHideBlank", QT_TRANSLATE_NOOP("MainActions", "Скрыть"), "", false},
    {ActionId::AnalysHideStd, "a_AnalysHideStd", QT_TRANSLATE_NOOP("MainActions", "Скрыть"), "", false},
    {ActionId::AnalysHideSample, "a_AnalysHideSample", QT_TRANSLATE_NOOP("MainActions", "Скрыть"), "", false},
    {ActionId::AnalysHideAdd, "a_AnalysHideAdd", QT_TRANSLATE_NOOP("MainActions", "Скрыть"), "", false},
    {ActionId::AnalysCopySrcBlank, "a_AnalysCopySrcBlank",
     QT_TRANSLATE_NOOP("MainActions", "Скопировать исходные в буфер"), "", false},
    {ActionId::AnalysCopySrcStd, "a_AnalysCopySrcStd",
     QT_TRANSLATE_NOOP("MainActions", "Скопировать исходные в буфер"), "", false},
    {ActionId::AnalysCopySrcSample, "a_AnalysCopySrcSample",
     QT_TRANSLATE_NOOP("MainActions", "Скопировать исходные в буфер"), "", false},
    {ActionId::AnalysCopySrcAdd, "a_AnalysCopySrcAdd",
     QT_TRANSLATE_NOOP("MainActions", "Скопировать исходные в буфер"), "", false},
    {ActionId::AnalysAllToSource, "a_AnalysAllToSource",
     QT_TRANSLATE_NOOP("MainActions", "Все привести к исходным"), "", false},
    {ActionId::AnalysAllMean, "a_AnalysAllMean", QT_TRANSLATE_NOOP("MainActions", "Все усреднить"), "",
     false},
    {ActionId::AnalysAutoExclude, "a_AnalysAutoExclude", QT_TRANSLATE_NOOP("MainActions", "Автоисключение"),
     "", false},
    {ActionId::AnalysCopyBlank, "a_AnalysCopyBlank", QT_TRANSLATE_NOOP("MainActions", "Скопировать  в буфер"),
     "", false},
    {ActionId::AnalysDataFile, "a_AnalysDataFile",
     QT_TRANSLATE_NOOP("MainActions", "Сформировать файл данных"), "", false},
    {ActionId::ArchiveClose, "a_ArchiveClose", QT_TRANSLATE_NOOP("MainActions", "Удалить данные измерения"),
     "Ctrl+Q", false},
    {ActionId::ArchiveOpen, "a_ArchiveOpen", QT_TRANSLATE_NOOP("MainActions", "Открыть"), "Ctrl+O", false},
    {ActionId::ArchiveSave, "a_ArchiveSave", QT_TRANSLATE_NOOP("MainActions", "Сохранить"), "Ctrl+S", false},
    {ActionId::ArchiveRestore, "a_ArchiveRestore", QT_TRANSLATE_NOOP("MainActions", "Вернуть"), "Ctrl+R",
     false},
    {ActionId::OpenMst, "a_OpenMst", QT_TRANSLATE_NOOP("MainActions", "Открыть поверку"), "", false},
    {ActionId::ReportMath, "a_ReportMath", QT_TRANSLATE_NOOP("MainActions", "Расчёт концентрации"), "F9",
     false},
    {ActionId::ReportList, "a_ReportList", QT_TRANSLATE_NOOP("MainActions", "Протокол"), "F10", false},
    {ActionId::ReportPrint, "a_ReportPrint", QT_TRANSLATE_NOOP("MainActions", "Печать"), "Ctrl+P", false},
    {ActionId::ReportControlChart, "a_ReportControlChart", QT_TRANSLATE_NOOP("MainActions", "Контрольная карта"),
     "", false},
    {ActionId::ChannelVert, "a_ChannelVert", QT_TRANSLATE_NOOP("MainActions", "Упорядочить каналы"), "",
     false},
    {ActionId::ChannelA, "a_ChannelA", QT_TRANSLATE_NOOP("MainActions", "Канал А"), "", true},
    {ActionId::ChannelB, "a_ChannelB", QT_TRANSLATE_NOOP("MainActions", "Канал B"), "", true},
    {ActionId::ChannelC, "a_ChannelC", QT_TRANSLATE_NOOP("MainActions", "Канал С"), "", true},
    {ActionId::OptionsDevice, "a_OptionsDevice", QT_TRANSLATE_NOOP("MainActions", "Панель приборов"), "",
     true},
    {ActionId::OptionsColors, "a_OptionsColors", QT_TRANSLATE_NOOP("MainActions", "Цвета кривых"), "", false},
    {ActionId::HelpAbout, "a_HelpAbout", QT_TRANSLATE_NOOP("MainActions", "О программе"), "", false},
    {ActionId::HelpBook, "a_HelpBook", QT_TRANSLATE_NOOP("MainActions", "Руководство пользователя"), "F1",
     false},
    {ActionId::HelpDevice, "a_HelpDevice", QT_TRANSLATE_NOOP("MainActions", "О приборе"), "", false},
    {ActionId::HelpUpdate, "a_HelpUpdate", QT_TRANSLATE_NOOP("MainActions", "Проверить новую версию"), "",
     false},
    {ActionId::DebugLog, "a_DebugLog", QT_TRANSLATE_NOOP("MainActions", "Вкл/выкл служебный отчёт"), "",
     false},
    {ActionId::DebugRun, "a_DebugRun", QT_TRANSLATE_NOOP("MainActions", "Служебный запуск"), "", false},
    {ActionId::DebugNoDraw, "a_DebugNoDraw", QT_TRANSLATE_NOOP("MainActions", "Отключить визуализацию"), "",
     true},
    {ActionId::LiftUp, "a_LiftUp", QT_TRANSLATE_NOOP("MainActions", "Поднять"), "", false},
    {ActionId::LiftDown, "a_LiftDown", QT_TRANSLATE_NOOP("MainActions", "Опустить"), "", false},
};
// Adding an ActionId without a row, or a row without an id, fails the build here.
static_assert(std::size(kActions) == kActionCount, "one row per action id");

// This runs at compile time through the static_assert below. If two rows were swapped,
// kActions[i].id would not equal i and the build would fail, so kActions[i] is always the row of
// id i.
constexpr bool RowsInIdOrder() {
    for (int i = 0; i < kActionCount; ++i)
        if (static_cast<int>(kActions[i].id) != i) return false;
    return true;
}
static_assert(RowsInIdOrder(), "rows in the order of ActionId");

// Commands that need a controller of their own (the analysis protocol, printing, the data export
// files): shown, but disabled until their controller takes
// them, so that no command is offered that does nothing.
constexpr ActionId kWithoutWindow[] = {ActionId::ReportList, ActionId::ReportPrint, ActionId::AnalysDataFile};

// The per-kind actions, indexed by kind.
struct KindActionIds {
    // Each field holds the action for one per-kind command: registration, source curves, mean,
    // hide and copy of the source curves.
    ActionId start, all, mean, hide, copySrc;
};
// Row k belongs to the Kind whose value is k; the rows are in the order Blank, Std, Sample, Add.
constexpr KindActionIds kKindActions[kKindCount] = {
    {ActionId::MeasureStartBlank, ActionId::AnalysAllBlank, ActionId::AnalysMeanBlank,
     ActionId::AnalysHideBlank, ActionId::AnalysCopySrcBlank},
    {ActionId::MeasureStartStd, ActionId::AnalysAllStd, ActionId::AnalysMeanStd, ActionId::AnalysHideStd,
     ActionId::AnalysCopySrcStd},
    {ActionId::MeasureStartSample, ActionId::AnalysAllSample, ActionId::AnalysMeanSample,
     ActionId::AnalysHideSample, ActionId::AnalysCopySrcSample},
    {ActionId::MeasureStartAdd, ActionId::AnalysAllAdd, ActionId::AnalysMeanAdd, ActionId::AnalysHideAdd,
     ActionId::AnalysCopySrcAdd},
};

// Guards against a Kind cast from an out-of-range integer; for example, a value of 4 or -1 throws
// instead of reading past the table.
const KindActionIds& KindRow(Kind kind) {
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kKindCount) throw std::out_of_range("no measurement kind " + std::to_string(k));
    return kKindActions[k];
}

// Every lookup by id passes through here, so an id cast from an integer outside 0..kActionCount-1
// throws in every build, not only in debug builds.
const ActionSpec& Spec(ActionId id) {
    const int i = static_cast<int>(id);
    if (i < 0 || i >= kActionCount) throw std::out_of_range("no main window action " + std::to_string(i));
    return kActions[i];
}

} // namespace

// The registration action of a kind, for example MeasureStartSample for the sample kind.
ActionId StartAction(Kind kind) {
    return KindRow(kind).start;
}

// The switch names every KindCommand. Only a value cast from outside the enumerators reaches the
// throw below.
ActionId KindAction(KindCommand command, Kind kind) {
    const KindActionIds& r = KindRow(kind);
    switch (command) {
    case KindCommand::All:
        return r.all;
    case KindCommand::Mean:
        return r.mean;
    case KindCommand::Hide:
        return r.hide;
    case KindCommand::CopySrc:
        return r.copySrc;
    }
    throw std::out_of_range("no curve command " + std::to_string(static_cast<int>(command)));
}

// The names are plain ASCII literals, so Latin-1 decoding gives them unchanged.
QString ActionName(ActionId id) {
    return QString::fromLatin1(Spec(id).name);
}

// Every action is created with this object as parent, so the actions live exactly as long as the
// MainActions.
MainActions::MainActions(QObject* parent) : QObject(parent) {
    for (const ActionSpec& s : kActions) {
        // The caption is translated at run time under the same "MainActions" context it was marked
        // with.
        auto* a = new QAction(QCoreApplication::translate("MainActions", s.caption), this);
        a->setObjectName(s.name);
        // An empty shortcut string leaves the action without one.
        if (*s.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(s.shortcut)));
        a->setCheckable(s.checkable);
        // Because the rows are in id order, this slot is also the row's position in the table.
        actions_[static_cast<std::size_t>(s.id)] = a;
    }
    // These commands start disabled; enabling them is left to whoever takes them.
    for (ActionId id : kWithoutWindow)
        (*this)[id]->setEnabled(false);
}

QAction* MainActions::operator[](ActionId id) const {
    // Spec(id).id always equals id; going through Spec adds the range check and the throw.
    return actions_[static_cast<std::size_t>(Spec(id).id)];
}

QAction* MainActions::operator[](const QString& name) const {
    // A linear search over all actions that returns the first whose object name matches. A name
    // that matches no action falls through to the throw.
    for (QAction* a : actions_)
        if (a->objectName() == name) return a;
    throw std::out_of_range("no main window action " + name.toStdString());
}

} // namespace kestro
