/*
 * Builds the standard-parameters dialog from a standard ParamsGrid over the element names. It
 * sizes itself like the base dialog, then enforces a minimum height from StandardDialogHeight and
 * grows the dialog when it is shorter than that.
 */
#include "PStandDlg.h"

#include <QTableWidget>

namespace kestro {

TPStandDlg::TPStandDlg(Experiment& experiment, Prompts& prompts, QWidget* parent)
    : TParamsDlg(experiment, prompts, tr("Параметры стандарта"), parent) {
    setObjectName("PStandDlg");
}

ParamsGrid TPStandDlg::buildGrid() {
    return ParamsGrid::standard(constChannelData(), elementNames());
}

void TPStandDlg::fitGeometry() {
    TParamsDlg::fitGeometry();
    setMinimumHeight(StandardDialogHeight(Grid->y(), Grid->height()));
    if (height() < minimumHeight()) resize(width(), minimumHeight());
}

} // namespace kestro
