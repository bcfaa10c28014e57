#pragma once
// The rules of the method editor ("Текущий метод анализа") on its working copy of a method:
// what each control shows, adding and deleting rows, the stage grid's clicks and menu, the gas
// choice, the sweep slot buttons, the technique list and the sweep grid, and what "Ок" stores or
// refuses. The dialog only mirrors this model and forwards the analyst's input.
#include "EditorGrids.h"
#include "ExtraSettings.h"
#include "MethodRec.h"
#include "SweepLimits.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestro {

enum class EditorPage { General = 0, Stages = 1, Sweep = 2 };

// A refusal: the message (a translatable template in `context` and its numbers) and where the
// analyst is taken to correct it.
struct EditorFailure {
    const char* context = "TTrassDlg";
    std::string templateText;
    std::vector<std::string> args;
    EditorPage page = EditorPage::General;
    int row = -1; // element row (page "Общие") or sweep grid row (page "Развертка")
    std::string text() const { return FillTemplate(templateText, args); }
};

// The controls of the pages "Общие" and "Развертка" that are not grids.
struct GeneralControls {
    int measScale = 0;
    int ti = 20;
    int rep = 0;
    int aux = 0;
    std::string washE = "0.050";
    int washTime = 120;
    int washVibr = 0;
    int filterOrder = 0;
    bool derivative = false;
    bool smoothing = false; // "Сглаживание": doLSM
    bool invert = false;
    int gasMode = kGasNone;
    bool cyclic = false; // "Обратный ход"
    bool sweepVibrOn = false;
    int sweepVibrLevel = 0;
};

class MethodEditorModel {
public:
    static constexpr const char* kBadNumber = KESTRO_TR_NOOP("TTrassDlg", "Неверное численное значение !");

    // A new working copy and the extra settings it is edited with (before every showing).
    void setMethod(const TMethodRec& m, const ExtraSettings& extra);
    // Every control from the working copy: stage shaker levels outside 1..9 become 1, the
    // shown sweep slot becomes slot 1.
    void fill();

    const TMethodRec& method0() const { return method0_; }
    const ExtraSettings& extra() const { return extra_; }

    GeneralControls general;
    std::vector<ElementRow> elements; // at least one row, as a grid always has
    std::vector<StageRow> stages;     // at least one row

    // The captions of the two range buttons for an integration time text (40 / Ti with one
    // decimal, 400 / Ti without); nullopt for "0" or a text that is not a number (unchanged).
    static std::optional<std::pair<std::string, std::string>> RangeCaptions(const std::string& tiText);

    // " Нет" clears the gas tick of every named stage; the gas column is hidden while it is chosen.
    void setGasMode(int mode);
    bool gasColumnVisible() const { return general.gasMode != kGasNone; }

    // Rows. "Добавить" inserts below `current` (returns the new row, -1 when the list is full);
    // "Удалить" removes a row unless it is the last one.
    bool canAddElement() const { return elements.size() < kElementSlots; }
    bool canAddStage() const { return stages.size() < kEtapSlots; }
    int addElement(int current);
    int addStage(int current);
    bool deleteElement(int row);
    bool deleteStage(int row);
    // A potential cannot be typed on an element row without a name.
    bool elementPotentialTypable(int row) const;

    // Stage grid: a left click on the mode icon or a tick, the menu's mode, a finished edit.
    void clickStageCell(int row, int column);
    void setStageMode(int row, int mode);
    void commitStageCell(int row, int column, std::string text);
    // The shaker buttons while the editor is open: the row's level and the working copy take it.
    void setStageLevel(int stage, int level);

    // Sweep page
    int shownSlot() const { return shown_; }
    bool slotActive(int slot) const { return method0_.Sweeps[slot].Active == 1; }
    int technique() const { return technique_; }
    std::vector<std::string> sweepValues; // the value column of the sweep grid
    int pause = 0;                        // "Пауза после развертки [с]: "
    bool pauseEnabled() const { return shown_ < kSweepSlots - 1 && slotActive(shown_ + 1); }
    // The technique list: the shown slot's technique, the grid rebuilt for it.
    void chooseTechnique(int technique);
    // The left mouse button pressed on the button of a slot that is not shown: switches it (and
    // the slots after it) off when it is active, else on with every slot before it. Slot 1 (0)
    // stays on.
    void pressSlotButton(int slot);
    // The click that follows: an active slot is shown once the shown slot is stored.
    std::optional<EditorFailure> clickSlot(int slot);
    // Validates and stores the shown slot (slot change and "Ок").
    std::optional<EditorFailure> storeShownSlot();

    struct OkResult {
        std::optional<EditorFailure> failure; // the editor stays open
        bool filterChanged = false;
        bool accepted() const { return !failure; }
    };
    // "Ок": everything stored into the working copy and the extra settings, or the first
    // refusal. Values stored before a refusal stay in the working copy.
    OkResult ok();

    // Whether the packet of a slot of the working copy can be built; empty when it can. Set by
    // whoever knows the protocol; without it only the limits are checked.
    std::function<std::string(const TMethodRec&, int slot)> packetCheck;

private:
    void showSlot(int slot);
    std::optional<EditorFailure> checkSlot(int slot, SweepInput in, bool storeFields);
    std::optional<EditorFailure> checkOtherActiveSlots();
    static EditorFailure badNumber(EditorPage page, int row);

    TMethodRec method0_ = TMethodRec::zeroed();
    ExtraSettings extra_;
    int shown_ = 0;
    int technique_ = 0;
};

} // namespace kestro
