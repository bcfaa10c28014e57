#pragma once
// The verification of the analyser without its windows: the working folder "TempP", the
// verification method, and for each of the three points the washing, the registrations of the
// blank, the sample and the sample with addition through the workstation's run (each continuing
// when the instrument's work ends, by its signal), the result and the point's files. The wizard
// calls these steps as the engineer presses its buttons; the command line chains them.
#include "CalendarDate.h"
#include "PointCheck.h"
#include "VerificationConditions.h"
#include "archive/Experiment.h"
#include "method/MethodConstants.h"
#include "settings/ProgramFolder.h"

#include <QObject>
#include <functional>
#include <optional>
#include <string>

namespace kestro {

class MeasurementRun;
class Washing;

// What the engine drives: the measurement run and the washing of the workstation, and how a
// registration and a washing are started (the workstation's own start handlers, with their
// checks and windows; by default the run's and the washing's start).
struct VerificationIo {
    MeasurementRun* run = nullptr;
    Washing* washing = nullptr;
    std::function<bool(Kind kind)> startRun;
    std::function<bool()> startWashing;
};

class VerificationEngine : public QObject {
    Q_OBJECT
public:
    enum class Activity { None, Washing, Registration };

    VerificationEngine(Experiment& experiment, ProgramFolder folder, VerificationIo io, QObject* parent = nullptr);

    // The start: "TempP" emptied, the verification method loaded (FileError when it cannot be
    // read; nothing changed then), point 1.
    void begin();
    int point() const { return point_; }
    // All three points saved.
    bool complete() const { return complete_; }
    std::filesystem::path workFolder() const { return folder_ / files::kTempP; }

    // Leaving the conditions page: "if.dat". Throws FileError.
    void saveConditions(const VerificationConditions& c, CalendarDate today, const std::string& instrumentNumber,
                        const std::string& operatorName = "--");
    // Entering the washing page of the point: "Temp" emptied, the measurement data deleted.
    void enterPoint();
    // False when nothing was started (the instrument busy or not connected).
    bool startWashing();
    // The point's settings for the kind, then its registration; false when nothing was started.
    bool startRegistration(Kind kind);
    Activity activity() const { return activity_; }
    // Cancel: a registration in progress is stopped, a washing ended; nothing is reported after.
    void stop();
    // The result page of the point (the outcome is kept for savePoint).
    const PointOutcome& evaluate();
    const std::optional<PointOutcome>& outcome() const { return outcome_; }
    // Leaving the result page: the point's archive "p<k>.dat" and result file "r<k>.res"
    // (FileError when they cannot be written), then the next point (or the end after the third).
    // Refused (std::logic_error) before the point was evaluated or when its check could not be made.
    void savePoint();

signals:
    // A point begins (its solutions go into the cells).
    void pointEntered(int point);
    void washingFinished();
    // The registration ended; gotCurves: some channel holds curves of the kind.
    void registrationFinished(Kind kind, bool gotCurves);
    // Curves were chosen or evaluated: the windows draw them again.
    void experimentChanged();

private:
    void runEnded();

    Experiment& e_;
    ProgramFolder folder_;
    VerificationIo io_;
    int point_ = 1;
    bool complete_ = false;
    Activity activity_ = Activity::None;
    Kind pending_ = kBlank;
    std::optional<PointOutcome> outcome_;
};

} // namespace kestro
