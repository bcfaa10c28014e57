#pragma once
// "Подготовка рабочего электрода": the settings of the electrode preparation, the start/stop
// button and the running display. Hidden when closed, never destroyed: it keeps its settings.
#include <QDialog>
#include <QPoint>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kestro {

class MethodState;
class Preparation;
class Prompts;

class TTreatment : public QDialog {
    Q_OBJECT
public:
    TTreatment(Preparation& preparation, MethodState& method, Prompts& prompts, QWidget* parent = nullptr);

    // Shown with its top left corner at the given point (below the tool button "Подготовка").
    void showAt(std::optional<QPoint> globalTopLeft);
    // OKBtn: starts a preparation, or interrupts the running one.
    void okClick();

    QLineEdit* IsetEdit;
    QLineEdit* TsetEdit;
    QGroupBox* ChannelRadioGroup;
    QButtonGroup* channels;
    QGroupBox* AuxBox;
    QButtonGroup* electrodes; // 0 "2 электрода", 1 "3 электрода"
    QCheckBox* cbStirr;
    QSpinBox* VibrWEdit;
    QPushButton* OKBtn;
    QPushButton* CloseBtn;
    QLabel* OutputLabel;

    void done(int r) override;

signals:
    // The window closed: "Подготовка электрода" may be used again.
    void closedWindow();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void setRunningLook(bool running);
    void closing();

    Preparation& prep_;
    MethodState& method_;
    Prompts& prompts_;
    bool closed_ = true;
};

} // namespace kestro
