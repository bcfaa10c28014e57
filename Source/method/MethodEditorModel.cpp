/*
 * Holds the method editor's working copy (method0_, extra_) and its view state: general controls,
 * element rows, stage rows and the one sweep slot shown. setMethod must be followed by fill, which
 * builds every view from the copy and shows slot 0. The edit calls change rows only, except
 * setStageLevel and the sweep calls, which also write into method0_. ok writes the views back in a
 * fixed order and returns the first failure, validating sweep slots through CheckSweep and the
 * optional packetCheck.
 */
#include "MethodEditorModel.h"

#include "MethodHelpers.h"
#include "MethodRanges.h"
#include "common/IniFile.h"

#include <algorithm>

namespace kestro {
namespace {

constexpr const char* kContext = "TTrassDlg";

// Saturates: 40000 becomes 32767 and -40000 becomes -32768.
std::int16_t To16(long long v) {
    return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767));
}

int Clamp(long long v, IntRange r) {
    return static_cast<int>(std::clamp<long long>(v, r.lo, r.hi));
}

// The value column of the sweep grid for a slot shown with a technique.
std::vector<std::string> SlotTexts(const TSweepRec& s, int technique) {
    using grids::PotentialText;
    if (technique == static_cast<int>(Technique::LV)) return {PotentialText(s.Es), std::to_string(s.W)};
    std::vector<std::string> v = {PotentialText(s.Es), PotentialText(s.Ee), std::to_string(s.W)};
    switch (static_cast<Technique>(technique)) {
    case Technique::TAST:
    case Technique::SQW:
        v.push_back(std::to_string(s.StepAmp));
        v.push_back(std::to_string(s.TimeFreq));
        break;
    case Technique::DPP:
        v.push_back(std::to_string(s.StepAmp));
        v.push_back(std::to_string(s.TimeFreq));
        v.push_back(std::to_string(s.PulseAmp));
        break;
    default:
        break;
    }
    return v;
}

// Any text that is not an integer gives `def`, which storeShownSlot uses for its per-technique
// defaults.
long long IntOr(const std::string& text, long long def) {
    auto v = IniFile::parseInteger(text);
    return v ? *v : def;
}

} // namespace

void MethodEditorModel::setMethod(const TMethodRec& m, const ExtraSettings& extra) {
    method0_ = m;
    extra_ = extra;
}

// Every value is clamped into its range so that the controls never receive a value they cannot
// show.
void MethodEditorModel::fill() {
    const TMethodRec& m = method0_;
    GeneralControls& g = general;
    g.measScale = m.MeasScale != 0 ? 1 : 0;
    g.ti = Clamp(m.Ti, ranges::Ti);
    g.rep = Clamp(m.Rep, ranges::Rep);
    g.aux = m.Aux != 0 ? 1 : 0;
    g.washE = grids::PotentialText(m.WashE);
    g.washTime = Clamp(extra_.WashTime, ranges::WashTime);
    g.washVibr = Clamp(extra_.WashVibr, ranges::WashVibr);
    g.filterOrder = Clamp(m.FilterOrder, ranges::FilterOrder);
    g.derivative = m.Derivative != 0;
    g.smoothing = m.doLSM != 0;
    g.invert = m.Invert != 0;
    g.gasMode = Clamp(extra_.GasMode, ranges::GasMode);
    g.cyclic = m.Cyclic != 0;
    g.sweepVibrOn = extra_.SweepVibrOn;
    g.sweepVibrLevel = Clamp(extra_.SweepVibrLevel, ranges::SweepVibrLevel);

    elements.clear();
    for (const TElementRec& e : m.Elements)
        if (!e.Name.empty()) elements.push_back(grids::ElementToRow(e));
    // An empty row is kept so that the element grid always has a row to edit.
    if (elements.empty()) elements.push_back({});

    stages.clear();
    // Goes over method0_ by reference, so an out-of-range shaker level is corrected to 1 in the
    // working copy as well as in the row.
    for (TEtapRec& s : method0_.Etaps) {
        if (s.Name.empty()) continue;
        if (!ranges::VibrLevel.contains(s.VibrLevel)) s.VibrLevel = 1;
        stages.push_back(grids::StageToRow(s));
    }
    // Like the element grid, the stage grid keeps at least one row; addStage relies on this to
    // copy one.
    if (stages.empty()) stages.push_back(grids::BlankStageRow());
    showSlot(0);
}

