#pragma once
// "Параметры пробы": aliquot, mineralisate and sample size of the three channels and the unit of
// the results.
#include "ParamsDlg.h"

class QComboBox;

namespace kestro {

class TPSampleDlg : public TParamsDlg {
    Q_OBJECT
public:
    TPSampleDlg(Experiment& experiment, Prompts& prompts, QWidget* parent = nullptr);

    QComboBox* dimBox() const { return DimBox; }
    // The unit text chosen in the box ("" when none).

protected:
    ParamsGrid buildGrid() override;
    void afterFill() override;
    void fitGeometry() override;

private:
    void DimBoxChange(int index);
    QComboBox* DimBox = nullptr;
};

} // namespace kestro
