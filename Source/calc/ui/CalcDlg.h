#pragma once
// "Расчёт массовой концентрации ионов в пробе": the options of the calculation, the result table
// of the three channels with the repeatability check, the parameter buttons and the control
// check. A stay-on-top window that mirrors CalcDlgModel; every rule lives in the model.
#include "calc/CalcDlgModel.h"

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolBar;
class QWidget;

namespace kestro {

class ControlChartWindow;
class Experiment;
class QualityPanel;
class TPSampleDlg;
class TPStandDlg;
class TPAddDlg;

struct CalcDlgOptions {
    bool serviceView = false;      // the "Поверка" button is offered
    bool controlCheckView = false; // "kxw": the control-check panel shows with every showing
};

class TCalcDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 579;         // without the control-check panel
    static constexpr int kExtendedWidth = 734; // with it
    static constexpr int kDefaultRowHeight = 24;

    TCalcDlg(Experiment& experiment, Prompts& prompts, CalcDlgOptions options, QWidget* parent = nullptr);
    ~TCalcDlg() override;

    CalcDlgModel& model() { return model_; }
    const CalcDlgModel& model() const { return model_; }
    QTableWidget* grid() const { return sgResults; }

    // "Buttontable": the repeatability table read from the folder (once, when the program starts).
    void openTable(const std::filesystem::path& archiveFolder);
    // The program folder's uncertainty settings, control samples and results journal (read once,
    // when the program starts; what cannot be used is told at the next showing).
    void openQuality(const std::filesystem::path& progDir);
    void setParamDialogs(TPSampleDlg* sample, TPAddDlg* addition, TPStandDlg* standard);
    // The main window's protocol command on the tool bar.
    void addProtocolAction(QAction* action);
    // "Печать" of the tool bar: the printing of the table (done by the reports' controller).
    QAction* printAction() const { return PrintAction; }
    // Whether a channel's chart window is minimised (its results then start unused).
    void setMinimisedQuery(std::function<bool(int channel)> f) { minimised_ = std::move(f); }

    // FormShow: options, objects, units, selection, table, control check.
    void formShow();
    // The parameter dialogs started a registration: recalculated when shown.
    void recalcIfVisible();
    // The curves changed (a sweep, an exclusion, moved windows): recalculated when shown, the
    // same repeatability warning not told twice.
    void followCurves();
    // "Пробы" (2), "Добавки" (3), "Стандарта" (1).
    void ButtonPrClick(int tag);
    // "Поверка": the control-check panel shown and filled.
    void ToolButton_CheckClick();
    // "Копировать": the table as text on the clipboard.
    void CopyAction();
    // Whether the control-check panel is shown.
    bool controlPanelShown() const;

    // "Неопределённость": the uncertainty panel below the table shown or hidden.
    void showQualityPanel(bool shown);
    bool qualityPanelShown() const;
    QualityPanel* qualityPanel() const { return quality_; }
    // "Принять в журнал": the results as shown appended to the journal; false when they were not.
    bool acceptIntoJournal(const QString& comment);
    // "Контрольная карта": the chart of an element (slot) for the chosen object; with -1 the
    // journal read again and the window's own choice kept (the first pair at first).
    void showControlChart(int slot);
    ControlChartWindow* chartWindow() const { return chart_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildOptions(QWidget* host);
    void bindChannels();
    void refreshView();
    void fillControlCheck();
    void fitGrid();
    // The width each column needs for its texts as they are drawn.
    std::array<int, CalcDlgModel::kCols> columnNeeds() const;
    void setExtended(bool on);
    void afterChange();

    Experiment& experiment_;
    CalcDlgOptions options_;
    CalcDlgModel model_;
    std::array<ChannelPeaks, 3> peaks_{};
    std::function<bool(int)> minimised_;
    TPSampleDlg* sampleDlg_ = nullptr;
    TPAddDlg* addDlg_ = nullptr;
    TPStandDlg* standDlg_ = nullptr;
    bool updating_ = false;

    QToolBar* toolBar_ = nullptr;
    QAction* ToolButton_Check = nullptr;
    QAction* PrintAction = nullptr;
    QButtonGroup* rgStd = nullptr;
    QGroupBox* rgStdBox = nullptr;
    QButtonGroup* rgArea = nullptr;
    QGroupBox* rgAreaBox = nullptr;
    QCheckBox* cbFone = nullptr;
    QCheckBox* cbAverage = nullptr;
    QComboBox* cbObjects = nullptr;
    std::array<QPushButton*, 3> paramButtons_{}; // "Пробы", "Добавки", "Стандарта"
    QLabel* unitsLabel_ = nullptr;
    QTableWidget* sgResults = nullptr;
    QLabel* PanelAlert = nullptr;
    QWidget* controlPanel_ = nullptr;
    QDoubleSpinBox* Edit_C = nullptr;
    QPlainTextEdit* M = nullptr;

    Prompts& prompts_;
    QAction* qualityAction_ = nullptr;
    QualityPanel* quality_ = nullptr;
    ControlChartWindow* chart_ = nullptr;
    std::filesystem::path journal_;
    std::vector<std::string> qualityProblems_;
};

} // namespace kestro
