/*
 * Paints one cell of the results table by hand. The header row and label column are painted as
 * button-faced cells with centred, multi-line text. Columns 1 to 3 show channel values in black,
 * or in grey italics when the model marks them unused. Further columns are drawn in navy, and
 * column 5 adds a warning icon when the row has an alert. ResultFont sizes the font in points or
 * in pixels from fontDpi. The painter state is saved and restored around each cell, and each cell
 * draws its own right and bottom lines.
 */
#include "ResultCellPainter.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

namespace kestro {
namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGrey(0x80, 0x80, 0x80);

const QPixmap& AlertImage() {
    // The pixmap is made once, on first use, so QApplication must already exist by then.
    static const QPixmap alert = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
    return alert;
}

} // namespace

QFont ResultFont(const QFont& font, double points, int fontDpi) {
    QFont f = font;
    // A fontDpi of zero or below keeps point sizing. Otherwise 10 pt at 96 dpi becomes
    // qRound(13.33) = 13 px.
    if (fontDpi <= 0)
        f.setPointSizeF(points);
    else
        f.setPixelSize(qRound(points * fontDpi / 72.0));
    return f;
}

void PaintResultCell(QPainter& p, const CalcDlgModel& model, int col, int row, const QRect& r,
                     const QPalette& palette, const QFont& font, int fontDpi, bool shown) {
    // shown chooses between the model's shownCell and cell texts.
    const QString text = QString::fromStdString(shown ? model.shownCell(col, row) : model.cell(col, row)).trimmed();
    p.save();
    QFont f = ResultFont(font, 10, fontDpi);
    if (row == 0 || col == 0) {
        p.fillRect(r, palette.button());
        p.setFont(f);
        p.setPen(palette.buttonText().color());
        static const QRegularExpression kLineBreak("\r\n|\r|\n");
        QStringList lines = text.split(kLineBreak);
        const int lh = p.fontMetrics().height();
        // The lines are centred as a block. For example, a 40 px cell with two 15 px lines starts
        // 5 px below its top.
        int y = r.top() + (r.height() - lh * static_cast<int>(lines.size())) / 2;
        for (const QString& line : lines) {
            p.drawText(QRect(r.left(), y, r.width(), lh), Qt::AlignHCenter | Qt::AlignVCenter, line.trimmed());
            y += lh;
        }
    } else if (col >= 1 && col <= 3) {
        p.fillRect(r, Qt::white);
        const bool used = model.cellUsed(col, row);
        f.setItalic(!used);
        p.setFont(f);
        p.setPen(used ? QColor(Qt::black) : kGrey);
        p.drawText(r.adjusted(23, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        p.fillRect(r, Qt::white);
        p.setFont(f);
        p.setPen(kNavy);
        p.drawText(r.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        // The icon sits 20 px in from the right edge and 4 px below the top, over the end of the
        // text area.
        if (col == 5 && model.rowHasAlert(row)) p.drawPixmap(r.right() - 20, r.top() + 4, AlertImage());
    }
    p.setPen(palette.mid().color());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.restore();
}

} // namespace kestro
