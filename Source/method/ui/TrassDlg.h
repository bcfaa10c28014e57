#pragma once
// The method editor "Текущий метод анализа" (TTrassDlg): three pages ("Общие", "Подготовительные
// этапы", "Развертка") over a working copy of a method. The rules live in MethodEditorModel; this
// window shows the model and hands it the analyst's input.
#include "common/Prompts.h"
#include "method/MethodEditorModel.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace kestro {

class EditorTable;
class WaveformPicture;

// The editor's controls, for whoever drives it (tests, screenshots).
struct TrassControls {
    QTabWidget* pages = nullptr;
    std::array<QToolButton*, 2> range{};
    QSpinBox* ti = nullptr;
    QSpinBox* rep = nullptr;
    std::array<QRadioButton*, 2> electrodes{};
    QLineEdit* washE = nullptr;
    QSpinBox* washTime = nullptr;
    QSpinBox* washVibr = nullptr;
    std::array<QToolButton*, 5> filter{};
    QCheckBox* derivative = nullptr;
    QCheckBox* smoothing = nullptr;
    QCheckBox* invert = nullptr;
    EditorTable* elements = nullptr;
    QPushButton* addElement = nullptr;
    QPushButton* deleteElement = nullptr;
    std::array<QRadioButton*, 3> gas{};
    EditorTable* stages = nullptr;
    QPushButton* addStage = nullptr;
    QPushButton* deleteStage = nullptr;
    QMenu* stageMenu = nullptr;
    std::array<QToolButton*, 4> slotButtons{};
    QListWidget* techniques = nullptr;
    EditorTable* sweep = nullptr;
    WaveformPicture* picture = nullptr;
    QSpinBox* pause = nullptr;
    QCheckBox* cyclic = nullptr;
    QCheckBox* sweepVibr = nullptr;
    QSpinBox* sweepVibrLevel = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

class TTrassDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTrassDlg(Prompts& prompts, QWidget* parent = nullptr);
    ~TTrassDlg() override;

    // The working copy and the extra settings edited with it; the controls are filled from them
    // every time the editor is shown.
    void setMethod(const TMethodRec& m, const ExtraSettings& extra);
    MethodEditorModel& model() { return model_; }
    const TrassControls& controls() const { return c_; }

    // A shaker level chosen with the progress panel's buttons while the editor is open.
    void setStageLevel(int stage, int level);
    // After "Ок": whether the filter degree changed.
    bool filterChanged() const { return filterChanged_; }
    // Opens the stage mode menu of a row (a right click on its icon).
    void showStageMenu(int row, const QPoint& globalPos);

signals:
    // A row was added to or deleted from the element or the stage list.
    void rowsChanged();

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildStagePage();
    QWidget* buildSweepPage();
    void wire();
    void render();
    void renderRangeCaptions();
    void renderElements();
    void renderStages();
    void renderStageCell(int row, int column);
    void renderSlotButtons();
    void renderSweep();
    void showFailure(const EditorFailure& f);
    void finishEditing();

    Prompts& prompts_;
    MethodEditorModel model_;
    TrassControls c_;
    QButtonGroup* filterGroup_ = nullptr;
    QButtonGroup* gasGroup_ = nullptr;
    QButtonGroup* rangeGroup_ = nullptr;
    int menuRow_ = -1;
    bool rendering_ = false;
    bool filterChanged_ = false;
};

} // namespace kestro
