/*
 * Builds the washing window and wires it to one Washing object. The spin boxes feed the washing's
 * limit and shaker level, and its elapsed text fills the time label. Closing the window in any way
 * ends the washing, while the washing's finished signal only hides the window. Each showing
 * reloads the fields from the method state with their signals blocked.
 */
#include "ElectrTimer.h"

#include "method/MethodHelpers.h"
#include "method/MethodState.h"
#include "run/OperationRules.h"
#include "run/Washing.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

namespace kestro {

namespace {
// A spin box changed with its arrows only: its text cannot be typed over.
class ArrowsOnlySpinBox : public QSpinBox {
public:
    explicit ArrowsOnlySpinBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};
} // namespace

TElectrTimer::TElectrTimer(Washing& washing, MethodState& method, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      washing_(washing), method_(method) {
    setObjectName("ElectrTimer");
    setWindowTitle(tr("Отмывка ячеек"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Потенциал, В"), this), 0, 0);
    LabelU = new QLabel(this);
    LabelU->setObjectName("LabelU");
    grid->addWidget(LabelU, 0, 1);
    grid->addWidget(new QLabel(tr("Прошло времени"), this), 1, 0);
    lTime = new QLabel("0 : 0: 0", this);
    lTime->setObjectName("lTime");
    QFont bold = lTime->font();
    bold.setBold(true);
    lTime->setFont(bold);
    LabelU->setFont(bold);
    grid->addWidget(lTime, 1, 1);
    grid->addWidget(new QLabel(tr("Время, сек"), this), 2, 0);
    EditTime = new ArrowsOnlySpinBox(this);
    EditTime->setObjectName("EditTime");
    // setValue clamps to this range, so a stored WashTime outside 10..1000 shows clamped in
    // showEvent. wash() in OperationsController then passes that clamped value to setLimit.
    EditTime->setRange(10, 1000);
    EditTime->setSingleStep(10);
    grid->addWidget(EditTime, 2, 1);
    grid->addWidget(new QLabel(tr("Вибрация"), this), 3, 0);
    seShaker = new QSpinBox(this);
    seShaker->setObjectName("seShaker");
    seShaker->setRange(0, 9);
    grid->addWidget(seShaker, 3, 1);
    StopButton = new QPushButton(tr("Прекратить"), this);
    StopButton->setObjectName("StopButton");
    grid->addWidget(StopButton, 4, 0, 1, 2);

    // Going through close rather than calling end directly lets closeEvent end the washing, the
    // same path as the window's own close.
    connect(StopButton, &QPushButton::clicked, this, &QDialog::close);
    connect(EditTime, &QSpinBox::valueChanged, &washing_, &Washing::setLimit);
    // Each arrow step reaches the instrument at once. Level 0 is ignored by setShaker.
    connect(seShaker, &QSpinBox::valueChanged, &washing_, &Washing::setShaker);
    connect(&washing_, &Washing::elapsedText, lTime, &QLabel::setText);
    connect(&washing_, &Washing::timeUp, this, &QDialog::close);
    // Hide rather than close, so a washing ended elsewhere does not run closeEvent and end() a
    // second time.
    connect(&washing_, &Washing::finished, this, &QDialog::hide);
    adjustSize();
}

void TElectrTimer::showAt(std::optional<QPoint> globalTopLeft) {
    if (globalTopLeft) {
        move(*globalTopLeft);
    } else if (QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr) {
        const QRect r = screen->availableGeometry();
        const int top = parentWidget() ? parentWidget()->geometry().top() : r.top();
        // The window's right edge sits 20 px inside the screen's available area, level with the
        // parent's top edge.
        move(r.right() - frameGeometry().width() - 20, top);
    }
    show();
    raise();
}

void TElectrTimer::showEvent(QShowEvent* e) {
    // Without the blockers, loading a stored shaker level above 0 would send it to the instrument
    // through setShaker, and loading the time would call setLimit.
    const QSignalBlocker b1(EditTime), b2(seShaker);
    LabelU->setText(QString::fromStdString(FormatFixed(method_.CurMethod.WashE, 7, 3)));
    EditTime->setValue(method_.Extra.WashTime);
    seShaker->setValue(method_.Extra.WashVibr);
    lTime->setText(QString::fromStdString(WashElapsedText(0)));
    QDialog::showEvent(e);
}

void TElectrTimer::closeEvent(QCloseEvent* e) {
    washing_.end();
    QDialog::closeEvent(e);
}

// Esc reaches done without closeEvent. The two paths can both run, but end returns at once when no
// washing is active.
void TElectrTimer::done(int r) {
    washing_.end();
    QDialog::done(r);
}

} // namespace kestro
