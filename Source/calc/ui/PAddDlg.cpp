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
    : TParamsDlg(experiment, prompts, "Параметры добавки", parent) {
    setObjectName("PAddDlg");
    auto* captions = new QHBoxLayout;
    captions->addStretch(2);
    for (std::string_view letter : ChannelLetters) {
        auto* l = new QLabel(
            "Канал " + QString::fromUtf8(letter.data(), static_cast<qsizetype>(letter.size())), this);
        l->setAlignment(Qt::AlignCenter);
        captions->addWidget(l, 3);
    }
    top_->addLayout(captions);
    auto* optimum = new QPushButton("Оптимум", this);
    optimum->setObjectName("btnOptimum");
    optimum->setToolTip("Оптимальные значения");
    optimum->setAutoDefault(false);
    connect(optimum, &QPushButton::clicked, this, &TPAddDlg::btnOptimumClick);
    buttons_->insertWidget(1, optimum);
}

ParamsGrid TPAddDlg::buildGrid() {
    return ParamsGrid::addition(constChannelData(), elementNames());
}

void TPAddDlg::btnOptimumClick() {
    pullTexts();
    std::array<ChannelPeaks, 3> peaks;
    std::array<const ChannelPeaks*, 3> peakPtrs{};
    std::array<int, 3> markers{};
    for (int c = 0; c < 3; ++c) {
        const ChannelSet& set = experiment_.channel(c + 1);
        peaks[static_cast<std::size_t>(c)] = PeaksOf(set);
        peakPtrs[static_cast<std::size_t>(c)] = &peaks[static_cast<std::size_t>(c)];
        markers[static_cast<std::size_t>(c)] = VisibleMarkers(set);
    }
    const bool useMean = useMeanCurve_ ? useMeanCurve_() : true;
    grid_.propose(
        advisor_.adviseFromCurves(experiment_.method().CurMethod, channelData(), peakPtrs, markers, useMean));
    pushTexts();
}

} // namespace kestro