std::optional<std::pair<std::string, std::string>>
MethodEditorModel::RangeCaptions(const std::string& tiText) {
    auto ti = IniFile::parseInteger(tiText);
    // Refuses a duration that is not an integer or is 0, to avoid dividing by zero. With ti 20 the
    // captions come from 40/20 = 2 and 400/20 = 20.
    if (!ti || *ti == 0) return std::nullopt;
    return std::pair{FormatFixed(40.0 / *ti, 7, 1), FormatFixed(400.0 / *ti, 7, 0)};
}

void MethodEditorModel::setGasMode(int mode) {
    general.gasMode = mode;
    // Only kGasNone clears the gas ticks; rows without a name are left as they are.
    if (mode != kGasNone) return;
    for (StageRow& row : stages)
        if (!row[kStageName].empty()) row[kStageGas] = "0";
}

int MethodEditorModel::addElement(int current) {
    if (!canAddElement()) return -1;
    // The new row goes after `current`: -1 puts it first, and a value past the end appends it. The
    // returned index selects the new row.
    const int at = std::clamp(current + 1, 0, static_cast<int>(elements.size()));
    elements.insert(elements.begin() + at, ElementRow{"New", "0"});
    return at;
}

int MethodEditorModel::addStage(int current) {
    if (!canAddStage()) return -1;
    // Copies the selected row (clamped into the grid) so the new stage starts with its settings,
    // under the name "New".
    const int from = std::clamp(current, 0, static_cast<int>(stages.size()) - 1);
    StageRow row = stages[static_cast<std::size_t>(from)];
    row[kStageName] = "New";
    stages.insert(stages.begin() + from + 1, row);
    return from + 1;
}

bool MethodEditorModel::deleteElement(int row) {
    // The last row cannot be deleted, which keeps the grid from becoming empty.
    if (elements.size() <= 1 || row < 0 || row >= static_cast<int>(elements.size())) return false;
    elements.erase(elements.begin() + row);
    return true;
}

bool MethodEditorModel::deleteStage(int row) {
    if (stages.size() <= 1 || row < 0 || row >= static_cast<int>(stages.size())) return false;
    stages.erase(stages.begin() + row);
    return true;
}

bool MethodEditorModel::elementPotentialTypable(int row) const {
    return row >= 0 && row < static_cast<int>(elements.size()) &&
           !elements[static_cast<std::size_t>(row)].name.empty();
}

