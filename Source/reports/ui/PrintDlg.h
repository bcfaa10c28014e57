#pragma once
// "Вывод на печать": the charts of the chosen channels on one sheet, laid out as thirds, quarters
// or ninths of the page, with a live preview of exactly what prints. "Печать" prints to the
// chosen printer and closes the dialog, "Настройка" chooses the printer (Qt's print dialog, which
// also prints to a PDF file), "PDF…" prints straight into a PDF file, "Закрыть" closes.
#include "ChartPrint.h"
#include "reports/PrintLayout.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace kestro {

class Prompts;

class TPrintDlg : public QDialog {
    Q_OBJECT
public:
    TPrintDlg(const ChartForms& forms, QPrinter& printer, Prompts& prompts, QWidget* parent = nullptr);
    ~TPrintDlg() override;

    PrintLayout layout() const;
    void setLayout(PrintLayout layout);
    ChannelChoice channels() const;
    void setChannels(const ChannelChoice& channels);

    // "Печать": the charts on the printer; the dialog closes with OK when something was printed.
    void btnOKClick();
    // "Настройка": the printer setup.
    void btnPrintSetupClick();
    // "PDF…": the charts into a PDF file chosen in a save dialog.
    void btnPdfClick();
    // The preview rebuilt from the layout and the check boxes.
    void ButtonPrevChartClick();

    // How the printer is set up (Qt's print dialog by default; tests answer it themselves).
    std::function<bool(QPrinter&)> setupPrinter;
    QPrintPreviewWidget* preview() const { return preview_; }
    // Pages the preview holds after its last update.
    int previewPages() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void paintPreview(QPrinter* printer);
    void print(QPrinter& printer);

    ChartForms forms_;
    QPrinter& printer_;
    Prompts& prompts_;
    QComboBox* ComboBox_Size = nullptr;
    std::array<QCheckBox*, 3> marks_{};
    QPrintPreviewWidget* preview_ = nullptr;
};

} // namespace kestro
