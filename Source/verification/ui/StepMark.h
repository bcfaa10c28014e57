#pragma once
// One mark of the wizard's route or of a point's progress: a coloured shape with its caption.
// Not reached: white text on red; current: bold text on the mark's own colour; done: white text
// on lime.
#include "verification/WizardModel.h"

#include <QColor>
#include <QLabel>

namespace kestro {

class StepMark : public QLabel {
    Q_OBJECT
public:
    static inline const QColor kPending{0xFF, 0x00, 0x00};
    static inline const QColor kDone{0x00, 0xFF, 0x00};
    static inline const QColor kRouteCurrent{0x40, 0x80, 0x80};
    static inline const QColor kProgressCurrent{0x00, 0x80, 0xC0};

    StepMark(const QString& caption, QColor current, QWidget* parent = nullptr);

    void setState(MarkState state);
    MarkState state() const { return state_; }
    QColor shapeColour() const;

private:
    QColor current_;
    MarkState state_ = MarkState::Pending;
};

} // namespace kestro
