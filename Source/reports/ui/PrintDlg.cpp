/*
 * Each change of the layout combo or of a channel box calls ButtonPrevChartClick. It resets the
 * printer and the preview orientation and repaints the preview, which calls paintPreview and so
 * PaintCharts with the same layout, channels and forms that printing uses. Printing to the printer
 * or to a PDF goes through PrintCharts, and the dialog closes with accept only when a page was
 * produced.
 */
#include "PrintDlg.h"

#include "common/FileIO.h"
#include "common/WrittenFile.h"
#include "common/Prompts.h"
#include "DocumentsFolder.h"
#include "reports/SaveTarget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace kestro {

TPrintDlg::TPrintDlg(const ChartForms& forms, QPrinter& printer, Prompts& prompts, QWidget* parent)
    : QDialog(parent), forms_(forms), printer_(printer), prompts_(prompts) {
    setObjectName("PrintDlg");
    setWindowTitle(tr("Вывод на печать"));
    setModal(true);
    resize(760, 600);

    auto* outer = new QHBoxLayout(this);
    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName("PreviewChart");
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    outer->addWidget(preview_, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(tr("Масштаб"), this));
    ComboBox_Size = new QComboBox(this);
    ComboBox_Size->setObjectName("ComboBox_Size");
    ComboBox_Size->addItems({tr("1/3 Листа"), tr("1/4 Листа"), tr("1/9 Листа")});
    // The combo's index doubles as the PrintLayout value, so the item order must follow the enum.
    ComboBox_Size->setCurrentIndex(static_cast<int>(kDefaultPrintLayout));
    side->addWidget(ComboBox_Size);

    auto* group = new QGroupBox(tr(" Печатать каналы "), this);
    auto* gl = new QHBoxLayout(group);
    const char* names[3] = {"ChartMarked1", "ChartMarked2", "ChartMarked3"};
    const QString letters[3] = {tr("А"), tr("B"), tr("C")};
    for (int i = 0; i < 3; ++i) {
        marks_[i] = new QCheckBox(letters[i], group);
        marks_[i]->setObjectName(names[i]);
        marks_[i]->setChecked(true);
        gl->addWidget(marks_[i]);
        // Any change to the channel boxes rebuilds the preview at once.
        connect(marks_[i], &QCheckBox::toggled, this, &TPrintDlg::ButtonPrevChartClick);
    }
    side->addWidget(group);
    side->addStretch();

    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        side->addWidget(b);
        return b;
    };
    connect(button("btnOK", tr("Печать")), &QPushButton::clicked, this, &TPrintDlg::btnOKClick);
    connect(button("btnPrintSetup", tr("Настройка")), &QPushButton::clicked, this, &TPrintDlg::btnPrintSetupClick);
    connect(button("btnPdf", tr("PDF…")), &QPushButton::clicked, this, &TPrintDlg::btnPdfClick);
    connect(button("btnCancel", tr("Закрыть")), &QPushButton::clicked, this, &QDialog::reject);
    outer->addLayout(side);

    connect(ComboBox_Size, &QComboBox::currentIndexChanged, this, &TPrintDlg::ButtonPrevChartClick);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &TPrintDlg::paintPreview);

    // This is a public hook, so it can be replaced before btnPrintSetupClick runs.
    setupPrinter = [this](QPrinter& p) {
        QPrintDialog dlg(&p, this);
        dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dlg.exec() == QDialog::Accepted;
    };
    // The printer is set for the initial layout before the preview paints for the first time.
    PrepareChartPrinter(printer_, layout());
}

TPrintDlg::~TPrintDlg() = default;

PrintLayout TPrintDlg::layout() const {
    // The clamp keeps the cast within the three layouts: an empty combo's index of -1 becomes 0.
    return static_cast<PrintLayout>(std::clamp(ComboBox_Size->currentIndex(), 0, 2));
}

void TPrintDlg::setLayout(PrintLayout layout) {
    ComboBox_Size->setCurrentIndex(static_cast<int>(layout));
}

