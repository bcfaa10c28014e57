#pragma once
// A new shaker level from the progress panel: sent to the instrument at once and, during a run
// or a preparation, remembered in the stage the level belongs to, so later runs use it.
#include "InstrumentBusy.h"
#include "instrument/Transmitter.h"
#include "method/MethodState.h"

#include <QObject>
#include <functional>

namespace kestro {

class ShakerControl : public QObject {
    Q_OBJECT
public:
    ShakerControl(InstrumentBusy& busy, Transmitter& tx, MethodState& method, QObject* parent = nullptr);

    // `level` (1..9) was chosen while stage `shakerStage` is the one the buttons change.
    void apply(int level, int shakerStage);

    // While the method editor is open, the level goes to its working copy instead of the current
    // method: returns true when an open editor took it.
    std::function<bool(int stage, int level)> editorTakesLevel;

signals:
    void methodChanged();

private:
    InstrumentBusy& busy_;
    Transmitter& tx_;
    MethodState& method_;
};

} // namespace kestro
