#pragma once
// The printout of the result table: the table as the results dialog draws it and, below it, the
// four lines of context (method, analysis object, archive file, print date). Painted as vector
// graphics, so the printout is sharp and its text can be searched in a PDF.
#include "reports/PrintLayout.h"

#include <QSize>
#include <array>
#include <string>

class QFont;
class QPainter;
class QPalette;
class QPrinter;

namespace kestro {

class CalcDlgModel;

struct ResultGridShape {
    int width = 561;     // the width of the table on screen
    int rowHeight = 24;  // its default row height
    int screenDpi = 96;  // the pixels per inch of the dialog
};

// The four lines with their translated labels.
std::array<std::string, 4> ResultPrintLinesOf(const ResultPrintContext& context);
// As wide as the table and 200 pixels taller than it.
QSize ResultPictureSize(const CalcDlgModel& model, const ResultGridShape& shape);
// Paints the picture at the painter's origin, in the dialog's pixels (fonts counted at its dpi).
void PaintResultPicture(QPainter& p, const CalcDlgModel& model, const ResultGridShape& shape,
                        const std::array<std::string, 4>& lines, const QPalette& palette, const QFont& font);
// One page: the picture at the top-left corner, enlarged by printer dpi div screen dpi and made
// smaller when that would not fit the page. Throws std::runtime_error when the printer cannot
// be started.
void PrintResultTable(QPrinter& printer, const CalcDlgModel& model, const ResultGridShape& shape,
                      const std::array<std::string, 4>& lines, const QPalette& palette, const QFont& font);

} // namespace kestro
