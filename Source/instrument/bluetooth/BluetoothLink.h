#pragma once
// An analyser over Bluetooth: an RFCOMM connection to its serial-port service.
#include "instrument/Link.h"

#include <QBluetoothSocket>
#include <QTimer>

namespace kestro {

class BluetoothLink : public Link {
    Q_OBJECT
public:
    // Connecting gives up after this long without an answer from the stack.
    static constexpr int kConnectTimeoutMs = 20000;

    BluetoothLink(QString address, QString name, QObject* parent = nullptr);
    void open() override;
    void close() override;
    State state() const override;
    bool write(const QByteArray& bytes) override;
    QString description() const override { return "bluetooth " + name_ + " (" + address_ + ")"; }

private:
    void fail(const QString& message);

    QBluetoothSocket* socket_ = nullptr;
    QString address_;
    QString name_;
    QTimer connectTimer_;
};

} // namespace kestro
