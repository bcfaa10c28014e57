/*
 * Connects the report actions to their commands: the analysis protocol filled from an RTF
 * template, the chart print dialog, and the data files. It also connects printing of the results
 * table from the results dialog. Every command runs inside host_.guarded. The public hooks
 * documentsFolder, openDocument, choosePrinter and runPrintDialog get their real behaviour in the
 * constructor and can be replaced afterwards. One QPrinter, created lazily, is shared by chart
 * printing and results printing, so a printer chosen for one carries over to the other.
 */
#include "ReportsController.h"

#include "DocumentsFolder.h"
#include "PrintDlg.h"
#include "ResultTablePrint.h"
#include "calc/ui/CalcDlg.h"
#include "common/Prompts.h"
#include "host/ui/MainWindowHost.h"
#include "reports/AnalysisProtocol.h"
#include "reports/DataFiles.h"
#include "reports/SaveTarget.h"

#include <QAction>
#include <QDate>
#include <QDesktopServices>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QUrl>
#include <stdexcept>

namespace kestro {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

ReportsController::ReportsController(MainWindowHost& host, Experiment& experiment, ProgramFolder folder,
                                     Prompts& prompts, ReportSources sources, QObject* parent)
    : QObject(parent), host_(host), experiment_(experiment), folder_(std::move(folder)), prompts_(prompts),
      sources_(std::move(sources)) {
    documentsFolder = DocumentsFolder();
    // This returns false when no application could open the file, and protocol then warns the
    // user.
    openDocument = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    choosePrinter = [this](QPrinter& p) {
        QPrintDialog dlg(&p, host_.window());
        return dlg.exec() == QDialog::Accepted;
    };
    runPrintDialog = [](TPrintDlg& dlg) { dlg.exec(); };

    // Each wired action is enabled, and its command runs through host_.guarded.
    auto wire = [this](ActionId id, void (ReportsController::*command)()) {
        QAction* a = host_.action(id);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this,
                [this, command] { host_.guarded([this, command] { (this->*command)(); }); });
    };
    wire(ActionId::ReportList, &ReportsController::protocol);
    wire(ActionId::ReportPrint, &ReportsController::print);
    wire(ActionId::AnalysDataFile, &ReportsController::dataFiles);
}

ReportsController::~ReportsController() = default;

QPrinter& ReportsController::printer() {
    // The printer is created on first use only, so startup does not touch any printer.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    return *printer_;
}

// Passing null clears the dialog, and printResults then does nothing.
void ReportsController::setResultsDialog(TCalcDlg* dialog) {
    results_ = dialog;
    if (!dialog) return;
    connect(dialog->printAction(), &QAction::triggered, this,
            [this] { host_.guarded([this] { printResults(); }); });
}

void ReportsController::fail(const QString& text) {
    prompts_.tell(tr("Ошибка").toStdString(), text.toStdString(), PromptIcon::Error);
}

void ReportsController::protocol() {
    // The same date string feeds the proposed file name and the protocol fields.
    const std::string date = QDate::currentDate().toString("dd.MM.yyyy").toStdString();
    SaveRequest r;
    r.title = tr("Сохранить протокол анализа").toStdString();
    r.filter = tr("Файлы rtf (*.rtf);;Любые файлы (*)").toStdString();
    r.folder = documentsFolder.toStdString();
    r.proposed = ProtocolProposedName(date);
    r.suffix = ".rtf";
    r.replaceTitle = tr("Подтверждение").toStdString();
    r.replaceText = tr("Файл \"%1\" уже существует.\nЗаменить его?").toStdString();
    const auto target = ChooseSaveTarget(prompts_, r);
    if (!target) return;

    const TMethodRec& method = experiment_.method().CurMethod;
    // The conditions source, when set, takes precedence over the conditions stored in the
    // experiment.
    const Conditions conditions = sources_.conditions ? sources_.conditions() : experiment_.conditions;
    ScriptedPrompts quiet;
    // This model only stands in when no results dialog is set: ProtocolFieldsOf then gets the
    // element names without results.
    CalcDlgModel none(quiet); // no results dialog: the element names without results
    const ProtocolFields fields =
        ProtocolFieldsOf(method, results_ ? results_->model() : none, conditions, date);
    // The template is chosen by the method's element count and read from the program folder.
    const std::filesystem::path templ = folder_ / ProtocolTemplateName(method.elementCount());
    const QString name = Q(PathToUtf8(templ));
    try {
        // TemplateError means the template could not be used, and FileError means writing the
        // protocol failed. The two get different messages.
        WriteProtocol(templ, *target, fields);
    } catch (const TemplateError& e) {
        using R = TemplateError::Reason;
        QString why;
        switch (e.reason()) {
        case R::Missing:
            why = tr("Шаблон протокола \"%1\" не найден.").arg(name);
            break;
        case R::NotRtf:
            why = tr("Шаблон протокола \"%1\" не является документом RTF.").arg(name);
            break;
        case R::Damaged:
            why = tr("Шаблон протокола \"%1\" повреждён (файл обрезан или испорчен).").arg(name);
            break;
        case R::WrongEncoding:
            why = tr("Шаблон протокола \"%1\" сохранён как текст UTF-8; сохраните его заново из текстового "
                     "редактора в формате RTF.")
                      .arg(name);
            break;
        case R::TooLarge:
            why = tr("Шаблон протокола \"%1\" слишком большой.").arg(name);
            break;
        case R::Unreadable:
            why = tr("Шаблон протокола \"%1\" не удаётся прочитать.").arg(name);
            break;
        }
        // Every reason ends with the same note that the protocol was not written.
        fail(why + "\n" + tr("Протокол не записан."));
        return;
    } catch (const FileError& e) {
        fail(tr("Не удалось записать протокол \"%1\".").arg(Q(PathToUtf8(*target))) + "\n" + Q(e.what()));
        return;
    }
    const QString file = Q(PathToUtf8(*target));
    // An empty hook or a failed open only brings a warning, because the protocol file is already
    // written.
    if (!openDocument || !openDocument(file))
        prompts_.tell(tr("Протокол анализа").toStdString(),
                      tr("Протокол записан в файл \"%1\", но открыть его не удалось: нет программы для "
                         "файлов RTF.")
                          .arg(file)
                          .toStdString(),
                      PromptIcon::Warning);
}

