#pragma once
// "Служебный запуск": the service run window, modal. The four stages, the working time, the
// elapsed and end time; its values are kept in "FRun.ini" under the window's name.
#include "run/ServiceRun.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kestro {

class FormStorage;

class TFormRun : public QDialog {
    Q_OBJECT
public:
    // `storage` is "FRun.ini"; `busy` tells whether a run, washing or preparation holds the
    // instrument (the service run then does not start).
    TFormRun(ServiceRun& run, FormStorage& storage, std::function<bool()> busy, QWidget* parent = nullptr);

    ServiceRunSettings settings() const;

    QSpinBox* Edit_Time;
    std::array<QLabel*, 4> E{};
    std::array<QSpinBox*, 4> Edit_Time_e{};
    std::array<QCheckBox*, 4> Check_UV{};
    std::array<QCheckBox*, 4> Check_P{};
    std::array<QCheckBox*, 4> Check_V{};
    std::array<QSpinBox*, 4> Edit_Vibr{};
    QLabel* Label_Time;
    QLabel* Label_EndTime;
    QPlainTextEdit* MemoError;
    QPushButton* StartButton;
    QPushButton* StopButton;
    QPushButton* CloseButton;

    void startClick();
    void done(int r) override;

private:
    void restore();
    void store();
    void showStage(int stage);
    void showIdle();

    ServiceRun& run_;
    FormStorage& storage_;
    std::function<bool()> busy_;
};

} // namespace kestro
