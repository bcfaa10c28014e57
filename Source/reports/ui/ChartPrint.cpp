/*
 * Paints the chosen channel charts onto one sheet. PrintCharts prepares the printer, begins a
 * vectorized QCPPainter and calls PaintCharts. For each chosen channel that has a form,
 * PaintCharts places the chart by LayoutRect's fractions of the sheet, applies the print look
 * through a scoped ChartPrintLook and renders the plot scaled into that place. ChartPrintLook's
 * constructor swaps the axis fonts and adds the title row and the peak labels, and its destructor
 * undoes all of this and replots.
 */
#include "ChartPrint.h"

#include "curves/ui/ChartForm.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <qcustomplot.h>
#include <algorithm>
#include <stdexcept>

namespace kestro {
namespace {

// Charts are laid out as if the device had this many pixels per inch, whatever its real
// resolution.
constexpr int kChartPixelsPerInch = 150;

QFont WithPixels(QFont f, int pixels) {
    f.setPixelSize(pixels);
    return f;
}

} // namespace

QRectF SheetOf(QPrinter& printer) {
    return QRectF(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
}

QString ChartPrintTitle(int channel) {
    // Channel 1 gives "A", 2 gives "B" and 3 gives "C".
    return QCoreApplication::translate("ChartPrint", "Канал %1").arg(QChar("ABC"[channel - 1]));
}

QString ChartPrintDocumentName() {
    return QCoreApplication::translate("ChartPrint", "Kestro, Графики");
}

ChartPrintLook::ChartPrintLook(TChartForm& form) : form_(form) {
    QCustomPlot* plot = form.plot();
    QCPAxis* x = plot->xAxis;
    QCPAxis* y = plot->yAxis;
    // The saved fonts are kept in this order, and the destructor restores them by the same
    // indexes.
    saved_ = {x->labelFont(), x->tickLabelFont(), y->labelFont(), y->tickLabelFont()};
    x->setLabelFont(WithPixels(saved_[0], kFontPixels));
    x->setTickLabelFont(WithPixels(saved_[1], kFontPixels));
    y->setLabelFont(WithPixels(saved_[2], kFontPixels));
    y->setTickLabelFont(WithPixels(saved_[3], kFontPixels));

    QFont titleFont = WithPixels(saved_[0], kFontPixels);
    titleFont.setBold(true);
    // The new row 0 pushes the axis rect down, so the title sits above the chart.
    plot->plotLayout()->insertRow(0);
    title_ = new QCPTextElement(plot, ChartPrintTitle(form.channel()), titleFont);
    title_->setTextColor(x->labelColor());
    plot->plotLayout()->addElement(0, 0, title_);

    // The element names above their peaks.
    QFont labelFont = WithPixels(saved_[1], kFontPixels * 3 / 4);
    // Each label is anchored at the peak's plot coordinates by its bottom centre, with 4 pixels of
    // padding so it clears the point. Labels are clipped to the axis rect.
    for (const auto& l : form.printLabels()) {
        auto* t = new QCPItemText(plot);
        t->position->setType(QCPItemPosition::ptPlotCoords);
        t->position->setCoords(l.x, l.y);
        t->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        t->setPadding(QMargins(0, 0, 0, 4));
        t->setText(l.text);
        t->setFont(labelFont);
        t->setColor(x->labelColor());
        t->setClipToAxisRect(true);
        labels_.push_back(t);
    }
}

ChartPrintLook::~ChartPrintLook() {
    QCustomPlot* plot = form_.plot();
    for (QCPAbstractItem* item : labels_)
        plot->removeItem(item);
    plot->plotLayout()->remove(title_);
    // This drops the now-empty row that insertRow left, so the axis rect gets its full height
    // back.
    plot->plotLayout()->simplify();
    plot->xAxis->setLabelFont(saved_[0]);
    plot->xAxis->setTickLabelFont(saved_[1]);
    plot->yAxis->setLabelFont(saved_[2]);
    plot->yAxis->setTickLabelFont(saved_[3]);
    // The replot brings the on-screen chart back to its normal look.
    plot->replot();
}

bool PaintCharts(QCPPainter& painter, const QRectF& paper, PrintLayout layout, const ChannelChoice& channels,
                 const ChartForms& forms) {
    bool any = false;
    for (int ch = 1; ch <= 3; ++ch) {
        TChartForm* form = forms[static_cast<std::size_t>(ch - 1)];
        if (!channels[static_cast<std::size_t>(ch - 1)] || !form) continue;
        any = true;
        const PaperRect r = LayoutRect(layout, ch);
        // Example: r = {0.5, 0, 0.5, 0.5} on a 1000×800 sheet gives a place at (500, 0) of size
        // 500×400.
        const QRectF place(paper.x() + r.x * paper.width(), paper.y() + r.y * paper.height(), r.width * paper.width(),
                           r.height * paper.height());
        ChartPrintLook look(*form);
        // The chart is laid out in screen-sized pixels and scaled onto the device.
        const double k = std::max(1, painter.device()->logicalDpiX()) / double(kChartPixelsPerInch);
        painter.save();
        painter.translate(place.topLeft());
        painter.scale(k, k);
        // The clip keeps the chart inside its own place, so it cannot paint over a neighbouring
        // chart.
        painter.setClipRect(QRectF(0, 0, place.width() / k, place.height() / k));
        form->plot()->toPainter(&painter, qRound(place.width() / k), qRound(place.height() / k));
        painter.restore();
    }
    return any;
}

void PrepareChartPrinter(QPrinter& printer, PrintLayout layout) {
    printer.setPageOrientation(LayoutLandscape(layout) ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setDocName(ChartPrintDocumentName());
}

bool PrintCharts(QPrinter& printer, PrintLayout layout, const ChannelChoice& channels, const ChartForms& forms) {
    // With no channel chosen, the painter is never begun, so no page is produced.
    if (channels == ChannelChoice{}) return false;
    PrepareChartPrinter(printer, layout);
    QCPPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("the printer could not be started");
    // Both modes are set so the printed output stays vector graphics and nothing is cached as a
    // pixmap.
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const bool any = PaintCharts(painter, SheetOf(printer), layout, channels, forms);
    painter.end();
    return any;
}

} // namespace kestro
