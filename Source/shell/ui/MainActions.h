#pragma once
// Every command of the main window as a QAction with its caption and shortcut. Menus, the tool
// bar and later windows all use these same actions, so enabling and checking stay in step.
#include "method/MethodConstants.h"

#include <QAction>
#include <QHash>
#include <QObject>
#include <QString>

namespace kestro {

class MainActions : public QObject {
    Q_OBJECT
public:
    explicit MainActions(QObject* parent);

    // The action by its name ("a_MethodShow"); aborts on a name that does not exist.
    QAction* operator[](const QString& name) const;
    const QHash<QString, QAction*>& all() const { return actions_; }

    // The per-kind actions, all named from one table: the registration of a kind
    // ("a_MeasureStartSample") and its curve commands "All", "Mean", "Hide", "CopySrc"
    // ("a_AnalysMeanSample").
    QAction* startAction(Kind kind) const;
    QAction* kindAction(const QString& command, Kind kind) const;

private:
    QAction* add(const QString& name, const QString& caption, const QKeySequence& shortcut = {});
    QHash<QString, QAction*> actions_;
};

} // namespace kestro
