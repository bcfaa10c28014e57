#include "EntryLook.h"

namespace kestro {

// Fields a case does not set keep their defaults. For Connecting, the caption stays empty and
// numberColorChanges is false, so the button and the number keep their previous look while a
// connection is tried.
EntryLook LookOf(EntryState state) {
    EntryLook l;
    switch (state) {
    case EntryState::NotConnected:
        l.buttonCaption = kCaptionConnect;
        l.numberColor = 0x000000;
        break;
    case EntryState::Connecting:
        l.infoVisible = true;
        l.infoText = QT_TRANSLATE_NOOP("Kestro", "Подключение...");
        l.infoColor = 0x008080;
        l.numberColorChanges = false;
        break;
    case EntryState::Connected:
        l.infoVisible = true;
        l.infoText = QT_TRANSLATE_NOOP("Kestro", "Подключено");
        l.infoColor = 0x008000;
        l.buttonCaption = kCaptionDisconnect;
        l.numberColor = 0x008000;
        break;
    case EntryState::Error:
        l.infoVisible = true;
        l.infoText = QT_TRANSLATE_NOOP("Kestro", "Ошибка");
        l.infoColor = 0x0000FF;
        l.buttonCaption = kCaptionConnect;
        l.numberColor = 0x000000;
        break;
    case EntryState::Unpaired:
        l.infoVisible = true;
        l.infoText = QT_TRANSLATE_NOOP("Kestro", "Прибор не в списке");
        l.infoColor = 0x000000;
        l.buttonCaption = kCaptionConnect;
        l.numberColor = 0x000000;
        break;
    }
    return l;
}

// Each result holds the normal, under-the-mouse and expanded backgrounds. Paired entries get one
// set and unpaired entries another, so unpaired entries stand apart in the list.
EntryColours ColoursOf(bool paired) {
    if (paired) return {0xFFFFFF, 0xFFB3B3, 0xFFD2D2};
    return {0xC0C0C0, 0xE3CFCE, 0xF2DFE0};
}

} // namespace kestro
