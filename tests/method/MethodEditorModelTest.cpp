// The method editor's rules on its working copy, without a display.
#include "method/MethodEditorModel.h"
#include "method/MethodHelpers.h"
#include "support/TestMethods.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

namespace {

TMethodRec TwoElementMethod() {
    TMethodRec m = BaseMethod(3, 20);
    m.Elements[0].Name.set("Zn");
    m.Elements[0].E = -0.98f;
    m.Elements[1].Name.set("Cd");
    m.Elements[1].E = -0.64f;
    SetStage(m, 0, "Очистка", 0.15f, 20, 5, true);
    SetStage(m, 1, "Накопление", -1.4f, 60, 0, true).Gas = 1; // level 0 is shown as 1
    SetStage(m, 2, "Успокоение", -1.4f, 10).E2 = -1.2f;
    SetDppSweep(m, 0, -1.35f, 0.15f, 40, 40);
    m.FilterOrder = 2;
    return m;
}

struct Editor {
    MethodEditorModel model;
    explicit Editor(const TMethodRec& m = TwoElementMethod(), ExtraSettings x = {}) {
        model.setMethod(m, x);
        model.fill();
    }
    MethodEditorModel* operator->() { return &model; }
};

} // namespace

TEST(MethodEditorModel, FillsEveryControlFromTheWorkingCopy) {
    ExtraSettings x;
    x.GasMode = kGasOzone;
    x.WashTime = 60;
    x.WashVibr = 4;
    x.SweepVibrOn = true;
    x.SweepVibrLevel = 3;
    Editor e(TwoElementMethod(), x);
    const GeneralControls& g = e->general;
    EXPECT_EQ(g.ti, 20);
    EXPECT_EQ(g.rep, 3);
    EXPECT_EQ(g.washE, "0.000");
    EXPECT_EQ(g.washTime, 60);
    EXPECT_EQ(g.washVibr, 4);
    EXPECT_EQ(g.gasMode, kGasOzone);
    EXPECT_TRUE(g.sweepVibrOn);
    EXPECT_EQ(g.sweepVibrLevel, 3);
    EXPECT_EQ(g.filterOrder, 2);
    ASSERT_EQ(e->elements.size(), 2u);
    EXPECT_EQ(e->elements[1].name, "Cd");
    EXPECT_EQ(e->elements[1].potential, "-0.640");
    ASSERT_EQ(e->stages.size(), 3u);
    EXPECT_EQ(e->stages[0], (StageRow{"1", "Очистка", "0.150", "нет", "20", "0", "1", "5", "0"}));
    EXPECT_EQ(e->stages[1][kStageLevel], "1");
    EXPECT_EQ(e->method0().Etaps[1].VibrLevel, 1); // put right in the working copy too
    EXPECT_EQ(e->stages[2][kStageE2], "-1.200");
    EXPECT_EQ(e->shownSlot(), 0);
    EXPECT_EQ(e->technique(), 2);
    EXPECT_EQ(e->sweepValues, (std::vector<std::string>{"-1.350", "0.150", "40", "4", "40", "25"}));
    EXPECT_FALSE(e->pauseEnabled());

    // A method without elements and stages still shows one empty row of each.
    Editor empty(TMethodRec::zeroed());
    EXPECT_EQ(empty->elements.size(), 1u);
    EXPECT_EQ(empty->stages.size(), 1u);
    EXPECT_EQ(empty->stages[0], (StageRow{"0", "", "нет", "нет", "0", "0", "0", "1", "0"}));
    EXPECT_EQ(empty->sweepValues.size(), 3u);
}

TEST(MethodEditorModel, AddingAndDeletingRowsKeepsTheLimits) {
    Editor e;
    // "Добавить" inserts below the current row.
    EXPECT_EQ(e->addElement(0), 1);
    EXPECT_EQ(e->elements[1].name, "New");
    EXPECT_EQ(e->elements[1].potential, "0");
    EXPECT_EQ(e->elements[2].name, "Cd");
    while (e->canAddElement())
        e->addElement(0);
    EXPECT_EQ(e->elements.size(), 6u);
    EXPECT_EQ(e->addElement(0), -1);
    EXPECT_EQ(e->elements.size(), 6u);

    // A new stage copies the current one under the name "New".
    EXPECT_EQ(e->addStage(0), 1);
    StageRow copy = e->stages[0];
    copy[kStageName] = "New";
    EXPECT_EQ(e->stages[1], copy);
    EXPECT_EQ(e->stages[2][kStageName], "Накопление");
    while (e->canAddStage())
        e->addStage(3);
    EXPECT_EQ(e->stages.size(), 8u);
    EXPECT_EQ(e->addStage(0), -1);

    // "Удалить" removes any row but the last one.
    Editor one(TMethodRec::zeroed());
    EXPECT_FALSE(one->deleteElement(0));
    EXPECT_FALSE(one->deleteStage(0));
    EXPECT_TRUE(e->deleteStage(7));
    EXPECT_TRUE(e->canAddStage());
    EXPECT_FALSE(e->deleteElement(6));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(e->deleteElement(0));
    EXPECT_FALSE(e->deleteElement(0));
    EXPECT_EQ(e->elements.size(), 1u);
}