ChannelChoice TPrintDlg::channels() const {
    return {marks_[0]->isChecked(), marks_[1]->isChecked(), marks_[2]->isChecked()};
}

void TPrintDlg::setChannels(const ChannelChoice& channels) {
    for (std::size_t i = 0; i < 3; ++i)
        marks_[i]->setChecked(channels[i]);
}

void TPrintDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The preview is rebuilt when the dialog is shown, so values set through setLayout or
    // setChannels before showing it take effect.
    ButtonPrevChartClick();
}

void TPrintDlg::ButtonPrevChartClick() {
    PrepareChartPrinter(printer_, layout());
    // The preview widget keeps its own orientation, so it is set here as well as on the printer.
    preview_->setOrientation(LayoutLandscape(layout()) ? QPageLayout::Landscape : QPageLayout::Portrait);
    preview_->updatePreview();
}

int TPrintDlg::previewPages() const {
    return preview_->pageCount();
}

void TPrintDlg::paintPreview(QPrinter* printer) {
    // The painter is begun even for an empty sheet: the preview keeps its earlier pages otherwise.
    QCPPainter painter(printer);
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    PaintCharts(painter, SheetOf(*printer), layout(), channels(), forms_);
}

void TPrintDlg::print(QPrinter& printer) {
    // Exceptions from PrintCharts are not caught here and pass to the caller.
    if (PrintCharts(printer, layout(), channels(), forms_)) accept();
}

void TPrintDlg::btnOKClick() {
    print(printer_);
}

void TPrintDlg::btnPrintSetupClick() {
    // The preview is refreshed only after an accepted setup, because the paper size may have
    // changed.
    if (setupPrinter && setupPrinter(printer_)) ButtonPrevChartClick();
}

void TPrintDlg::btnPdfClick() {
    // With no channel chosen, no save dialog opens and no file is written.
    if (channels() == ChannelChoice{}) return;
    SaveRequest r;
    r.title = tr("Сохранить графики в PDF").toStdString();
    r.filter = tr("Файлы PDF (*.pdf)").toStdString();
    r.folder = DocumentsFolder().toStdString();
    r.proposed = tr("Графики").toStdString();
    r.suffix = ".pdf";
    r.replaceTitle = tr("Подтверждение").toStdString();
    r.replaceText = tr("Файл \"%1\" уже существует.\nЗаменить его?").toStdString();
    const auto target = ChooseSaveTarget(prompts_, r);
    if (!target) return;
    // Printed beside the file chosen and put in its place only when whole: a full disk, which Qt's
    // printer does not report, leaves the file that was there.
    const std::filesystem::path path = *target;
    const std::filesystem::path part = TemporaryBeside(path);
    bool printed = false;
    {
        // The PDF printer uses the main printer's page size, so the file matches the preview.
        QPrinter pdf(QPrinter::ScreenResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setPageSize(printer_.pageLayout().pageSize());
        pdf.setOutputFileName(QString::fromStdString(PathToUtf8(part)));
        // A PDF printer that cannot be started is treated like nothing printed: the partial file
        // is removed and no message is shown.
        try {
            printed = PrintCharts(pdf, layout(), channels(), forms_);
        } catch (const std::exception&) {
        }
    }
    // The inner block ends first, so the PDF printer is gone before its file is removed or
    // committed.
    std::error_code ec;
    if (!printed) { // nothing to print (as the printer button): no file
        std::filesystem::remove(part, ec);
        return;
    }
    try {
        // On a FileError the message is shown and the dialog stays open. Whatever happens to the
        // partial file at that point is up to CommitWrittenFile.
        CommitWrittenFile(part, path, WrittenFormat::Pdf);
    } catch (const FileError& e) {
        prompts_.tell(tr("Ошибка").toStdString(), e.what(), PromptIcon::Error);
        return;
    }
    // The dialog closes only after the PDF has been put in place.
    accept();
}

} // namespace kestro
