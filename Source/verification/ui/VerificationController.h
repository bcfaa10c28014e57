#pragma once
// "Мастер поверки" and "Открыть поверку" in the main window. The wizard runs in a panel of the
// main window with the tool bar and six menus hidden; its pages follow the wizard model, its
// washing and registrations run through the workstation's run and washing (each page continuing
// on their end signals), the result page checks the point, and the points, the bundle and the
// report are written by the verification engine and core. A reopened bundle shows in a panel of
// its own whose point buttons load the point's curves.
#include "verification/VerificationEngine.h"
#include "verification/WizardModel.h"

#include <QObject>
#include <QString>
#include <functional>

class QDockWidget;

namespace kestro {

class MainWindowHost;
class Prompts;
class VerificationPanel;
class VerificationWizard;

class VerificationController : public QObject {
    Q_OBJECT
public:
    VerificationController(MainWindowHost& host, Experiment& experiment, ProgramFolder folder,
                           Prompts& prompts, VerificationIo io, QObject* parent = nullptr);
    ~VerificationController() override;

    // "Мастер поверки": the wizard from its first page and point 1.
    void start();
    // "Открыть поверку": a bundle chosen, unpacked into "TempP" and shown in the panel.
    void openBundle();
    // The same for a bundle already named (a ".pov" file handed to the program at start).
    void openBundleFile(const std::string& file);
    bool running() const { return running_; }

    // The wizard and the panel with their docks are made when first needed: the workstation
    // starts without laying them out.
    VerificationWizard* wizard();
    VerificationPanel* panel();
    VerificationEngine& engine() { return engine_; }
    const WizardModel& model() const { return model_; }

    // The connected analyser's number ("---" when none).
    std::function<QString()> instrumentNumber;
    // The day of the verification (the date bounds, "if.dat", the proposed names).
    std::function<CalendarDate()> today;
    // Where the report is proposed (the user's documents folder).
    QString documentsFolder;
    // Opens a written report in the desktop's program for RTF files.
    std::function<bool(const QString& file)> openDocument;

signals:
    // The wizard was closed (finished or cancelled).
    void closed();

private:
    void refresh();
    // The residual-current view of every channel window, through the main window's action so the
    // action and the windows stay in step.
    void showResidualCurrent(bool on);
    void validate();
    void next();
    void back();
    void repeatPoint();
    void cancel();
    void close();
    void enterPoint();
    void enterResult();
    void wash();
    void registerKind(Kind kind);
    void saveBundle();
    void writeReport();
    void loadPoint(int point);
    void fail(const QString& text);

    MainWindowHost& host_;
    Experiment& experiment_;
    ProgramFolder folder_;
    Prompts& prompts_;
    VerificationEngine engine_;
    WizardModel model_;
    VerificationWizard* wizard_ = nullptr;
    VerificationPanel* panel_ = nullptr;
    QDockWidget* wizardDock_ = nullptr;
    QDockWidget* panelDock_ = nullptr;
    bool running_ = false;
};

} // namespace kestro
