/*
 * Draws a control chart with QCustomPlot and writes it to a file. setChart keeps a copy of the
 * chart and rebuilds every graph and item from it: a line graph of the results, a second graph of
 * red discs at the marked results with their rule text, the centre and ±2 s, ±3 s lines with
 * labels, and a dotted line after the baseline. markedCount and chart() read that stored copy.
 * exportTo renders into a temporary file beside the target and only then commits it.
 */
#include "ControlChartPlot.h"

#include "common/FileIO.h"
#include "common/WrittenFile.h"

#include "common/GeneralFormat.h"

#include <algorithm>

namespace kestro {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

const QColor kResults(0x1F, 0x4E, 0x9A);
const QColor kCentre(0x2E, 0x7D, 0x32);
const QColor kWarning(0xE0, 0x8A, 0x00);
const QColor kAction(0xC6, 0x28, 0x28);

} // namespace

ControlChartPlot::ControlChartPlot(QWidget* parent) : QCustomPlot(parent) {
    setObjectName("ControlChartPlot");
    // Row 0 takes the title above the axis rect, which moves to row 1.
    plotLayout()->insertRow(0);
    title_ = new QCPTextElement(this, QString(), QFont("DejaVu Sans", 11, QFont::Bold));
    plotLayout()->addElement(0, 0, title_);
    for (QCPAxis* a : {xAxis, yAxis}) {
        a->setLabelFont(QFont("DejaVu Sans", 9));
        a->setTickLabelFont(QFont("DejaVu Sans", 8));
    }
    xAxis->setLabel(tr("Номер результата"));
    legend->setVisible(true);
    legend->setFont(QFont("DejaVu Sans", 8));
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    // Starts from an empty chart so a new plot already shows its note and ranges.
    setChart({});
}

void ControlChartPlot::addLine(double y, const QPen& pen, const QString& label) {
    // Both points are plot coordinates at the same y, so the straight line spans the whole width
    // at that value.
    auto* line = new QCPItemStraightLine(this);
    line->setPen(pen);
    line->point1->setCoords(0, y);
    line->point2->setCoords(1, y);
    auto* text = new QCPItemText(this);
    text->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
    text->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
    text->position->setTypeY(QCPItemPosition::ptPlotCoords);
    // x is a fraction of the axis rect: 0.995 puts the right-aligned label at the right edge, just
    // above the line at y.
    text->position->setCoords(0.995, y);
    text->setColor(pen.color());
    text->setFont(QFont("DejaVu Sans", 8));
    text->setText(label);
}

