/*
 * Builds the addition-parameters dialog on top of TParamsDlg by adding a row of channel captions
 * above the grid and an "Оптимум" button. buildGrid supplies an addition ParamsGrid, which has two
 * data columns per channel, and fitGeometry stretches each caption over its channel's column pair
 * once the base fitting is done. btnOptimumClick reads the table into grid_, gathers peaks and
 * visible-marker counts from the three channels, and has advisor_ propose values into grid_. It
 * then writes them back to the table without storing them.
 */
#include "PAddDlg.h"

#include "archive/Experiment.h"
#include "calc/ChannelAdapter.h"
#include "method/MethodConstants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestro {

TPAddDlg::TPAddDlg(Experiment& experiment, Prompts& prompts, QWidget* parent)
    : TParamsDlg(experiment, prompts, tr("Параметры добавки"), parent) {
    setObjectName("PAddDlg");
    auto* captions = new QHBoxLayout;
    captions->setSpacing(0);
    // An empty widget as wide as the label column, so that the captions begin over the first data
    // column.
    captionIndent_ = new QWidget(this);
    captions->addWidget(captionIndent_);
    for (std::size_t c = 0; c < ChannelLetters.size(); ++c) {
        const std::string_view letter = ChannelLetters[c];
        auto* l = new QLabel(
            tr("Канал %1").arg(QString::fromUtf8(letter.data(), static_cast<qsizetype>(letter.size()))), this);
        l->setAlignment(Qt::AlignCenter);
        captions->addWidget(l);
        captions_[c] = l;
    }
    captions->addStretch();
    top_->addLayout(captions);
    auto* optimum = new QPushButton(tr("Оптимум"), this);
    optimum->setObjectName("btnOptimum");
    optimum->setToolTip(tr("Оптимальные значения"));
    optimum->setAutoDefault(false);
    connect(optimum, &QPushButton::clicked, this, &TPAddDlg::btnOptimumClick);
    // Index 1 places the button right after ButtonAll, which the base constructor added first to
    // the buttons row.
    buttons_->insertWidget(1, optimum);
}

void TPAddDlg::fitGeometry() {
    TParamsDlg::fitGeometry();
    // "Канал A" .. "Канал C" stand above their column pairs.
    captionIndent_->setFixedWidth(Grid->columnWidth(0) + Grid->frameWidth());
    // Channel c owns columns 2c-1 and 2c. For example, c = 2 sizes captions_[1] to the widths of
    // columns 3 and 4 added together.
    for (int c = 1; c <= 3; ++c)
        captions_[static_cast<std::size_t>(c - 1)]->setFixedWidth(Grid->columnWidth(2 * c - 1) +
                                                                  Grid->columnWidth(2 * c));
    adjustSize();
}

ParamsGrid TPAddDlg::buildGrid() {
    return ParamsGrid::addition(constChannelData(), elementNames());
}

void TPAddDlg::btnOptimumClick() {
    // grid_ must first hold what the table shows, because pushTexts below rebuilds every cell from
    // grid_.
    pullTexts();
    std::array<ChannelPeaks, 3> peaks;
    // These pointers point into the local peaks array, so they are valid only during this call.
    std::array<const ChannelPeaks*, 3> peakPtrs{};
    std::array<int, 3> markers{};
    for (int c = 0; c < 3; ++c) {
        // experiment_.channel is 1-based, while the local arrays are 0-based.
        const ChannelSet& set = experiment_.channel(c + 1);
        peaks[static_cast<std::size_t>(c)] = PeaksOf(set);
        peakPtrs[static_cast<std::size_t>(c)] = &peaks[static_cast<std::size_t>(c)];
        markers[static_cast<std::size_t>(c)] = VisibleMarkers(set);
    }
    // With no callback set through setUseMeanCurve, the advice uses the mean curves.
    const bool useMean = useMeanCurve_ ? useMeanCurve_() : true;
    grid_.propose(
        advisor_.adviseFromCurves(experiment_.method().CurMethod, channelData(), peakPtrs, markers, useMean));
    pushTexts();
}

} // namespace kestro
