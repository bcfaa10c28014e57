#pragma once
// A short alert for the analyst: a desktop notification when a notification server answers on
// the session bus, otherwise a small toast below the given widget that fades by itself.
#include <QString>

class QWidget;

namespace kestro {

class DesktopAlert {
public:
    // Returns true when the desktop took the notification.
    static bool show(const QString& title, const QString& text, QWidget* anchor);
    static void toast(const QString& title, const QString& text, QWidget* anchor);
};

} // namespace kestro
