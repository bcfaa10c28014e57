/*
 * Renders the result table as one picture: the grid of cells drawn by the shared cell painter,
 * then four context lines below it. PaintResultPicture paints it in the dialog's pixels at the
 * painter's origin, and ResultPictureSize tells its extent. PrintResultTable opens a painter on
 * the printer, scales it, then calls PaintResultPicture, so the screen and the printout share one
 * layout.
 */
#include "ResultTablePrint.h"

#include "calc/CalcDlgModel.h"
#include "calc/ui/ResultCellPainter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>

namespace kestro {
namespace {

// Height in pixels of row 0, the header; the data rows start below it.
constexpr int kHeaderHeight = 50;

int GridHeight(const CalcDlgModel& m, const ResultGridShape& s) {
    return ResultGridHeight(s.rowHeight, m.Ne);
}

} // namespace

std::array<std::string, 4> ResultPrintLinesOf(const ResultPrintContext& context) {
    auto tr = [](const char* s) { return QCoreApplication::translate("ResultTablePrint", s).toStdString(); };
    ResultLineLabels labels;
    labels.method = tr("Методика анализа: ");
    labels.object = tr("Объект анализа: ");
    labels.archive = tr("Файл архива: ");
    labels.time = tr("Дата печати: ");
    return ResultPrintLines(context, labels);
}

QSize ResultPictureSize(const CalcDlgModel& m, const ResultGridShape& s) {
    return {s.width, GridHeight(m, s) + kResultPictureExtra};
}

void PaintResultPicture(QPainter& p, const CalcDlgModel& m, const ResultGridShape& s,
                        const std::array<std::string, 4>& lines, const QPalette& palette, const QFont& font) {
    const QSize size = ResultPictureSize(m, s);
    p.save();
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const auto widths = ResultColumnWidths(s.width, m.objectChosen());
    for (int row = 0; row <= m.Ne; ++row) {
        // Row 0 is the header at the top; data row r starts after the header and r-1 rows, each
        // rowHeight plus one pixel of grid line. With rowHeight 24, row 3 starts at 50 + 2*25 =
        // 100.
        const int top = row == 0 ? 0 : kHeaderHeight + (row - 1) * (s.rowHeight + 1);
        const int height = row == 0 ? kHeaderHeight : s.rowHeight + 1;
        int left = 0;
        for (int col = 0; col < CalcDlgModel::kCols; ++col) {
            const int w = widths[static_cast<std::size_t>(col)];
            // A column given no width is skipped and does not move the next column's left edge.
            if (w <= 0) continue;
            PaintResultCell(p, m, col, row, QRect(left, top, w, height), palette, font, s.screenDpi);
            left += w;
        }
    }
    p.setFont(ResultFont(font, kResultLinePoints, s.screenDpi));
    p.setPen(Qt::black);
    const int gridHeight = GridHeight(m, s);
    const int ascent = p.fontMetrics().ascent();
    // drawText takes the baseline, so the ascent is added to put each line's top at its offset
    // below the grid.
    for (std::size_t i = 0; i < lines.size(); ++i)
        p.drawText(0, gridHeight + kResultLineOffsets[i] + ascent, QString::fromStdString(lines[i]));
    // Restores the caller's pen, font and transform.
    p.restore();
}

void PrintResultTable(QPrinter& printer, const CalcDlgModel& m, const ResultGridShape& s,
                      const std::array<std::string, 4>& lines, const QPalette& palette, const QFont& font) {
    QPainter p;
    if (!p.begin(&printer)) throw std::runtime_error("the printer could not be started");
    const QSize size = ResultPictureSize(m, s);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Integer division: a 600 dpi printer and a 96 dpi screen give 6, not 6.25; the result is
    // never below 1, and a zero screen dpi counts as 1.
    double scale = std::max(1, printer.logicalDpiX() / std::max(1, s.screenDpi));
    // The page only lowers the scale. A picture 561 wide on a page 4800 pixels wide allows 8.5, so
    // 6 stays; a taller picture is shrunk until it fits.
    scale = std::min({scale, page.width() / double(size.width()), page.height() / double(size.height())});
    p.scale(scale, scale);
    PaintResultPicture(p, m, s, lines, palette, font);
    p.end();
}

} // namespace kestro
