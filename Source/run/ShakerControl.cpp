#include "ShakerControl.h"

#include "instrument/PacketBuilders.h"

namespace kestro {

ShakerControl::ShakerControl(InstrumentBusy& busy, Transmitter& tx, MethodState& method, QObject* parent)
    : QObject(parent), busy_(busy), tx_(tx), method_(method) {}

void ShakerControl::apply(int level, int shakerStage) {
    if (level < 1 || level > 9) return;
    tx_.play(ShakerPackets(level));
    // The washing has its own level; only a run or a preparation writes into the method.
    if (!busy_.busy() || busy_.owner() == InstrumentBusy::Owner::Washing) return;
    if (shakerStage < 0 || shakerStage >= kEtapSlots) return;
    if (editorTakesLevel && editorTakesLevel(shakerStage, level)) return;
    method_.CurMethod.Etaps[static_cast<std::size_t>(shakerStage)].VibrLevel =
        static_cast<std::int16_t>(level);
    method_.MethodChanged = true;
    emit methodChanged();
}

} // namespace kestro
