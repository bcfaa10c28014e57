/*
 * Builds the sample-parameters dialog: a unit combo box above a sample ParamsGrid that has one
 * data column per channel. afterFill sets the box to grid_'s dimension index while its signals are
 * blocked, so filling never writes back into grid_. A choice the user makes in the box goes into
 * grid_ and updates only the label of row 3. fitGeometry replaces the base sizing with a fixed
 * grid width and fixed column widths.
 */
#include "PSampleDlg.h"

#include "archive/Experiment.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestro {
namespace {
// The label column gets whatever SampleLabelColumnWidth derives from this total and the three data
// columns of kDefaultColWidth.
constexpr int kGridWidth = 470;
constexpr int kDefaultColWidth = 90;
} // namespace

TPSampleDlg::TPSampleDlg(Experiment& experiment, Prompts& prompts, QWidget* parent)
    : TParamsDlg(experiment, prompts, tr("Параметры пробы"), parent) {
    setObjectName("PSampleDlg");
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Размерность для расчета концентраций"), this));
    DimBox = new QComboBox(this);
    DimBox->setObjectName("DimBox");
    for (const char* item : kDimItems)
        DimBox->addItem(QString::fromStdString(Tr(item)));
    row->addWidget(DimBox);
    row->addStretch();
    top_->addLayout(row);
    connect(DimBox, &QComboBox::currentIndexChanged, this, &TPSampleDlg::DimBoxChange);
}

ParamsGrid TPSampleDlg::buildGrid() {
    return ParamsGrid::sample(constChannelData(), experiment_.currentChannel - 1);
}

void TPSampleDlg::afterFill() {
    // Without the blocker, setCurrentIndex would emit currentIndexChanged and call DimBoxChange
    // during filling.
    const QSignalBlocker block(DimBox);
    DimBox->setCurrentIndex(grid_.dimIndex());
}

void TPSampleDlg::DimBoxChange(int index) {
    grid_.setDimIndex(index);
    // grid_.cell takes (column, row) while Grid->item takes (row, column). Only this label
    // changes, so values being edited in the other cells stay as typed.
    if (QTableWidgetItem* label = Grid->item(3, 0)) label->setText(QString::fromStdString(grid_.cell(0, 3)));
}

void TPSampleDlg::fitGeometry() {
    Grid->setFixedWidth(kGridWidth);
    for (int c = 1; c <= 3; ++c)
        Grid->setColumnWidth(c, kDefaultColWidth);
    // The label column is set last, from the widths the data columns were just given.
    Grid->setColumnWidth(0, SampleLabelColumnWidth(kGridWidth, kDefaultColWidth));
    int height = 0;
    for (int r = 0; r < Grid->rowCount(); ++r)
        height += Grid->rowHeight(r);
    // FittedGridHeight turns the sum of the row heights and the row count into the grid's fixed
    // height.
    Grid->setFixedHeight(FittedGridHeight(height, Grid->rowCount()));
    adjustSize();
}

} // namespace kestro
