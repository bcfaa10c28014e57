/*
 * Sends a short alert through the freedesktop notification service on the D-Bus session bus, or
 * shows a tool-tip frame that closes by itself when that route is unavailable. show tries the bus
 * first and falls back to toast, so its return value tells only which route was taken. toast can
 * be called on its own and returns the frame it built. Both routes use kShownMs as the display
 * time.
 */
#include "DesktopAlert.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace kestro {

namespace {
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr int kMargin = 8; // from the window's edges
} // namespace

bool DesktopAlert::show(const QString& title, const QString& text, QWidget* anchor) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Each condition is checked in turn, so a session with no bus, no bus interface or no
    // registered notification server falls through to the toast.
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService)) {
        QDBusInterface notify(kService, "/org/freedesktop/Notifications", kService, bus);
        QString body = QString(text).replace("\r\n", "\n");
        // Notify takes, in order: application name, a replaces-id of 0 (a new notification), no
        // icon, summary, body, no actions, no hints, and the timeout in milliseconds. An invalid
        // reply, whether an error or no answer, sends the alert to the toast.
        QDBusReply<uint> reply = notify.call("Notify", "Kestro Professional", 0u, QString(), title, body,
                                             QStringList(), QVariantMap(), kShownMs);
        if (reply.isValid()) return true;
    }
    toast(title, text, anchor);
    return false;
}

QWidget* DesktopAlert::toast(const QString& title, const QString& text, QWidget* anchor) {
    QWidget* top = anchor ? anchor->window() : nullptr;
    // With no anchor there is no parent window, so the frame is a top-level window of its own.
    auto* frame = new QFrame(top, Qt::ToolTip | Qt::FramelessWindowHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setObjectName("AlertToast");
    frame->setStyleSheet("#AlertToast{background:#fffbe6;border:1px solid #b0a060;border-radius:4px;}");
    auto* lay = new QVBoxLayout(frame);
    auto* head = new QLabel("<b>" + title.toHtmlEscaped() + "</b>", frame);
    auto* body = new QLabel(QString(text).replace("\r\n", "\n"), frame);
    lay->addWidget(head);
    lay->addWidget(body);
    frame->adjustSize();
    // A window anchor puts the toast in the lower-right corner, kMargin in from both edges. For
    // example, a 1000×700 window and a 200×60 toast give the local point (792, 632).
    if (anchor && !anchor->isWindow()) {
        // Its left edge under the button's left edge, its top at the button's bottom.
        frame->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    } else if (top) {
        frame->move(top->mapToGlobal(
            QPoint(top->width() - frame->width() - kMargin, top->height() - frame->height() - kMargin)));
    }
    frame->show();
    // The close after kShownMs deletes the frame through WA_DeleteOnClose. With the frame as the
    // timer's context, the call is dropped if the frame is already gone.
    QTimer::singleShot(kShownMs, frame, &QWidget::close);
    return frame;
}

} // namespace kestro
