#pragma once
// One entry of the instrument list: the shown number, a status text, the connect button and, for
// a paired analyser, "Удалить". Collapsed it is 30 pixels high without buttons, expanded 60.
#include "instrument/bluetooth/InstrumentEntry.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace kestro {

class TFrameDevice : public QFrame {
    Q_OBJECT
public:
    TFrameDevice(const InstrumentEntry& entry, QWidget* parent = nullptr);

    const QString& nameFriendly() const { return FNameFriendly; }
    bool isDel() const { return FIsDel; }         // paired: can be connected and deleted
    bool isConnect() const { return FIsConnect; } // the button connects (false: disconnects)
    bool active() const { return FActive; }
    EntryState state() const { return state_; }
    QString number() const;

    void setState(EntryState s);
    void setActive(bool on);

    QLabel* labelNo() const { return LabelNo; }
    QLabel* labelInfo() const { return LabelInfo; }
    QPushButton* buttonConnect() const { return ButtonConnect; }
    QPushButton* buttonDelete() const { return ButtonDelete; }

signals:
    void selected(kestro::TFrameDevice* entry);
    void connectClicked(kestro::TFrameDevice* entry);
    void deleteClicked(kestro::TFrameDevice* entry);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintBackground();

    QString FNameFriendly;
    bool FIsDel;
    bool FIsConnect = true;
    bool FActive = false;
    bool FOriginalName;
    bool hover_ = false;
    EntryState state_;
    EntryColours colours_;
    QLabel* LabelNo;
    QLabel* LabelInfo;
    QPushButton* ButtonConnect;
    QPushButton* ButtonDelete = nullptr;
};

} // namespace kestro
