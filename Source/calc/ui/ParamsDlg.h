#pragma once
// What the sample, standard and addition dialogs share: the grid of the three channels over a
// ParamsGrid, the key filter, "Всё как у канала A" with "B" and "C", the lid buttons, "Ок",
// "Начать регистрацию" and "Отмена". The values live in the channels of the experiment; the
// dialog only edits a copy of them as text.
// The advice's per-slot member is named like Qt's "slots" keyword: read it with the keyword off.
#pragma push_macro("slots")
#undef slots
#include "calc/ParamsGrid.h"
#pragma pop_macro("slots")

#include <QDialog>
#include <QPoint>
#include <array>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace kestro {

class Experiment;
class Prompts;

class TParamsDlg : public QDialog {
    Q_OBJECT
public:
    TParamsDlg(Experiment& experiment, Prompts& prompts, const QString& caption, QWidget* parent = nullptr);

    // Set when the dialog was last closed by "Начать регистрацию"; cleared on every showing.
    bool registrationConfirmed() const { return registrationConfirmed_; }

    // Fills the grid from the channels (what every showing does first).
    void fillFromChannels();
    // Places the top-left corner at a screen position (under a tool button).
    void placeAt(const QPoint& globalTopLeft);
    // Places the dialog, when it is next shown, with its left at leftPlusWidth minus its client
    // width (the caller passes its own left plus its client width) and its top at globalTop.
    void placeRightAligned(int leftPlusWidth, int globalTop);

    const ParamsGrid& grid() const { return grid_; }
    QTableWidget* table() const { return Grid; }

    // "Всё как у канала A" (1), "B" (2), "C" (3).
    void copyFromChannel(int source);
    // "Ок" and "Начать регистрацию": true when every cell was a number and the values were stored.
    bool storeAndClose(bool startRegistration);

signals:
    void liftRequested(unsigned char command); // $A0 up, $A2 down
    void registrationStarted();                // "Начать регистрацию" stored the values

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // The grid model of this dialog built from the channels.
    virtual ParamsGrid buildGrid() = 0;
    // After the grid was filled (the sample dialog sets its unit box here).
    virtual void afterFill() {}
    // Fitting the grid and the dialog to the rows.
    virtual void fitGeometry();

    std::array<ChannelCalcData*, 3> channelData() const;
    std::array<const ChannelCalcData*, 3> constChannelData() const;
    std::vector<std::string> elementNames() const;
    // The grid model from the table texts.
    void pullTexts();
    // The table texts from the grid model.
    void pushTexts();

    Experiment& experiment_;
    Prompts& prompts_;
    ParamsGrid grid_;
    QTableWidget* Grid = nullptr;
    QVBoxLayout* top_ = nullptr;     // above the grid (unit box, channel captions)
    QHBoxLayout* buttons_ = nullptr; // the row of buttons below the grid
    QToolButton* ButtonAll = nullptr;

private:
    void commitEditor();
    // The first data cell, in storing order, that is not a number; {-1, -1} when all are.
    std::pair<int, int> firstBadCell() const;

    bool registrationConfirmed_ = false;
    std::optional<QPoint> alignRight_;
};

} // namespace kestro
