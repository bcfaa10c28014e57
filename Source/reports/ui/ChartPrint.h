#pragma once
// Printing the channel charts on one sheet: each chosen chart in its place of the layout,
// stretched to it, with the print look (20-pixel axis fonts, the title "Канал X", the element
// names above their peaks). The print dialog's preview, its printing and `kestro print` all paint
// through PaintCharts, so the preview is what prints.
#include "reports/PrintLayout.h"

#include <QFont>
#include <QString>
#include <array>
#include <vector>

class QCPAbstractItem;
class QCPTextElement;
class QCPPainter;
class QPrinter;
class QRectF;

namespace kestro {

class TChartForm;

using ChartForms = std::array<TChartForm*, 3>; // channels A, B, C; a missing one is skipped

// While it lives, the chart of one channel has its print look; the fonts, the title and the
// labels are put back when it ends, also when printing failed.
class ChartPrintLook {
public:
    static constexpr int kFontPixels = 20;

    explicit ChartPrintLook(TChartForm& form);
    ~ChartPrintLook();
    ChartPrintLook(const ChartPrintLook&) = delete;
    ChartPrintLook& operator=(const ChartPrintLook&) = delete;

private:
    TChartForm& form_;
    std::array<QFont, 4> saved_; // bottom label, bottom ticks, left label, left ticks
    QCPTextElement* title_ = nullptr;
    std::vector<QCPAbstractItem*> labels_;
};

// The title of a channel's printed chart: "Канал A".
QString ChartPrintTitle(int channel);
// The document title of the chart printout.
QString ChartPrintDocumentName();

// Paints the chosen charts on a sheet of the given size (painter units), vector output. Nothing is painted and
// false returned when no channel is chosen.
bool PaintCharts(QCPPainter& painter, const QRectF& paper, PrintLayout layout, const ChannelChoice& channels,
                 const ChartForms& forms);
// The whole sheet of a printer set to print on the whole paper, in its device pixels.
QRectF SheetOf(QPrinter& printer);
// Sets the printer up for the layout (orientation, whole paper, document name): done before a
// preview and before printing.
void PrepareChartPrinter(QPrinter& printer, PrintLayout layout);
// One page with the chosen charts on the printer. False, and no page, when no channel is chosen;
// throws std::runtime_error when the printer cannot be started.
bool PrintCharts(QPrinter& printer, PrintLayout layout, const ChannelChoice& channels, const ChartForms& forms);

} // namespace kestro