void MethodEditorModel::clickStageCell(int row, int column) {
    if (row < 0 || row >= static_cast<int>(stages.size())) return;
    // `column` is used as an index as given, so it must be below kStageColumns. Columns other than
    // the mode and tick columns are left as they are.
    std::string& cell = stages[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    if (column == kStageMode)
        cell = grids::ToggledMode(cell);
    else if (grids::IsTickColumn(column))
        cell = grids::ToggledTick(cell);
}

void MethodEditorModel::setStageMode(int row, int mode) {
    if (row < 0 || row >= static_cast<int>(stages.size()) || !ranges::StageMode.contains(mode)) return;
    stages[static_cast<std::size_t>(row)][kStageMode] = std::to_string(mode);
}

void MethodEditorModel::commitStageCell(int row, int column, std::string text) {
    if (row < 0 || row >= static_cast<int>(stages.size()) || column < 0 || column >= kStageColumns) return;
    stages[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
        grids::StageCommitText(column, std::move(text));
}

void MethodEditorModel::setStageLevel(int stage, int level) {
    if (stage < 0 || stage >= kEtapSlots || !ranges::VibrLevel.contains(level)) return;
    // Writes both the record slot and the grid row of the same index, when that row exists.
    method0_.Etaps[stage].VibrLevel = static_cast<std::int16_t>(level);
    if (stage < static_cast<int>(stages.size()))
        stages[static_cast<std::size_t>(stage)][kStageLevel] = std::to_string(level);
}

// ---- sweep page ----

void MethodEditorModel::showSlot(int slot) {
    // `slot` must be a valid sweep slot index. A stored technique outside the range is shown as
    // technique 0.
    shown_ = slot;
    const TSweepRec& s = method0_.Sweeps[slot];
    technique_ = ranges::Technique.contains(s.Technique) ? s.Technique : 0;
    sweepValues = SlotTexts(s, technique_);
    pause = Clamp(s.Pause, ranges::Pause);
}

void MethodEditorModel::chooseTechnique(int technique) {
    if (!ranges::Technique.contains(technique) || technique == technique_) return;
    const std::vector<std::string> typed = sweepValues;
    // When neither the old nor the new technique is 4, the first three rows carry over; otherwise
    // only the first row does.
    const bool bothSweep = technique_ != 4 && technique != 4;
    method0_.Sweeps[shown_].Technique = static_cast<std::uint8_t>(technique);
    technique_ = technique;
    sweepValues = SlotTexts(method0_.Sweeps[shown_], technique);
    // What was typed into the rows both techniques share stays.
    const std::size_t shared = bothSweep ? 3 : 1;
    for (std::size_t i = 0; i < shared && i < typed.size(); ++i)
        sweepValues[i] = typed[i];
}

void MethodEditorModel::pressSlotButton(int slot) {
    // Slot 0 cannot be toggled, and neither can the shown slot.
    if (slot <= 0 || slot >= kSweepSlots || slot == shown_) return;
    // Pressing an active slot turns it and every later slot off; pressing an inactive slot turns
    // every slot up to it on. Slots 0..3 active, shown 3, press 2: slots 2 and 3 go off and slot 1
    // is shown.
    if (slotActive(slot)) {
        for (int k = slot; k < kSweepSlots; ++k)
            method0_.Sweeps[k].Active = 0;
    } else {
        for (int k = 0; k <= slot; ++k)
            method0_.Sweeps[k].Active = 1;
    }
    if (slot < shown_) showSlot(slot - 1);
}

std::optional<EditorFailure> MethodEditorModel::clickSlot(int slot) {
    if (slot < 0 || slot >= kSweepSlots || slot == shown_ || !slotActive(slot)) return std::nullopt;
    // The shown slot is stored first; if that fails, it stays shown with the failure.
    if (auto failure = storeShownSlot()) return failure;
    showSlot(slot);
    return std::nullopt;
}

EditorFailure MethodEditorModel::badNumber(EditorPage page, int row) {
    EditorFailure f;
    f.context = kContext;
    f.templateText = kBadNumber;
    f.page = page;
    f.row = row;
    return f;
}

// Es, Ee, W and Pause are written into the slot before any check, so they remain there even when a
// later step fails. A rate that is not an integer becomes 0; step, delay and pulse fall back to 2,
// 0 or 20, and 50.
std::optional<EditorFailure> MethodEditorModel::storeShownSlot() {
    TSweepRec& s = method0_.Sweeps[shown_];
    const int t = technique_;
    const bool chrono = t == static_cast<int>(Technique::LV);
    s.Technique = static_cast<std::uint8_t>(t);
    auto value = [this](int row) {
        return row < static_cast<int>(sweepValues.size()) ? sweepValues[static_cast<std::size_t>(row)]
                                                          : std::string();
    };

    SweepInput in;
    in.technique = t;
    in.Ti = general.ti;
    auto es = IniFile::parseFloat(value(kRowEs));
    if (!es) return badNumber(EditorPage::Sweep, kRowEs);
    in.Es = *es;
    if (chrono) {
        in.W = IntOr(value(kRowEe), 0);
    } else {
        auto ee = IniFile::parseFloat(value(kRowEe));
        if (!ee) return badNumber(EditorPage::Sweep, kRowEe);
        in.Ee = *ee;
        in.W = IntOr(value(kRowW), 0);
    }
    s.Es = static_cast<float>(in.Es);
    if (!chrono) s.Ee = static_cast<float>(in.Ee);
    s.W = To16(in.W);
    s.Pause = static_cast<std::int16_t>(Clamp(pause, ranges::Pause));

    switch (static_cast<Technique>(t)) {
    case Technique::TAST:
        in.step = IntOr(value(kRowStep), 2);
        in.delay = IntOr(value(kRowTime), 0);
        break;
    case Technique::DPP:
        in.step = IntOr(value(kRowStep), 2);
        in.delay = IntOr(value(kRowTime), 20);
        in.pulse = IntOr(value(kRowPulse), 50);
        break;
    case Technique::SQW: {
        in.step = IntOr(value(kRowStep), 2);
        auto f = IniFile::parseFloat(value(kRowTime));
        // SQW is the only technique whose time row must parse, because it holds a frequency as a
        // float.
        if (!f) return badNumber(EditorPage::Sweep, kRowTime);
        in.F = *f;
        break;
    }
    default:
        break;
    }
    return checkSlot(shown_, in, true);
}

std::optional<EditorFailure> MethodEditorModel::checkSlot(int slot, SweepInput in, bool storeFields) {
    TSweepRec& s = method0_.Sweeps[slot];
    const SweepVerdict v = CheckSweep(in);
    // A slot that is not in use is never swept: its values are kept without the limits.
    const bool active = slotActive(slot);
    if (active && !v.passed()) {
        if (v.rule == SweepRule::ScanRate) {
            // For a rate failure the rate suggested by the verdict is written into the record and
            // into the shown row before the message is returned.
            s.W = To16(v.W);
            if (slot == shown_) sweepValues[kRowW] = std::to_string(v.W);
        }
        EditorFailure f;
        f.context = "SweepLimits";
        f.templateText = SweepMessageTemplate(v.rule, in.technique);
        f.args = SweepMessageArgs(v);
        f.page = EditorPage::Sweep;
        f.row = v.row;
        return f;
    }
    if (storeFields) {
        auto byte = [](long long x, std::uint8_t old) {
            // A value outside TimeFreq keeps the byte already stored rather than wrapping.
            return ranges::TimeFreq.contains(x) ? static_cast<std::uint8_t>(x) : old;
        };
        switch (static_cast<Technique>(in.technique)) {
        case Technique::TAST:
            s.StepAmp = To16(v.stepAmp);
            s.TimeFreq = byte(in.delay, s.TimeFreq);
            break;
        case Technique::DPP:
            s.StepAmp = To16(v.stepAmp);
            s.PulseAmp = To16(in.pulse);
            s.TimeFreq = byte(in.delay, s.TimeFreq);
            break;
        case Technique::SQW:
            s.StepAmp = To16(v.stepAmp);
            // A frequency that is not a whole number is stored as 50 Hz (refused above when in use).
            s.TimeFreq =
                byte(in.F == static_cast<long long>(in.F) ? static_cast<long long>(in.F) : 50, s.TimeFreq);
            break;
        default:
            break;
        }
    }
    // packetCheck is optional; when set, it has the last word on an active slot that passed the
    // limits.
    if (active && packetCheck) {
        std::string problem = packetCheck(method0_, slot);
        if (!problem.empty()) {
            EditorFailure f;
            f.context = kContext;
            f.templateText = KESTRO_TR_NOOP("TTrassDlg", "Прибор не может выполнить эту развертку:\n%1");
            f.args = {problem};
            f.page = EditorPage::Sweep;
            f.row = kRowEs;
            return f;
        }
    }
    return std::nullopt;
}

std::optional<EditorFailure> MethodEditorModel::checkOtherActiveSlots() {
    for (int slot = 0; slot < kSweepSlots; ++slot) {
        if (slot == shown_ || !slotActive(slot)) continue;
        // Reads the stored slot with method0_.Ti, which ok has set from the controls before this
        // runs.
        SweepInput in = SweepInputOf(method0_.Sweeps[slot], method0_.Ti);
        bool fails = !CheckSweep(in).passed();
        if (!fails && packetCheck) fails = !packetCheck(method0_, slot).empty();
        if (!fails) continue;
        // The analyst is shown the slot that cannot be run.
        showSlot(slot);
        // The slot is shown first, so the message that checkSlot builds refers to the slot on the
        // page. Fields are not stored because the slot has no typed texts.
        return checkSlot(slot, in, false);
    }
    return std::nullopt;
}

// On a failure ok returns early. Fields already written stay in method0_, but extra_ is only
// replaced at the end.
MethodEditorModel::OkResult MethodEditorModel::ok() {
    OkResult r;
    TMethodRec& m = method0_;
    ExtraSettings x = extra_;
    const GeneralControls& g = general;
    m.Rep = g.rep;
    m.Aux = static_cast<std::uint8_t>(g.aux);
    m.Ti = g.ti;
    m.MeasScale = g.measScale;
    auto washE = IniFile::parseFloat(g.washE);
    if (!washE) {
        r.failure = badNumber(EditorPage::General, -1);
        return r;
    }
    m.WashE = static_cast<float>(*washE);
    x.WashTime = g.washTime;
    x.WashVibr = g.washVibr;
    x.SweepVibrOn = g.sweepVibrOn;
    x.SweepVibrLevel = g.sweepVibrLevel;

    // Elements: every potential must be a number; rows without a name leave no gap.
    std::vector<TElementRec> named;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        auto e = grids::RowToElement(elements[i],
                                     m.Elements[std::min(named.size(), std::size_t(kElementSlots - 1))]);
        if (!e) {
            r.failure = badNumber(EditorPage::General, static_cast<int>(i));
            return r;
        }
        if (!e->Name.empty() && named.size() < kElementSlots) named.push_back(*e);
    }
    for (std::size_t i = 0; i < kElementSlots; ++i) {
        if (i < named.size()) {
            m.Elements[i] = named[i];
        } else {
            m.Elements[i].Name.set("");
            m.Elements[i].E = 0;
        }
    }

    // Stages: rows without a name leave no gap either.
    std::size_t slot = 0;
    for (const StageRow& row : stages) {
        // Rows beyond kEtapSlots are dropped. Slots that get no row have their name, Mode and T
        // cleared, and their other fields stay.
        if (row[kStageName].empty() || slot >= kEtapSlots) continue;
        grids::RowToStage(row, m.Etaps[slot++]);
    }
    for (; slot < kEtapSlots; ++slot) {
        m.Etaps[slot].Name.set("");
        m.Etaps[slot].Mode = 0;
        m.Etaps[slot].T = 0;
    }
    x.GasMode = g.gasMode;

    // The sweeps are stored after Ti is set, because checkOtherActiveSlots reads method0_.Ti.
    if (auto f = storeShownSlot()) {
        r.failure = f;
        return r;
    }
    if (auto f = checkOtherActiveSlots()) {
        r.failure = f;
        return r;
    }
    m.Cyclic = g.cyclic ? 1 : 0;
    // TimeScale is derived only after every sweep slot has been stored, since it is computed from
    // the record.
    m.TimeScale = DeriveTimeScale(m) ? 1 : 0;
    // Compared before FilterOrder is overwritten, so the caller can tell whether the filter order
    // changed.
    r.filterChanged = m.FilterOrder != g.filterOrder;
    m.FilterOrder = g.filterOrder;
    m.Derivative = g.derivative ? 1 : 0;
    m.Invert = g.invert ? 1 : 0;
    m.doLSM = g.smoothing ? 1 : 0;
    extra_ = x;
    return r;
}

} // namespace kestro