void ControlChartPlot::setChart(const ControlChart& chart) {
    chart_ = chart;
    clearGraphs();
    // The title is a layout element, not an item, so it survives clearItems.
    clearItems();
    title_->setText(chart.element.empty() ? tr("Контрольная карта")
                                          : tr("Контрольная карта: %1, %2").arg(Q(chart.element), Q(chart.object)));
    yAxis->setLabel(chart.unit.empty() ? tr("Результат") : tr("Результат, %1").arg(Q(chart.unit)));

    QCPGraph* results = addGraph();
    results->setName(tr("Результаты"));
    results->setPen(QPen(kResults, 1.2));
    results->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, kResults, Qt::white, 6));
    QCPGraph* marked = addGraph();
    marked->setName(tr("Нарушение правил Вестгарда"));
    marked->setLineStyle(QCPGraph::lsNone);
    marked->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, kAction, kAction, 8));

    // The first extend replaces both bounds, so 0..1 stands only when there are no points and no
    // limits.
    double lo = 0, hi = 1;
    bool any = false;
    auto extend = [&](double v) {
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    };
    for (std::size_t i = 0; i < chart.points.size(); ++i) {
        const ControlChartPoint& p = chart.points[i];
        // Results are numbered from 1, matching the x range 0.5..n+0.5.
        const double x = static_cast<double>(i + 1);
        results->addData(x, p.value);
        extend(p.value);
        if (!p.marks) continue;
        marked->addData(x, p.value);
        // Above a high result, below a low one: away from the centre line.
        const bool low = chart.centre && p.value < *chart.centre;
        auto* label = new QCPItemText(this);
        label->setPositionAlignment(Qt::AlignHCenter | (low ? Qt::AlignTop : Qt::AlignBottom));
        label->position->setCoords(x, p.value);
        label->setPadding(low ? QMargins(0, 6, 0, 0) : QMargins(0, 0, 0, 6));
        label->setColor(kAction);
        label->setFont(QFont("DejaVu Sans", 8, QFont::Bold));
        label->setText(Q(WestgardText(p.marks)));
    }
    if (chart.hasLimits()) {
        const QString unit = Q(chart.unit);
        addLine(*chart.centre, QPen(kCentre, 1.5), tr("x̄ = %1").arg(Q(FormatGeneral(*chart.centre, 4))));
        for (int k : {2, 3}) {
            const QPen pen(k == 2 ? kWarning : kAction, 1.2, k == 2 ? Qt::DashLine : Qt::DashDotLine);
            addLine(chart.line(k), pen, QString("+%1s").arg(k));
            addLine(chart.line(-k), pen, QString("−%1s").arg(k));
            extend(chart.line(k));
            extend(chart.line(-k));
        }
        // The dotted line sits halfway between the last baseline result and the next one. It is
        // left out when no result follows the baseline.
        if (chart.points.size() > chart.baseline) {
            auto* end = new QCPItemStraightLine(this);
            end->setPen(QPen(Qt::gray, 1, Qt::DotLine));
            end->point1->setCoords(chart.baseline + 0.5, 0);
            end->point2->setCoords(chart.baseline + 0.5, 1);
        }
    } else {
        auto* note = new QCPItemText(this);
        note->position->setType(QCPItemPosition::ptAxisRectRatio);
        note->position->setCoords(0.5, 0.1);
        note->setFont(QFont("DejaVu Sans", 9));
        note->setText(chart.points.empty() ? tr("В журнале нет результатов этого элемента и объекта")
                                           : tr("Для контрольных границ нужны хотя бы два разных результата"));
    }
    // When all values are equal, the span falls back to the size of the value: five results of 5.0
    // give span 5 and a y range of 4.4 to 5.9. The larger top margin leaves room for the rule
    // labels.
    const double span = hi > lo ? hi - lo : std::max(std::abs(hi), 1e-6);
    yAxis->setRange(lo - 0.12 * span, hi + 0.18 * span);
    xAxis->setRange(0.5, std::max<double>(chart.points.size(), 1) + 0.5);
    QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
    ticker->setTickStep(1);
    // Step 1 keeps ticks on whole result numbers; ssMultiples widens them to multiples of 1 when
    // many results crowd the axis.
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    xAxis->setTicker(ticker);
    replot();
}

int ControlChartPlot::markedCount() const {
    return static_cast<int>(std::count_if(chart_.points.begin(), chart_.points.end(),
                                          [](const ControlChartPoint& p) { return p.marks != 0; }));
}

bool ControlChartPlot::exportTo(const QString& file, int width, int height, std::string* why) {
    const std::filesystem::path target = PathFromUtf8(file.toStdString());
    const std::filesystem::path part = TemporaryBeside(target);
    const QString partName = QString::fromStdString(PathToUtf8(part));
    // The format is chosen by the name alone, case-insensitively; any other name gets PNG.
    const bool pdf = file.endsWith(".pdf", Qt::CaseInsensitive);
    try {
        if (!(pdf ? savePdf(partName, width, height) : savePng(partName, width, height))) {
            std::error_code ec;
            // The partial temporary file is removed before the error is thrown, and any error from
            // that removal is ignored.
            std::filesystem::remove(part, ec);
            throw FileError("Cannot write file \"" + PathToUtf8(target) + "\".");
        }
        CommitWrittenFile(part, target, pdf ? WrittenFormat::Pdf : WrittenFormat::Png);
    } catch (const FileError& e) {
        if (why) *why = e.what();
        return false;
    }
    return true;
}

} // namespace kestro
