#pragma once
// "Параметры добавки": volume and concentration of the addition of each element in the three
// channels, and "Оптимум", the proposal from the recorded sample signal.
#include "ParamsDlg.h"

#include <functional>

class QLabel;
class QPushButton;

namespace kestro {

class TPAddDlg : public TParamsDlg {
    Q_OBJECT
public:
    TPAddDlg(Experiment& experiment, Prompts& prompts, QWidget* parent = nullptr);

    // Whether the means come from the mean curves ("Расчет по \"средним\"" of the results dialog).
    void setUseMeanCurve(std::function<bool()> f) { useMeanCurve_ = std::move(f); }
    // "Оптимум": the advice proposed into the grid; "Ок" stores it.
    void btnOptimumClick();
    int accumulationTime() const { return advisor_.AccumulationTime; }

private:
    ParamsGrid buildGrid() override;
    void fitGeometry() override;
    QWidget* captionIndent_ = nullptr;
    std::array<QLabel*, 3> captions_{};
    AdditionAdvisor advisor_; // keeps AccumulationTime between proposals
    std::function<bool()> useMeanCurve_;
};

} // namespace kestro
