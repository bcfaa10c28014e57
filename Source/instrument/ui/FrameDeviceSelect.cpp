/*
 * The device list panel holds a search button, a scroll area with one TFrameDevice per connector
 * entry, a wait panel and a no-adapter notice. It follows the connector through signals.
 * listUpdated rebuilds every entry, waitPanel swaps the list for the wait panel, searchEnabled
 * enables the search button, entryStateChanged updates one entry by friendly name, and failure
 * shows an error prompt. Entry clicks become connector calls: add for unpaired entries, connect or
 * disconnect by state, and delete after confirmation. Only one entry is expanded at a time.
 */
#include "FrameDeviceSelect.h"

#include "FrameDevice.h"
#include "common/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestro {

TFrameDeviceSelect::TFrameDeviceSelect(DeviceConnector& connector, Prompts& prompts, QWidget* parent)
    : QFrame(parent), connector_(connector), prompts_(prompts) {
    setObjectName("TFrameDeviceSelect");
    setMinimumWidth(220);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto* head = new QHBoxLayout;
    ButtonSearch = new QPushButton(tr("Поиск устройств"), this);
    ButtonSearch->setObjectName("ButtonSearch");
    // Hidden by default; setHideVisible() shows it when the frame is placed in a dock.
    ButtonHide = new QPushButton("×", this);
    ButtonHide->setObjectName("ButtonHide");
    ButtonHide->setToolTip(tr("Скрыть"));
    ButtonHide->setFixedWidth(28);
    ButtonHide->hide();
    head->addWidget(ButtonSearch, 1);
    head->addWidget(ButtonHide);
    lay->addLayout(head);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listHost_ = new QWidget(scroll_);
    listLayout_ = new QVBoxLayout(listHost_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(2);
    // The trailing stretch keeps the entries packed at the top; rebuild() inserts them in front of
    // it.
    listLayout_->addStretch();
    scroll_->setWidget(listHost_);
    lay->addWidget(scroll_, 1);

    PanelWait = new QWidget(this);
    PanelWait->setObjectName("PanelWait");
    auto* wl = new QVBoxLayout(PanelWait);
    LabelWait = new QLabel(PanelWait);
    LabelWait->setWordWrap(true);
    LabelWait->setAlignment(Qt::AlignCenter);
    auto* busy = new QProgressBar(PanelWait); // the animation: a bar without an end
    // A range of 0 to 0 makes the bar run as a busy indicator with no end.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    wl->addStretch();
    wl->addWidget(LabelWait);
    wl->addWidget(busy);
    wl->addStretch();
    PanelWait->hide();
    // The wait panel and the scroll area both take the stretch, and showWait() keeps only one of
    // them visible.
    lay->addWidget(PanelWait, 1);

    PanelNoAdapter = new QWidget(this);
    PanelNoAdapter->setObjectName("PanelNoAdapter");
    auto* nl = new QVBoxLayout(PanelNoAdapter);
    auto* t1 = new QLabel(tr("<b>Bluetooth адаптер не найден</b>"), PanelNoAdapter);
    auto* t2 = new QLabel(tr("Закройте программу и проверьте Bluetooth адаптер"), PanelNoAdapter);
    auto* t3 = new QLabel(tr("Возможные причины:\n"
                             "• адаптер не вставлен или выключен;\n"
                             "• Bluetooth отключён в системе (rfkill);\n"
                             "• служба bluetoothd не запущена;\n"
                             "• нет доступа к системной шине D-Bus."),
                          PanelNoAdapter);
    for (QLabel* l : {t1, t2, t3}) {
        l->setWordWrap(true);
        nl->addWidget(l);
    }
    nl->addStretch();
    PanelNoAdapter->hide();
    lay->addWidget(PanelNoAdapter);

    // Searching restarts the connector with init(true, false).
    connect(ButtonSearch, &QPushButton::clicked, this, [this] { connector_.init(true, false); });
    connect(ButtonHide, &QPushButton::clicked, this, &TFrameDeviceSelect::hideRequested);
    connect(&connector_, &DeviceConnector::listUpdated, this, &TFrameDeviceSelect::rebuild);
    connect(&connector_, &DeviceConnector::waitPanel, this, &TFrameDeviceSelect::showWait);
    connect(&connector_, &DeviceConnector::searchEnabled, ButtonSearch, &QPushButton::setEnabled);
    connect(&connector_, &DeviceConnector::noAdapter, this, [this] { PanelNoAdapter->show(); });
    connect(&connector_, &DeviceConnector::entryStateChanged, this,
            [this](const QString& name, EntryState s) {
                // Entries are matched by friendly name; a name not in the list is ignored.
                if (TFrameDevice* e = entry(name)) e->setState(s);
            });
    connect(&connector_, &DeviceConnector::failure, this, [this](const QString& title, const QString& text) {
        prompts_.tell(title.toStdString(), text.toStdString(), PromptIcon::Error);
    });
}

void TFrameDeviceSelect::setHideVisible(bool on) {
    ButtonHide->setVisible(on);
}

// A linear search that returns the first entry with that name, or null when none matches.
TFrameDevice* TFrameDeviceSelect::entry(const QString& name) const {
    for (TFrameDevice* e : FListDevice)
        if (e->nameFriendly() == name) return e;
    return nullptr;
}

void TFrameDeviceSelect::showWait(const QString& text) {
    // Each "\n\r" pair becomes one newline. Non-empty text shows the wait panel in place of the
    // list, and empty text does the reverse.
    LabelWait->setText(QString(text).replace("\n\r", "\n"));
    PanelWait->setVisible(!text.isEmpty());
    scroll_->setVisible(text.isEmpty());
}

void TFrameDeviceSelect::rebuild() {
    // Later: the list may be rebuilt from a click handler of one of its own entries.
    for (TFrameDevice* e : FListDevice) {
        // Each old entry is first disconnected from this panel, so a signal still queued from it
        // reaches no handler, and it is hidden so it vanishes at once.
        e->disconnect(this);
        e->hide();
        e->deleteLater();
    }
    FListDevice.clear();
    int at = 0;
    // Entries are inserted at increasing positions ahead of the stretch, so they keep the
    // connector's order.
    for (const InstrumentEntry& ie : connector_.entries()) {
        auto* e = new TFrameDevice(ie, listHost_);
        listLayout_->insertWidget(at++, e);
        connect(e, &TFrameDevice::selected, this, [this](TFrameDevice* sel) {
            // Selecting one entry collapses all the others and expands only the chosen one.
            CollapseAll();
            sel->setActive(true);
        });
        connect(e, &TFrameDevice::connectClicked, this, &TFrameDeviceSelect::onConnectClicked);
        connect(e, &TFrameDevice::deleteClicked, this, &TFrameDeviceSelect::onDeleteClicked);
        FListDevice.push_back(e);
    }
}

void TFrameDeviceSelect::CollapseAll() {
    for (TFrameDevice* e : FListDevice)
        e->setActive(false);
}

void TFrameDeviceSelect::onConnectClicked(TFrameDevice* e) {
    const QString name = e->nameFriendly();
    // An unpaired entry is added with its name and shown number, whatever its state.
    if (!e->isDel()) {
        connector_.addDevice(name, e->number());
        return;
    }
    // A paired entry connects when NotConnected or Error and disconnects when Connected; any other
    // state does nothing.
    switch (e->state()) {
    case EntryState::NotConnected:
    case EntryState::Error:
        connector_.connectTo(name, true);
        break;
    case EntryState::Connected:
        connector_.disconnectFrom(name);
        break;
    default:
        break;
    }
}

void TFrameDeviceSelect::onDeleteClicked(TFrameDevice* e) {
    const QString name = e->nameFriendly();
    // Only a Yes answer deletes the device; any other answer returns without change.
    if (prompts_.ask(tr("Действие").toStdString(), tr("Удалить устройство?").toStdString(), kYes | kNo, PromptIcon::Question) !=
        PromptAnswer::Yes)
        return;
    connector_.deleteDevice(name);
}

} // namespace kestro
