#pragma once
// The collapsible panel "Условия эксперимента": the archive comment and the laboratory
// conditions (temperature, pressure, humidity) that go into the archive and the protocol.
#include <QWidget>

class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace kestro {

class ConditionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ConditionsPanel(QWidget* parent = nullptr);

    QString comment() const;
    void setComment(const QString& text);
    void focusComment();
    int temperature() const;
    int pressure() const;
    int humidity() const;
    void setConditions(int temperature, int pressure, int humidity);

    bool collapsed() const { return collapsed_; }
    void setCollapsed(bool c);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* header_;
    QWidget* body_;
    QPlainTextEdit* comment_;
    QSpinBox* temp_;
    QSpinBox* meas_;
    QSpinBox* vl_;
    bool collapsed_ = false;
};

} // namespace kestro
