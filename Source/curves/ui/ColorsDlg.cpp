#include "ColorsDlg.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace kestro {

namespace {
// Button order and names; kinds 0 blank, 2 sample, 3 addition, 1 standard, then the peak.
struct ButtonDef {
    const char* name;
    const char* caption;
    int kind; // -1: peak
} const kButtons[] = {{"stBlank", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Фон"), 0},
                      {"stSample", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Проба"), 2},
                      {"stAddition", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Добавка"), 3},
                      {"stStandart", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Стандарт"), 1},
                      {"spPeak", QT_TRANSLATE_NOOP("kestro::TColorsDlg", "Пик"), -1}};
QColor ToQColor(std::uint32_t rgb) {
    return QColor::fromRgb(rgb);
}
} // namespace

TColorsDlg::TColorsDlg(FormStorage& storage, QWidget* parent) : QDialog(parent), storage_(storage) {
    setObjectName("TColorsDlg");
    setWindowTitle(tr("Задание цветов"));
    auto* lay = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("ВА кривые"), this));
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
    const char* barCaptions[] = {QT_TR_NOOP("Фон"), QT_TR_NOOP("Стандарт"), QT_TR_NOOP("Проба"), QT_TR_NOOP("Добавка")};
    for (int k = 0; k < 4; ++k) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QString("Bar%1").arg(k + 1));
        s->setRange(100, 250);
        s->setPageStep(20);
        connect(s, &QSlider::valueChanged, this, [this, k](int v) {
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
    load();
}

void TColorsDlg::load() {
    KindColourSettings s;
    auto colour = [this](const char* name, std::uint32_t def) {
        int v = storage_.readInteger(kStorageSection, std::string(name) + ".SelectedColor",
                                     static_cast<int>(RgbToTColor(def)));
        return TColorToRgb(static_cast<std::uint32_t>(v));
    };
    for (const auto& b : kButtons) {
        if (b.kind < 0)
            s.peak = colour(b.name, s.peak);
        else
            s.kind[b.kind] = colour(b.name, s.kind[b.kind]);
    }
    for (int k = 0; k < 4; ++k)
        s.bar[k] =
            storage_.readInteger(kStorageSection, "Bar" + std::to_string(k + 1) + ".Position", s.bar[k]);
    settings_ = s;
    updateControls();
}

void TColorsDlg::save() {
    for (const auto& b : kButtons) {
        std::uint32_t rgb = b.kind < 0 ? settings_.peak : settings_.kind[b.kind];
        storage_.writeInteger(kStorageSection, std::string(b.name) + ".SelectedColor",
                              static_cast<int>(RgbToTColor(rgb)));
    }
    for (int k = 0; k < 4; ++k)
        storage_.writeInteger(kStorageSection, "Bar" + std::to_string(k + 1) + ".Position", settings_.bar[k]);
    storage_.save();
}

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

void TColorsDlg::setBar(int kind, int position) {
    settings_.bar[kind] = position;
    updateControls();
    emit applied(settings_);
}

void TColorsDlg::setKindColour(int kind, std::uint32_t rgb) {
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
        std::uint32_t rgb = kButtons[i].kind < 0 ? settings_.peak : settings_.kind[kButtons[i].kind];
        QColor c = ToQColor(rgb);
        colourButtons_[i]->setStyleSheet(QString("background-color: %1; color: %2;")
                                             .arg(c.name(), c.lightness() > 140 ? "black" : "white"));
    }
    for (int k = 0; k < 4; ++k)
        bars_[k]->setValue(settings_.bar[k]);
    updating_ = false;
}

void TColorsDlg::chooseColour(int index) {
    std::uint32_t current = kButtons[index].kind < 0 ? settings_.peak : settings_.kind[kButtons[index].kind];
    QColor c = QColorDialog::getColor(ToQColor(current), this, tr(kButtons[index].caption));
    if (!c.isValid()) return;
    std::uint32_t rgb = c.rgb() & 0xFFFFFF;
    if (kButtons[index].kind < 0)
        setPeakColour(rgb);
    else
        setKindColour(kButtons[index].kind, rgb);
}

} // namespace kestro
