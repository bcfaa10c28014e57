#pragma once
// The progress panel shown over the main window while a run goes: step, repetition, remaining or
// elapsed seconds, the progress bar, the shaker panel and the buttons "Остановить" and "Пропустить".
#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kestro {

class MeasurementRun;

class ProgressPanel : public QFrame {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent = nullptr);
    // Follows the run's signals; the buttons call the run.
    void attach(MeasurementRun* run);

    QString stepName() const;
    QString repetitionText() const;
    QString timeText() const;
    int progressValue() const;
    int progressMaximum() const;
    bool vibrationShown() const;
    int shakerLevel() const { return level_; }
    QString shakerText() const;
    // One press of the shaker down (-1) or up (+1) button.
    void stepShaker(int delta);
    QPushButton* stopButton() const { return stop_; }
    QPushButton* skipButton() const { return skip_; }

signals:
    // A new level within 1..9 was chosen: it goes to the instrument.
    void shakerLevelRequested(int level);

private:
    QLabel* etapName_;
    QLabel* cycleCaption_;
    QLabel* cycleText_;
    QLabel* timeCaption_;
    QLabel* timeText_;
    QProgressBar* bar_;
    QFrame* vibr_;
    QLabel* vibrLevel_;
    QPushButton* stop_;
    QPushButton* skip_;
    int level_ = 1;
};

} // namespace kestro