void ReportsController::print() {
    ChannelView& channels = host_.channels();
    const ChartForms forms{channels.chart(1), channels.chart(2), channels.chart(3)};
    TPrintDlg dlg(forms, printer(), prompts_, host_.window());
    // The dialog is placed below the print action when the host reports a point for it.
    if (const auto at = host_.pointBelow(ActionId::ReportPrint)) dlg.move(*at);
    runPrintDialog(dlg);
    // The charts are refreshed after the dialog closes, whatever it returned.
    channels.refreshAll();
}

void ReportsController::printResults() {
    if (!results_) return;
    // The user confirms first, and only then does the printer dialog open; declining either one
    // prints nothing.
    if (prompts_.ask(tr("Подтверждение").toStdString(),
                     tr("Печать таблицы результатов. Подтверждаем?").toStdString(), kYes | kNo,
                     PromptIcon::Question) != PromptAnswer::Yes)
        return;
    if (!choosePrinter || !choosePrinter(printer())) return;
    const CalcDlgModel& m = results_->model();
    // When no object is chosen, CalcDlgModel::kNoObject takes the place of the object's text.
    const ResultPrintContext context{
        experiment_.method().CurMethod.MethodName.str(),
        m.objectChosen() ? m.objectText() : CalcDlgModel::kNoObject, experiment_.ArchiveName(),
        QDateTime::currentDateTime().toString("dd.MM.yy, hh:mm:ss").toStdString()};
    const QTableWidget* grid = results_->grid();
    ResultGridShape shape;
    // Example: a grid 600 wide with a 1-pixel frame gives 598. A grid no wider than its two frames
    // leaves the shape's default width.
    if (grid->width() > 2 * grid->frameWidth()) shape.width = grid->width() - 2 * grid->frameWidth();
    shape.rowHeight = TCalcDlg::kDefaultRowHeight;
    shape.screenDpi = grid->logicalDpiX();
    try {
        PrintResultTable(printer(), m, shape, ResultPrintLinesOf(context), grid->palette(), grid->font());
    } catch (const std::runtime_error&) {
        fail(tr("Не удалось начать печать на принтере \"%1\".").arg(printer().printerName()));
    }
}

void ReportsController::dataFiles() {
    // The default target is the archive folder under the program folder. A last archive whose
    // parent is an existing directory replaces it: "D:/data/x.arc" gives "D:/data".
    std::filesystem::path target = folder_ / files::kArchive;
    if (const std::string last = sources_.lastArchive ? sources_.lastArchive() : std::string();
        !last.empty()) {
        std::error_code ec;
        const auto parent = PathFromUtf8(last).parent_path();
        if (!parent.empty() && std::filesystem::is_directory(parent, ec)) target = parent;
    }
    // The comment source, when set, takes precedence over the experiment's own comment.
    const std::string comment = sources_.comment ? sources_.comment() : experiment_.Comment();
    try {
        WriteDataFiles(target, experiment_, comment);
    } catch (const FileError& e) {
        fail(tr("Не удалось записать файлы данных в папку \"%1\".").arg(Q(PathToUtf8(target))) + "\n" +
             Q(e.what()));
        return;
    }
    // Success is shown only in the status bar; no dialog is opened.
    host_.setStatusText(tr("Файлы данных записаны в папку \"%1\"").arg(Q(PathToUtf8(target))));
}

} // namespace kestro
