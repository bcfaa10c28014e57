/*
 * Paints one mark as a QLabel whose style sheet carries its state. The constructor starts every
 * mark Pending, and setState stores the state and rebuilds the sheet from shapeColour. Current
 * takes the colour given at construction, Done takes kDone and Pending takes kPending.
 */
#include "StepMark.h"

namespace kestro {

StepMark::StepMark(const QString& caption, QColor current, QWidget* parent)
    : QLabel(caption, parent), current_(current) {
    setAlignment(Qt::AlignCenter);
    setMinimumHeight(22);
    setState(MarkState::Pending);
}

QColor StepMark::shapeColour() const {
    switch (state_) {
    case MarkState::Current:
        return current_;
    case MarkState::Done:
        return kDone;
    case MarkState::Pending:
        break;
    }
    return kPending;
}

// Only Current gets black bold text; Pending and Done both get white normal text on their shape
// colour.
void StepMark::setState(MarkState state) {
    state_ = state;
    const bool current = state == MarkState::Current;
    setStyleSheet(QString("QLabel { background: %1; color: %2; font-weight: %3; border-radius: 5px; "
                          "padding: 2px 6px; }")
                      .arg(shapeColour().name(), current ? "black" : "white", current ? "bold" : "normal"));
}

} // namespace kestro
