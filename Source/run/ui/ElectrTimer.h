#pragma once
// "Отмывка ячеек": the washing window with the washing potential, the elapsed time, the washing
// time and the shaker level. Closing it (or "Прекратить") ends the washing.
#include <QDialog>
#include <QPoint>
#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace kestro {

class MethodState;
class Washing;

class TElectrTimer : public QDialog {
    Q_OBJECT
public:
    TElectrTimer(Washing& washing, MethodState& method, QWidget* parent = nullptr);

    // Shown with its top left corner at the given point (just below the tool button "Отмывка");
    // without one, at the top right of the screen.
    void showAt(std::optional<QPoint> globalTopLeft);

    QLabel* LabelU;
    QLabel* lTime;
    QSpinBox* EditTime;
    QSpinBox* seShaker;
    QPushButton* StopButton;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Washing& washing_;
    MethodState& method_;
};

} // namespace kestro
