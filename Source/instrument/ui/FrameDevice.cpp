/*
 * One clickable entry of the device list. LookOf gives its status text, colours and button caption
 * from the entry state. Its background is one of three colours, chosen first by selection and then
 * by hover. setActive() switches between the collapsed and expanded heights and shows the buttons
 * only when expanded. A press emits selected, and a double click on the number or the connect
 * button emits connectClicked. The delete button, made only for paired Bluetooth entries, emits
 * deleteClicked.
 */
#include "FrameDevice.h"

#include "instrument/bluetooth/DeviceNames.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestro {

namespace {
// Turns the converted colour into six hex digits with leading zeros; a converted value of 255
// becomes "#0000ff".
QString Css(std::uint32_t winColor) {
    return QString("#%1").arg(WinColorRgb(winColor), 6, 16, QChar('0'));
}
} // namespace

TFrameDevice::TFrameDevice(const InstrumentEntry& entry, QWidget* parent)
    : QFrame(parent), FNameFriendly(QString::fromStdString(entry.name)), FIsDel(entry.paired),
      FOriginalName(entry.originalName()), state_(entry.state), colours_(ColoursOf(entry.paired)) {
    setObjectName("TFrameDevice");
    setFrameShape(QFrame::StyledPanel);
    setToolTip(FNameFriendly);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 2, 6, 2);
    lay->setSpacing(2);
    auto* top = new QHBoxLayout;
    LabelNo = new QLabel(number(), this);
    LabelNo->setObjectName("LabelNo");
    QFont f = LabelNo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    LabelNo->setFont(f);
    // The filter lets a double click on the number connect and a press on it select the entry.
    LabelNo->installEventFilter(this);
    LabelInfo = new QLabel(this);
    LabelInfo->setObjectName("LabelInfo");
    top->addWidget(LabelNo);
    top->addStretch();
    top->addWidget(LabelInfo);
    lay->addLayout(top);
    auto* buttons = new QHBoxLayout;
    ButtonConnect = new QPushButton(QCoreApplication::translate("Kestro", kCaptionConnect), this);
    ButtonConnect->setObjectName("ButtonConnect");
    buttons->addWidget(ButtonConnect);
    // Only a paired Bluetooth analyser can be removed from the computer.
    if (FIsDel && entry.kind == InstrumentKind::Bluetooth) {
        ButtonDelete = new QPushButton(QCoreApplication::translate("Kestro", kCaptionDelete), this);
        ButtonDelete->setObjectName("ButtonDelete");
        buttons->addWidget(ButtonDelete);
        connect(ButtonDelete, &QPushButton::clicked, this, [this] { emit deleteClicked(this); });
    }
    lay->addLayout(buttons);
    connect(ButtonConnect, &QPushButton::clicked, this, [this] { emit connectClicked(this); });
    setAutoFillBackground(true);
    // The state look is applied first. setActive(false) then fixes the collapsed height, hides the
    // buttons and paints the background.
    setState(state_);
    setActive(false);
}

QString TFrameDevice::number() const {
    return QString::fromStdString(DisplayNumber(FNameFriendly.toStdString(), FOriginalName));
}

void TFrameDevice::setState(EntryState s) {
    state_ = s;
    const EntryLook l = LookOf(s);
    LabelInfo->setVisible(l.infoVisible);
    LabelInfo->setText(QCoreApplication::translate("Kestro", l.infoText.c_str()));
    LabelInfo->setStyleSheet("color:" + Css(l.infoColor));
    // An empty caption keeps the button's previous text. The number is recoloured only when the
    // look asks for it.
    if (!l.buttonCaption.empty()) ButtonConnect->setText(QCoreApplication::translate("Kestro", l.buttonCaption.c_str()));
    if (l.numberColorChanges) LabelNo->setStyleSheet("color:" + Css(l.numberColor));
    // The button disconnects only in the Connected state; every other state leaves it connecting.
    FIsConnect = s != EntryState::Connected;
    // The frame-level style for LabelInfo is set only for the Unpaired state.
    if (s == EntryState::Unpaired) setStyleSheet("QLabel#LabelInfo{color:" + Css(kUnpairedPanelText) + "}");
}

void TFrameDevice::setActive(bool on) {
    FActive = on;
    // Collapsed entries hide both buttons, so only the expanded one can be acted on from its
    // buttons.
    setFixedHeight(on ? kEntryExpandedHeight : kEntryCollapsedHeight);
    ButtonConnect->setVisible(on);
    if (ButtonDelete) ButtonDelete->setVisible(on);
    paintBackground();
}

void TFrameDevice::paintBackground() {
    // Selection wins over hover, and hover wins over the normal colour.
    const std::uint32_t c = FActive ? colours_.select : hover_ ? colours_.active : colours_.normal;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(WinColorRgb(c)));
    setPalette(p);
}

void TFrameDevice::mousePressEvent(QMouseEvent* e) {
    emit selected(this);
    QFrame::mousePressEvent(e);
}

void TFrameDevice::enterEvent(QEnterEvent* e) {
    hover_ = true;
    paintBackground();
    QFrame::enterEvent(e);
}

void TFrameDevice::leaveEvent(QEvent* e) {
    hover_ = false;
    paintBackground();
    QFrame::leaveEvent(e);
}

bool TFrameDevice::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the number is consumed and acts like the connect button.
    if (watched == LabelNo && event->type() == QEvent::MouseButtonDblClick) {
        emit connectClicked(this);
        return true;
    }
    if (watched == LabelNo && event->type() == QEvent::MouseButtonPress) emit selected(this);
    return QFrame::eventFilter(watched, event);
}

} // namespace kestro
