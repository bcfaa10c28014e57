/*
 * Edits the colours of the curve kinds and of the peaks, and one brightness slider per kind, held
 * in a KindColourSettings value. load() fills settings_ from the form storage. Every change from a
 * colour button, a slider or the default button goes through a setter that stores the value,
 * repaints the controls through updateControls and emits applied. done() writes the values back
 * through save() however the dialog closes. The kButtons table ties each button index to its
 * object name, storage key, caption and target field, and ColourOf resolves that field both for
 * reading and for writing.
 */
#include "ColorsDlg.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <optional>

namespace kestro {

namespace {
// Button order and names: blank, sample, addition, standard, then the peak.
struct ButtonDef {
    // Serves both as the button's object name and as the storage key prefix, as name +
    // ".SelectedColor".
    const char* name;
    const char* caption;
    std::optional<Kind> kind; // none: the peak colour
} const kButtons[] = {{"stBlank", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Фон"), kBlank},
                      {"stSample", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Проба"), kSample},
                      {"stAddition", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Добавка"), kAddition},
                      {"stStandart", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Стандарт"), kStandard},
                      {"spPeak", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Пик"), std::nullopt}};
// QColor::fromRgb takes the top byte as alpha and ignores it, so a stored 0xRRGGBB value comes out
// opaque.
QColor ToQColor(std::uint32_t rgb) {
    return QColor::fromRgb(rgb);
}
// The colour a button stands for: its kind's or the peak's.
std::uint32_t& ColourOf(KindColourSettings& s, const ButtonDef& b) {
    // Returns a reference, so load() can write through it while save(), updateControls and
    // chooseColour read from it.
    return b.kind ? s.kind[*b.kind] : s.peak;
}
} // namespace

TColorsDlg::TColorsDlg(FormStorage& storage, QWidget* parent) : QDialog(parent), storage_(storage) {
    setObjectName("TColorsDlg");
    setWindowTitle(tr("Задание цветов"));
    auto* lay = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("ВА кривые"), this));
    // The bound 5 is the size of kButtons and colourButtons_. Each lambda captures i by value, so
    // every button opens the chooser for its own table row.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(tr(kButtons[i].caption), this);
        b->setObjectName(kButtons[i].name);
        b->setMinimumWidth(120);
        connect(b, &QPushButton::clicked, this, [this, i] { chooseColour(i); });
        colourButtons_[i] = b;
        left->addWidget(b);
    }
    left->addStretch();
    lay->addLayout(left);

    auto* right = new QGridLayout;
    right->addWidget(new QLabel(tr("Яркость остаточного тока"), this), 0, 0, 1, 2);
    // Indexed by the Kind value k, so this follows the Kind numbering rather than the button order
    // of kButtons.
    const char* barCaptions[] = {QT_TR_NOOP("Фон"), QT_TR_NOOP("Стандарт"), QT_TR_NOOP("Проба"), QT_TR_NOOP("Добавка")};
    for (Kind k : kKinds) {
        auto* s = new QSlider(Qt::Horizontal, this);
        // Bar1..Bar4 are numbered k + 1, as are the "BarN.Position" storage keys.
        s->setObjectName(QString("Bar%1").arg(k + 1));
        // QSlider clamps out-of-range values. A stored position outside 100..250 shows clamped,
        // but settings_.bar keeps the stored value, because the guard below blocks the resulting
        // valueChanged.
        s->setRange(100, 250);
        s->setPageStep(20);
        connect(s, &QSlider::valueChanged, this, [this, k](int v) {
            // updateControls sets slider values itself. Without this guard each of those calls
            // would reach setBar, which calls updateControls again and emits applied once per
            // slider.
            if (!updating_) setBar(k, v);
        });
        bars_[k] = s;
        right->addWidget(new QLabel(tr(barCaptions[k]), this), k + 1, 0);
        right->addWidget(s, k + 1, 1);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("Ок"), this);
    auto* def = new QPushButton(tr("По умолчанию"), this);
    def->setObjectName("ButtonDefault");
    // accept() ends in done(), which saves, so Ok applies and then persists.
    connect(ok, &QPushButton::clicked, this, [this] {
        emit applied(settings_);
        accept();
    });
    connect(def, &QPushButton::clicked, this, &TColorsDlg::resetDefaults);
    buttons->addWidget(def);
    buttons->addStretch();
    buttons->addWidget(ok);
    right->addLayout(buttons, 5, 0, 1, 2);
    right->setRowStretch(6, 1);
    lay->addLayout(right);
    // Runs last because updateControls dereferences every button and slider pointer created above.
    load();
}

void TColorsDlg::load() {
    KindColourSettings s;
    // Storage holds the TColor form and settings_ holds RGB. The default is converted on the way
    // in and the stored value is converted on the way out.
    auto colour = [this](const char* name, std::uint32_t def) {
        int v = storage_.readInteger(kStorageSection, std::string(name) + ".SelectedColor",
                                     static_cast<int>(RgbToTColor(def)));
        return TColorToRgb(static_cast<std::uint32_t>(v));
    };
    for (const auto& b : kButtons) {
        std::uint32_t& rgb = ColourOf(s, b);
        // rgb still holds the default-constructed value here, so a missing key leaves that
        // default.
        rgb = colour(b.name, rgb);
    }
    for (Kind k : kKinds)
        s.bar[k] =
            storage_.readInteger(kStorageSection, "Bar" + std::to_string(k + 1) + ".Position", s.bar[k]);
    // Assigned directly rather than through setSettings, so loading emits no applied.
    settings_ = s;
    updateControls();
}

void TColorsDlg::save() {
    for (const auto& b : kButtons) {
        const std::uint32_t rgb = ColourOf(settings_, b);
        storage_.writeInteger(kStorageSection, std::string(b.name) + ".SelectedColor",
                              static_cast<int>(RgbToTColor(rgb)));
    }
    for (Kind k : kKinds)
        storage_.writeInteger(kStorageSection, "Bar" + std::to_string(k + 1) + ".Position", settings_.bar[k]);
    // Exceptions from writing the storage propagate; done() catches std::exception.
    storage_.save();
}

// done() runs for accept, reject and closing alike, so the current values are saved even when the
// dialog is dismissed without Ok.
void TColorsDlg::done(int r) {
    try {
        save();
    } catch (const std::exception&) {
        // the colours stay in effect for this run even when the settings file cannot be written
    }
    QDialog::done(r);
}

void TColorsDlg::setSettings(const KindColourSettings& s) {
    settings_ = s;
    updateControls();
    emit applied(settings_);
}

void TColorsDlg::setBar(Kind kind, int position) {
    settings_.bar[kind] = position;
    updateControls();
    emit applied(settings_);
}

void TColorsDlg::setKindColour(Kind kind, std::uint32_t rgb) {
    settings_.kind[kind] = rgb;
    updateControls();
    emit applied(settings_);
}

void TColorsDlg::setPeakColour(std::uint32_t rgb) {
    settings_.peak = rgb;
    updateControls();
    emit applied(settings_);
}

void TColorsDlg::resetDefaults() {
    setSettings(KindColourSettings::defaults());
}

void TColorsDlg::updateControls() {
    updating_ = true;
    for (int i = 0; i < 5; ++i) {
        QColor c = ToQColor(ColourOf(settings_, kButtons[i]));
        colourButtons_[i]->setStyleSheet(QString("background-color: %1; color: %2;")
                                             .arg(c.name(), c.lightness() > 140 ? "black" : "white"));
    }
    for (Kind k : kKinds)
        bars_[k]->setValue(settings_.bar[k]);
    updating_ = false;
}

void TColorsDlg::chooseColour(int index) {
    const ButtonDef& b = kButtons[index];
    QColor c = QColorDialog::getColor(ToQColor(ColourOf(settings_, b)), this, tr(b.caption));
    if (!c.isValid()) return;
    // The mask drops the alpha byte, so settings_ only ever receives 24-bit RGB from here.
    std::uint32_t rgb = c.rgb() & 0xFFFFFF;
    if (b.kind)
        setKindColour(*b.kind, rgb);
    else
        setPeakColour(rgb);
}

} // namespace kestro
