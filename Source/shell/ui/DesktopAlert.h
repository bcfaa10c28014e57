#pragma once
// A short alert for the analyst, shown for three seconds: a desktop notification when a
// notification server answers on the session bus, otherwise a small toast that closes by itself,
// placed under the tool button it belongs to, or, anchored to a window, in that window's lower
// right corner.
#include <QString>

class QWidget;

namespace kestro {

class DesktopAlert {
public:
    static constexpr int kShownMs = 3000;

    // Returns true when the desktop took the notification.
    static bool show(const QString& title, const QString& text, QWidget* anchor);
    // The toast, returned so that tests can look at it (it deletes itself when it closes).
    static QWidget* toast(const QString& title, const QString& text, QWidget* anchor);
};

} // namespace kestro
