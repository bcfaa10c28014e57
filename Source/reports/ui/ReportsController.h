#pragma once
// Ties the documents of an analysis to the main window: "Протокол" (F10, also on the results
// dialog's tool bar) writes the RTF protocol and opens it, "Печать" (Ctrl+P) opens the print
// dialog of the charts, the results dialog's "Печать" prints the result table and "Сформировать
// файл данных" writes the export files beside the archive opened last. Every rule lives in the
// reports core; this holds the wiring, the printer and the questions.
#include "archive/Experiment.h"
#include "settings/ProgramFolder.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QPrinter;

namespace kestro {

class MainWindowHost;
class Prompts;
class TCalcDlg;
class TPrintDlg;

// What the main window's fields hold at the moment of a command.
struct ReportSources {
    std::function<Conditions()> conditions; // "Температура", "Атм. давление", "Отн. влажность"
    std::function<std::string()> comment;     // the experiment comment, as typed
    std::function<std::string()> lastArchive; // the path of the archive opened or saved last
};

class ReportsController : public QObject {
    Q_OBJECT
public:
    ReportsController(MainWindowHost& host, Experiment& experiment, ProgramFolder folder, Prompts& prompts,
                      ReportSources sources, QObject* parent = nullptr);
    ~ReportsController() override;

    // The results dialog whose table the protocol and the table printout take.
    void setResultsDialog(TCalcDlg* dialog);

    // "Протокол": the save dialog in the documents folder, the protocol written, then opened.
    void protocol();
    // "Печать": the print dialog under its tool button; the charts are drawn again afterwards.
    void print();
    // The results dialog's "Печать": the question, the printer, the table on one page.
    void printResults();
    // "Сформировать файл данных".
    void dataFiles();

    // The printer of the printouts, made at its first use (making it asks the print system for
    // its printers, which the start of the workstation does not wait for).
    QPrinter& printer();
    // The folder the protocol is proposed in (the user's documents folder).
    QString documentsFolder;
    // Opens a written document in the desktop's program for it (QDesktopServices by default).
    std::function<bool(const QString& file)> openDocument;
    // Lets the user choose the printer of the table printout (Qt's print dialog by default).
    std::function<bool(QPrinter& printer)> choosePrinter;
    // Shows the print dialog modally (exec by default; tests drive it themselves).
    std::function<void(TPrintDlg& dialog)> runPrintDialog;

private:
    void fail(const QString& text);

    MainWindowHost& host_;
    Experiment& experiment_;
    ProgramFolder folder_;
    Prompts& prompts_;
    ReportSources sources_;
    TCalcDlg* results_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace kestro