TEST(MethodEditorModel, StageIconTicksMenuAndTypedCells) {
    Editor e;
    struct Click {
        int row, column;
        const char* before;
        const char* after;
    } clicks[] = {
        {0, kStageMode, "1", "0"},
        {0, kStageMode, "0", "1"},
        {0, kStageUV, "0", "1"},
        {0, kStageUV, "1", "0"},
        {0, kStageVibr, "1", "0"},
        {1, kStageGas, "1", "0"},
        {0, kStageName, "Очистка", "Очистка"}, // a text column is not changed by a click
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(e->stages[c.row][c.column], c.before);
        e->clickStageCell(c.row, c.column);
        EXPECT_EQ(e->stages[c.row][c.column], c.after);
    }
    e->setStageMode(2, 2); // "Выполнить перед серией"
    EXPECT_EQ(e->stages[2][kStageMode], "2");
    e->clickStageCell(2, kStageMode);
    EXPECT_EQ(e->stages[2][kStageMode], "0");
    e->setStageMode(2, 3); // not a menu item
    EXPECT_EQ(e->stages[2][kStageMode], "0");

    // Editing a potential starts without "нет"; a cell left empty reads "нет" again.
    EXPECT_EQ(grids::StageEditText(kStageE2, "нет"), "");
    EXPECT_EQ(grids::StageEditText(kStageName, "нет"), "нет");
    struct Commit {
        int column;
        const char* typed;
        const char* kept;
    } commits[] = {
        {kStageE2, "", "нет"},    {kStageE1, "-0.5", "-0.5"}, {kStageLevel, "", "1"}, {kStageLevel, "0", "1"},
        {kStageLevel, "12", "9"}, {kStageLevel, "7", "7"},    {kStageT, "", ""},
    };
    for (const Commit& c : commits) {
        e->commitStageCell(0, c.column, c.typed);
        EXPECT_EQ(e->stages[0][c.column], c.kept) << c.column << " " << c.typed;
    }
    // Keys: potentials take digits, signs and the point; durations and levels digits only.
    for (char32_t c : {U'0', U'9', U'+', U'-', U'.'})
        EXPECT_TRUE(grids::PotentialChar(c));
    for (char32_t c : {U',', U'e', U'н', U' '})
        EXPECT_FALSE(grids::PotentialChar(c));
    EXPECT_TRUE(grids::DigitChar(U'7'));
    EXPECT_FALSE(grids::DigitChar(U'-'));
    EXPECT_EQ(grids::StageColumnKeys(kStageT), grids::CellKeys::Digits);
    EXPECT_EQ(grids::StageColumnKeys(kStageE1), grids::CellKeys::Potential);
    EXPECT_FALSE(grids::StageColumnKeys(kStageUV).has_value());
    EXPECT_TRUE(e->elementPotentialTypable(0));
}

TEST(MethodEditorModel, NoPotentialAndUnreadablePotentialsAreStoredAsNone) {
    Editor e;
    e->commitStageCell(2, kStageE2, "нет");   // E2 typed "нет": a one-potential stage
    e->commitStageCell(1, kStageE1, "1.2.3"); // unreadable: both potentials become none
    e->commitStageCell(1, kStageE2, "-0.2");
    ASSERT_TRUE(e->ok().accepted());
    const TMethodRec& m = e->method0();
    EXPECT_FLOAT_EQ(m.Etaps[2].E1, -1.4f);
    EXPECT_EQ(m.Etaps[2].E2, -1000.0f);
    EXPECT_FALSE(StageHasPotential(m.Etaps[2].E2));
    EXPECT_EQ(m.Etaps[1].E1, -1000.0f);
    EXPECT_EQ(m.Etaps[1].E2, -1000.0f);
}

