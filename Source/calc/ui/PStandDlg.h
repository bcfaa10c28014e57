#pragma once
// "Параметры стандарта": the volume of standard solution and its concentration of each element.
#include "ParamsDlg.h"

namespace kestro {

class TPStandDlg : public TParamsDlg {
    Q_OBJECT
public:
    TPStandDlg(Experiment& experiment, Prompts& prompts, QWidget* parent = nullptr);

protected:
    ParamsGrid buildGrid() override;
    void fitGeometry() override;
};

} // namespace kestro
