#pragma once
// How one entry of the instrument list looks in each state: status text and colour, the connect
// button's caption, the colour of the number, and the three background colours. Colours are
// Windows colour values (blue in the high byte, $00BBGGRR); WinColorRgb turns them into 0xRRGGBB.
#include "common/Translate.h"

#include <cstdint>
#include <string>

namespace kestro {

enum class EntryState { NotConnected, Connecting, Connected, Error, Unpaired };

struct EntryLook {
    bool infoVisible = false;
    std::string infoText;
    std::uint32_t infoColor = 0; // Windows colour
    std::string buttonCaption;   // empty: the caption stays as it was
    bool numberColorChanges = true;
    std::uint32_t numberColor = 0; // Windows colour
};

struct EntryColours {
    std::uint32_t normal, active, select; // normal, under the mouse, expanded
};

inline constexpr const char* kCaptionConnect = QT_TRANSLATE_NOOP("Kestro", "Подключиться");
inline constexpr const char* kCaptionDisconnect = QT_TRANSLATE_NOOP("Kestro", "Разъединиться");
inline constexpr const char* kCaptionDelete = QT_TRANSLATE_NOOP("Kestro", "Удалить");

EntryLook LookOf(EntryState state);
EntryColours ColoursOf(bool paired);

// The panel text of an unpaired entry ($333333).
inline constexpr std::uint32_t kUnpairedPanelText = 0x333333;

// Collapsed and expanded heights of an entry, in pixels.
inline constexpr int kEntryCollapsedHeight = 30;
inline constexpr int kEntryExpandedHeight = 60;

constexpr std::uint32_t WinColorRgb(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

} // namespace kestro
