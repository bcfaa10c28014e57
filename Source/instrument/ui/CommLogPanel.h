#pragma once
// The communication log of the main window ("Служебный отчёт"): a dock under the channel windows,
// hidden at start and shown or hidden with Ctrl+F3. It records every packet sent and every frame
// marker received only while it is shown; a double click empties it. Nothing goes to disk.
#include "instrument/CommLog.h"

#include <QDockWidget>

class QMainWindow;
class QPlainTextEdit;

namespace kestro {

class CommLogPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit CommLogPanel(QMainWindow& main);

    // Appends a line while the log is shown; otherwise the line is not kept.
    void log(const QString& line);
    void clearLog();
    void toggle();
    void hideLog();

    bool logShown() const { return log_.visible(); }
    QString text() const;
    QPlainTextEdit* view() const { return view_; }

signals:
    // The log was shown or hidden: the channel windows are arranged around it.
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setShown(bool shown);

    CommLog log_;
    QPlainTextEdit* view_;
};

} // namespace kestro
