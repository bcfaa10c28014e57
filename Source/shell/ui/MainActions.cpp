/*
 * Builds every main-window QAction once, in the constructor, and keeps them in a hash keyed by
 * object name. All later lookups go through that hash. Per-kind names are composed as a prefix
 * plus a suffix from kKindSuffix, indexed by the kind's value. startAction and kindAction compose
 * names the same way, so construction and lookup must share that table. The actions are children
 * of this object and live as long as it does.
 */
#include "MainActions.h"

#include <QtGlobal>

namespace kestro {

namespace {
// Suffixes of the per-kind action names, indexed by kind.
constexpr const char* kKindSuffix[kKindCount] = {"Blank", "Std", "Sample", "Add"};
} // namespace

MainActions::MainActions(QObject* parent) : QObject(parent) {
    add("a_MethodShow", "Текущая методика", Qt::Key_F4);
    add("a_MethodLoad", "Загрузить методику", Qt::Key_F2);
    add("a_MethodSave", "Сохранить методику", Qt::Key_F3);
    add("a_MethodP_Edit", "Редактирование методики поверки");
    add("a_MeasurePrepare", "Подготовка электрода", Qt::Key_F5);
    add("a_MeasureWash", "Отмывка ячеек", QKeySequence("Ctrl+W"));
    add("a_MeasureStartBlank", "Регистрация фона", QKeySequence("Ctrl+1"));
    add("a_MeasureStartSample", "Регистрация пробы", QKeySequence("Ctrl+2"));
    add("a_MeasureStartAdd", "Регистрация добавки", QKeySequence("Ctrl+3"));
    add("a_MeasureStartStd", "Регистрация стандарта", QKeySequence("Ctrl+4"));
    add("a_MeasureOptionsSample", "Параметры пробы");
    add("a_MeasureOptionsAdd", "Параметры добавки");
    add("a_MeasureOptionsStd", "Параметры стандарта");
    add("a_MethodP", "Мастер поверки");
    // These toggles are checkable, so their handlers can read the new on/off state after a
    // trigger.
    add("a_AnalysCurent", "Остаточный ток", Qt::Key_F6)->setCheckable(true);
    add("a_AnalysRazn", "Разнос кривых", Qt::Key_F7)->setCheckable(true);
    add("a_AnalysTable", "Таблицы данных", Qt::Key_F8)->setCheckable(true);
    add("a_AnalysFP", "Фон как Проба", Qt::Key_F12);
    add("a_AnalysCopyMark", "Копирование маркеров", QKeySequence("Ctrl+A"));
    add("a_AnalysTypeLine", "Мягкая линия остаточного тока")->setCheckable(true);
    // Four actions are made per kind. For the sample kind, the suffix gives a_AnalysAllSample,
    // a_AnalysMeanSample, a_AnalysHideSample and a_AnalysCopySrcSample, which are exactly the
    // names kindAction rebuilds.
    for (Kind kind : kKinds) {
        QString s = kKindSuffix[kind];
        add("a_AnalysAll" + s, "Исходные");
        add("a_AnalysMean" + s, "Средняя");
        add("a_AnalysHide" + s, "Скрыть");
        add("a_AnalysCopySrc" + s, "Скопировать исходные в буфер");
    }
    add("a_AnalysAllToSource", "Все привести к исходным");
    add("a_AnalysAllMean", "Все усреднить");
    add("a_AnalysAutoExclude", "Автоисключение");
    add("a_AnalysCopyBlank", "Скопировать  в буфер");
    add("a_AnalysDataFile", "Сформировать файл данных");
    add("a_ArchiveClose", "Удалить данные измерения", QKeySequence("Ctrl+Q"));
    add("a_ReportMath", "Расчёт концентрации", Qt::Key_F9);
    add("a_ReportList", "Протокол", Qt::Key_F10);
    add("a_ReportPrint", "Печать", QKeySequence("Ctrl+P"));
    add("a_ArchiveOpen", "Открыть", QKeySequence("Ctrl+O"));
    add("a_ArchiveSave", "Сохранить", QKeySequence("Ctrl+S"));
    add("a_ArchiveRestore", "Вернуть", QKeySequence("Ctrl+R"));
    add("a_OpenMst", "Открыть поверку");
    add("a_ChannelVert", "Упорядочить каналы");
    add("a_ChannelA", "Канал А")->setCheckable(true);
    add("a_ChannelB", "Канал B")->setCheckable(true);
    add("a_ChannelC", "Канал С")->setCheckable(true);
    add("a_OptionsDevice", "Панель приборов")->setCheckable(true);
    add("a_OptionsColors", "Цвета кривых");
    add("a_HelpAbout", "О программе");
    add("a_HelpBook", "Руководство пользователя", Qt::Key_F1);
    add("a_HelpDevice", "О приборе");
    add("a_HelpUpdate", "Проверить новую версию");
    add("a_DebugLog", "Вкл/выкл служебный отчёт");
    add("a_DebugRun", "Служебный запуск");
    add("a_DebugNoDraw", "Отключить визуализацию")->setCheckable(true);
    add("a_LiftUp", "Поднять");
    add("a_LiftDown", "Опустить");
}

// A name added twice replaces the first entry in the hash. The earlier QAction still stays alive
// as a child of this object.
QAction* MainActions::add(const QString& name, const QString& caption, const QKeySequence& shortcut) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    // The default empty sequence leaves the action without any shortcut.
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    actions_.insert(name, a);
    return a;
}

// QHash::value gives nullptr for an unknown name. Q_ASSERT_X stops on it only in debug builds;
// without debug checks, the nullptr reaches the caller.
QAction* MainActions::operator[](const QString& name) const {
    QAction* a = actions_.value(name);
    Q_ASSERT_X(a, "MainActions", qPrintable("no action " + name));
    return a;
}

// kStandard gives a_MeasureStartStd, matching the name the constructor gave the standard's
// registration action.
QAction* MainActions::startAction(Kind kind) const {
    return (*this)[QString("a_MeasureStart") + kKindSuffix[kind]];
}

// command is the middle of the name: "Mean" with the sample kind gives a_AnalysMeanSample.
QAction* MainActions::kindAction(const QString& command, Kind kind) const {
    return (*this)["a_Analys" + command + kKindSuffix[kind]];
}

} // namespace kestro