TEST(MethodEditorModel, GasNoneClearsTheFlagsForGood) {
    Editor e;
    e->clickStageCell(0, kStageGas);
    EXPECT_EQ(e->stages[0][kStageGas], "1");
    EXPECT_EQ(e->stages[1][kStageGas], "1");
    e->setGasMode(kGasNone);
    EXPECT_FALSE(e->gasColumnVisible());
    EXPECT_EQ(e->stages[0][kStageGas], "0");
    EXPECT_EQ(e->stages[1][kStageGas], "0");
    e->setGasMode(kGasNitrogen);
    EXPECT_TRUE(e->gasColumnVisible());
    EXPECT_EQ(e->stages[0][kStageGas], "0");
    EXPECT_EQ(e->stages[1][kStageGas], "0");
    ASSERT_TRUE(e->ok().accepted());
    EXPECT_EQ(e->method0().Etaps[1].Gas, 0);
    EXPECT_EQ(e->extra().GasMode, kGasNitrogen);
}

// Slot buttons: pressing an unpressed button switches slots on as a prefix or off as a suffix;
// the click that follows shows an active slot.
TEST(MethodEditorModel, SlotButtonsKeepTheActiveSlotsAPrefix) {
    auto active = [](const MethodEditorModel& m) {
        std::string s;
        for (int i = 0; i < kSweepSlots; ++i)
            s += m.slotActive(i) ? '1' : '0';
        return s;
    };
    Editor e; // slot 1 active only
    EXPECT_EQ(active(e.model), "1000");
    e->pressSlotButton(2); // slot 3 on: 2 as well
    EXPECT_EQ(active(e.model), "1110");
    EXPECT_FALSE(e->clickSlot(2).has_value());
    EXPECT_EQ(e->shownSlot(), 2);
    EXPECT_FALSE(e->pauseEnabled()); // slot 4 is off
    e->pressSlotButton(0);           // slot 1 cannot be switched off
    EXPECT_EQ(active(e.model), "1110");
    e->pressSlotButton(1); // slot 2 off: 3 goes with it, and slot 1 is shown
    EXPECT_EQ(active(e.model), "1000");
    EXPECT_EQ(e->shownSlot(), 0);
    e->pressSlotButton(3); // slot 4 on
    EXPECT_EQ(active(e.model), "1111");
    EXPECT_TRUE(e->pauseEnabled());
    e->pressSlotButton(3); // pressed again while not shown: off
    EXPECT_EQ(active(e.model), "1110");
    EXPECT_FALSE(e->clickSlot(3).has_value()); // an inactive slot is not shown
    EXPECT_EQ(e->shownSlot(), 0);
    e->pressSlotButton(2);          // slot 3 off
    EXPECT_TRUE(e->pauseEnabled()); // slot 2 is still on
    EXPECT_EQ(active(e.model), "1100");
}

TEST(MethodEditorModel, ShowingAnotherSlotStoresTheShownOneFirst) {
    Editor e;
    e->pressSlotButton(1);
    e->sweepValues[kRowW] = "50";
    e->pause = 5;
    EXPECT_FALSE(e->clickSlot(1).has_value());
    EXPECT_EQ(e->method0().Sweeps[0].W, 50);
    EXPECT_EQ(e->method0().Sweeps[0].Pause, 5);
    EXPECT_EQ(e->shownSlot(), 1);
    // The new slot is all zero: showing slot 1 again refuses, since Es = Ee.
    e->chooseTechnique(0);
    EXPECT_EQ(e->sweepValues.size(), 3u);
    auto refusal = e->clickSlot(0);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text(), "Начало и конец развертки должны различаться");
    EXPECT_EQ(e->shownSlot(), 1);
    // A potential that is not a number.
    e->sweepValues[kRowEs] = "";
    refusal = e->clickSlot(0);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text(), "Неверное численное значение !");
    EXPECT_EQ(refusal->row, kRowEs);
}

