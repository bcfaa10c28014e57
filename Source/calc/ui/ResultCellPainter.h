#pragma once
// How one cell of the result table is drawn: fixed cells on the button face, the channel results
// black when they take part and grey italic when not, the limit and the result in navy, the alert
// image in the result of an element with too few results. The table on screen and its printout
// both draw through this.
#include "calc/CalcDlgModel.h"

#include <QFont>
#include <QPalette>
#include <QRect>

class QPainter;

namespace kestro {

// `font` gives the family; cells use 10 points. With fontDpi 0 the points are those of the painter's
// device; otherwise they are counted at fontDpi pixels per inch of painter units (a picture drawn
// in screen pixels and scaled onto a printer). `shown`: the fixed words in the interface language
// (the dialog); the printed table keeps them as the model holds them.
void PaintResultCell(QPainter& p, const CalcDlgModel& model, int col, int row, const QRect& r,
                     const QPalette& palette, const QFont& font, int fontDpi = 0, bool shown = false);
// A font of `points` size for painting at fontDpi (0: the device's own points).
QFont ResultFont(const QFont& font, double points, int fontDpi);

} // namespace kestro
