#pragma once
// The instrument operations beside the measurement run, tied to the main window: washing
// ("Отмывка ячеек"), electrode preparation ("Подготовка электрода"), the shaker buttons of the
// progress panel and the service run ("Служебный запуск").
#include "run/Preparation.h"
#include "run/ServiceRun.h"
#include "run/ShakerControl.h"
#include "run/Washing.h"

#include <QObject>
#include <memory>

namespace kestro {

class FormStorage;
class Link;
class MainWindowHost;
class Prompts;
class RunController;
class TElectrTimer;
class TFormRun;
class TTreatment;
class WorkstationSession;

class OperationsController : public QObject {
    Q_OBJECT
public:
    OperationsController(MainWindowHost& host, RunController& run, WorkstationSession& session,
                         Prompts& prompts, Link* link, QObject* parent = nullptr);
    ~OperationsController() override;

    Washing& washing() { return *washing_; }
    Preparation& preparation() { return *preparation_; }
    ShakerControl& shaker() { return *shaker_; }
    ServiceRun& serviceRun() { return *service_; }
    TElectrTimer* washWindow() const { return washWindow_; }
    TTreatment* treatmentWindow() const { return treatment_; }
    TFormRun* serviceWindow() const { return serviceWindow_; }

    // Wash: also called by the verification wizard's washing button.
    void wash();
    // "Подготовка электрода".
    void prepare();
    // "Служебный запуск": the service window, modal; the channel windows are arranged around it.
    void openServiceRun();

signals:
    // For the communication log: lines of the service run, and when it is emptied or hidden.
    void logLine(const QString& line);
    void logCleared();
    void logHidden();

private:
    void setHeadButtons(bool enabled);
    void instrumentStateChanged();

    MainWindowHost& host_;
    RunController& run_;
    WorkstationSession& session_;
    Prompts& prompts_;
    Link* link_;
    std::unique_ptr<Washing> washing_;
    std::unique_ptr<Preparation> preparation_;
    std::unique_ptr<ShakerControl> shaker_;
    std::unique_ptr<ServiceRun> service_;
    std::unique_ptr<FormStorage> fRun_;
    TElectrTimer* washWindow_ = nullptr;
    TTreatment* treatment_ = nullptr;
    TFormRun* serviceWindow_ = nullptr;
};

} // namespace kestro