TEST(MethodEditorModel, TechniqueListRebuildsTheGridAndKeepsTheSharedRows) {
    Editor e;
    e->sweepValues[kRowEs] = "-1.000";
    e->sweepValues[kRowW] = "30";
    e->chooseTechnique(3);
    EXPECT_EQ(e->method0().Sweeps[0].Technique, 3);
    ASSERT_EQ(e->sweepValues.size(), 5u);
    EXPECT_EQ(e->sweepValues[kRowEs], "-1.000");
    EXPECT_EQ(e->sweepValues[kRowW], "30");
    e->chooseTechnique(4);
    EXPECT_EQ(e->sweepValues, (std::vector<std::string>{"-1.000", "40"}));
    e->chooseTechnique(1);
    EXPECT_EQ(e->sweepValues.size(), 5u);
    EXPECT_EQ(e->sweepValues[kRowEe], "0.150");
}

// "Ок" with the sweep limits: the message, the page and row, the corrected scan rate.
TEST(MethodEditorModel, OkRefusesWhatTheInstrumentCannotSweep) {
    struct Case {
        const char* what;
        int technique;
        std::vector<std::string> values;
        const char* message;
        int row;
        const char* rowAfter; // the text of the row afterwards
    } cases[] = {
        {"DCT too fast",
         0,
         {"-1.2", "0.1", "250"},
         "Для таких значений потенциалов начала и конца развертки,\n\rа, также, времени интегрирования, "
         "скорость "
         "развертки\n\rдолжна  быть в диапазоне от 15 до 200 мВ/с",
         kRowW,
         "200"},
        {"DPP narrow pulse",
         2,
         {"-1.0", "0.0", "20", "4", "10", "25"},
         "Ширина импульса должна быть больше времени интегрирования",
         kRowTime,
         "10"},
        {"SQW too fast",
         3,
         {"-1.0", "0.0", "100", "20", "30"},
         "Ширина импульса ( 500 / F ) должна бать больше времени интегрирования",
         kRowTime,
         "30"},
        {"Es beyond 3 V",
         0,
         {"3.001", "0.1", "100"},
         "Потенциал должен быть в диапазоне от -3.0 до 3.0 [В]",
         kRowEs,
         "3.001"},
        {"Ee not a number", 1, {"-1.0", "x", "100", "2", "0"}, "Неверное численное значение !", kRowEe, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtraSettings before;
        before.WashTime = 300;
        Editor e(TwoElementMethod(), before);
        e->general.washTime = 500;
        e->chooseTechnique(c.technique);
        e->sweepValues = c.values;
        auto r = e->ok();
        ASSERT_FALSE(r.accepted());
        EXPECT_EQ(r.failure->text(), c.message);
        EXPECT_EQ(r.failure->page, EditorPage::Sweep);
        EXPECT_EQ(r.failure->row, c.row);
        EXPECT_EQ(e->sweepValues[c.row], c.rowAfter);
        EXPECT_EQ(e->extra().WashTime, 300); // the extra settings wait for a successful "Ок"
    }
    // The corrected scan rate is kept: the second "Ок" passes.
    Editor e;
    e->chooseTechnique(0);
    e->sweepValues = {"-1.2", "0.1", "250"};
    EXPECT_FALSE(e->ok().accepted());
    EXPECT_EQ(e->method0().Sweeps[0].W, 200);
    EXPECT_TRUE(e->ok().accepted());
}

TEST(MethodEditorModel, OkStoresEverythingAndDerivesTheTimeAxis) {
    Editor e;
    e->general.rep = 5;
    e->general.ti = 25;
    e->general.washE = "0.100";
    e->general.washTime = 300;
    e->general.filterOrder = 3;
    e->general.cyclic = true;
    e->general.smoothing = true;
    e->elements[0].name = "Pb";
    e->elements[0].potential = "-0.45";
    e->elements.push_back({"", "0"}); // a row without a name leaves no gap
    e->elements.push_back({"Cu", "-0.08"});
    e->stages[0][kStageName] = "Очень длинное имя этапа";
    e->pause = 10;
    auto r = e->ok();
    ASSERT_TRUE(r.accepted());
    EXPECT_TRUE(r.filterChanged);
    const TMethodRec& m = e->method0();
    EXPECT_EQ(m.Rep, 5);
    EXPECT_EQ(m.Ti, 25);
    EXPECT_FLOAT_EQ(m.WashE, 0.1f);
    EXPECT_EQ(m.FilterOrder, 3);
    EXPECT_EQ(m.Cyclic, 1);
    EXPECT_EQ(m.doLSM, 1);
    EXPECT_EQ(m.TimeScale, 1); // an active slot with a pause
    EXPECT_EQ(m.Sweeps[0].Pause, 10);
    EXPECT_EQ(m.elementCount(), 3);
    EXPECT_EQ(m.Elements[0].Name.str(), "Pb");
    EXPECT_EQ(m.Elements[2].Name.str(), "Cu");
    EXPECT_EQ(m.Elements[3].E, 0.0f);
    EXPECT_EQ(m.Etaps[0].Name.str(), "Очень длинное и");
    EXPECT_EQ(e->extra().WashTime, 300);

    // Nothing changed: "Ок" gives back the same record.
    Editor same;
    ASSERT_TRUE(same->ok().accepted());
    EXPECT_FALSE(same->ok().filterChanged);
    TMethodRec expected = TwoElementMethod();
    expected.Etaps[1].VibrLevel = 1;
    EXPECT_TRUE(MethodsEqual(same->method0(), expected));
}

TEST(MethodEditorModel, OkRefusesAnElementWithoutAPotential) {
    // The single empty row of a method without elements.
    Editor empty(TMethodRec::zeroed());
    auto r = empty->ok();
    ASSERT_FALSE(r.accepted());
    EXPECT_EQ(r.failure->text(), "Неверное численное значение !");
    EXPECT_EQ(r.failure->page, EditorPage::General);
    EXPECT_EQ(r.failure->row, 0);

    Editor e;
    e->elements[1].potential = "";
    r = e->ok();
    ASSERT_FALSE(r.accepted());
    EXPECT_EQ(r.failure->row, 1);
    e->elements[1].potential = "-0.6";
    e->general.washE = "abc";
    EXPECT_FALSE(e->ok().accepted());
}

TEST(MethodEditorModel, OkChecksEveryActiveSlotNotOnlyTheShownOne) {
    TMethodRec m = TwoElementMethod();
    m.Sweeps[1] = m.Sweeps[0];
    m.Sweeps[1].TimeFreq = 10; // a pulse narrower than the integration time
    Editor e(m);
    auto r = e->ok();
    ASSERT_FALSE(r.accepted());
    EXPECT_EQ(r.failure->text(), "Ширина импульса должна быть больше времени интегрирования");
    EXPECT_EQ(e->shownSlot(), 1);
    EXPECT_EQ(e->sweepValues[kRowTime], "10");

    // The packet check of the protocol has the last word.
    Editor p;
    p->packetCheck = [](const TMethodRec&, int slot) {
        return slot == 0 ? std::string("0 точек") : std::string();
    };
    r = p->ok();
    ASSERT_FALSE(r.accepted());
    EXPECT_EQ(r.failure->text(), "Прибор не может выполнить эту развертку:\n0 точек");

    // A slot that is not in use is not held to the limits.
    Editor idle(TMethodRec::zeroed());
    idle->elements[0] = {"Zn", "-1"};
    EXPECT_TRUE(idle->ok().accepted());
}

TEST(MethodEditorModel, RangeCaptionsFollowTheIntegrationTime) {
    struct Case {
        const char* ti;
        const char* low;
        const char* high;
    } cases[] = {{"20", "2.0", "20"}, {"30", "1.3", "13"}, {"1", "40.0", "400"}, {"100", "0.4", "4"}};
    for (const Case& c : cases) {
        auto captions = MethodEditorModel::RangeCaptions(c.ti);
        ASSERT_TRUE(captions.has_value()) << c.ti;
        EXPECT_EQ(captions->first, c.low);
        EXPECT_EQ(captions->second, c.high);
    }
    EXPECT_FALSE(MethodEditorModel::RangeCaptions("0").has_value());
    EXPECT_FALSE(MethodEditorModel::RangeCaptions("").has_value());
    EXPECT_FALSE(MethodEditorModel::RangeCaptions("2x").has_value());
}

TEST(MethodEditorModel, ShakerLevelReachesTheRowAndTheWorkingCopy) {
    Editor e;
    e->setStageLevel(1, 7);
    EXPECT_EQ(e->stages[1][kStageLevel], "7");
    EXPECT_EQ(e->method0().Etaps[1].VibrLevel, 7);
    e->setStageLevel(1, 12); // not a level
    EXPECT_EQ(e->stages[1][kStageLevel], "7");
    e->setStageLevel(5, 3); // a stage without a row: only the working copy
    EXPECT_EQ(e->method0().Etaps[5].VibrLevel, 3);
    ASSERT_TRUE(e->ok().accepted());
    EXPECT_EQ(e->method0().Etaps[1].VibrLevel, 7);
}
