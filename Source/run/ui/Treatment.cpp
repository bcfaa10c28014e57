/*
 * A tool window that edits the electrode preparation settings and drives a Preparation object. The
 * constructor builds the fields, fills them from method_.Electr and follows the preparation's
 * signals to update the output label, flip the start/stop button and beep on completion. okClick
 * either interrupts a running preparation or parses the fields and starts a new one. Closing,
 * through either closeEvent or done, writes the fields back into method_.Electr once per showing:
 * showEvent resets the closed_ guard that closing sets.
 */
#include "Treatment.h"

#include "common/Prompts.h"
#include "method/MethodConstants.h"
#include "method/MethodHelpers.h"
#include "method/MethodState.h"
#include "run/OperationRules.h"
#include "run/Preparation.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace kestro {

namespace {
// The two texts are marked for translation here and translated when used, so setRunningLook can
// switch the button between them.
const char* const kStart = QT_TRANSLATE_NOOP("kestro::TTreatment", "&Начать подготовку");
const char* const kStop = QT_TRANSLATE_NOOP("kestro::TTreatment", "&Прервать подготовку");

// The label shows the window's line breaks ("\n\r") as plain line breaks.
QString Shown(const QString& text) {
    // A copy is needed because remove works in place and text is const; "a\n\rb" becomes "a\nb".
    QString t = text;
    return t.remove('\r');
}
} // namespace

TTreatment::TTreatment(Preparation& preparation, MethodState& method, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), prep_(preparation), method_(method),
      prompts_(prompts) {
    setObjectName("Treatment");
    setWindowTitle(tr("Подготовка рабочего электрода"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Ток [мА]:"), this), 0, 0);
    IsetEdit = new QLineEdit("5.00", this);
    IsetEdit->setObjectName("IsetEdit");
    // At most four characters; the validator lets only digits, signs and dots through. Whether the
    // text is a number is decided later, by ParsePrepareCurrent in okClick.
    IsetEdit->setMaxLength(4);
    IsetEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9+\\-.]*"), IsetEdit));
    grid->addWidget(IsetEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Время [с]:"), this), 1, 0);
    TsetEdit = new QLineEdit("120", this);
    TsetEdit->setObjectName("TsetEdit");
    // Three digits at most, so the seconds stay within 0..999, which is also the clamp applied
    // when the field is filled.
    TsetEdit->setMaxLength(3);
    TsetEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), TsetEdit));
    grid->addWidget(TsetEdit, 1, 1);

    ChannelRadioGroup = new QGroupBox(tr(" Канал "), this);
    ChannelRadioGroup->setObjectName("ChannelRadioGroup");
    channels = new QButtonGroup(this);
    auto* cl = new QHBoxLayout(ChannelRadioGroup);
    for (int n = 0; n < kChannelCount; ++n) {
        auto* rb = new QRadioButton(QString::fromUtf8(ChannelLetters[static_cast<std::size_t>(n)].data()),
                                    ChannelRadioGroup);
        // The button id is the channel index, so checkedId gives the channel directly, or -1 when
        // no button is checked.
        channels->addButton(rb, n);
        cl->addWidget(rb);
    }
    grid->addWidget(ChannelRadioGroup, 2, 0, 1, 2);

    AuxBox = new QGroupBox(this);
    AuxBox->setObjectName("AuxBox");
    electrodes = new QButtonGroup(this);
    auto* al = new QHBoxLayout(AuxBox);
    const char* const auxTexts[] = {QT_TR_NOOP("2 электрода"), QT_TR_NOOP("3 электрода")};
    for (int n = 0; n < 2; ++n) {
        auto* rb = new QRadioButton(tr(auxTexts[n]), AuxBox);
        electrodes->addButton(rb, n);
        al->addWidget(rb);
    }
    // Two electrodes is the default; id 1 means three, as okClick reads it.
    electrodes->button(0)->setChecked(true);
    grid->addWidget(AuxBox, 3, 0, 1, 2);

    auto* vibr = new QGroupBox(tr(" Вибрация "), this);
    auto* vl = new QGridLayout(vibr);
    cbStirr = new QCheckBox(tr("Включить"), vibr);
    cbStirr->setObjectName("cbStirr");
    vl->addWidget(cbStirr, 0, 0, 1, 2);
    vl->addWidget(new QLabel(tr("Уровень (1-9)"), vibr), 1, 0);
    // The level is not taken from Electr: showEvent loads it from the method's WashVibr each time
    // the window opens.
    VibrWEdit = new QSpinBox(vibr);
    VibrWEdit->setObjectName("VibrWEdit");
    VibrWEdit->setRange(0, 9);
    vl->addWidget(VibrWEdit, 1, 1);
    grid->addWidget(vibr, 4, 0, 1, 2);

    OKBtn = new QPushButton(tr(kStart), this);
    OKBtn->setObjectName("OKBtn");
    CloseBtn = new QPushButton(tr("Закрыть"), this);
    CloseBtn->setObjectName("CloseBtn");
    grid->addWidget(OKBtn, 5, 0);
    grid->addWidget(CloseBtn, 5, 1);
    OutputLabel = new QLabel(this);
    OutputLabel->setObjectName("OutputLabel");
    // Leaves room for four lines of preparation output so the dialog does not grow while it runs.
    OutputLabel->setMinimumHeight(4 * OutputLabel->fontMetrics().height());
    OutputLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = OutputLabel->font();
    bold.setBold(true);
    OutputLabel->setFont(bold);
    grid->addWidget(OutputLabel, 6, 0, 1, 2);

    // The settings of the last preparation.
    const ElectrParams& p = method_.Electr;
    // The stored channel is clamped into range, so a stored 99 selects the last channel and a
    // negative value selects the first.
    if (auto* b = channels->button(std::clamp(p.Canal, 0, kChannelCount - 1))) b->setChecked(true);
    // Cut to the edit's four-character limit so the text fits the edit.
    IsetEdit->setText(QString::fromStdString(FormatFixed(p.I, 7, 2)).left(4));
    TsetEdit->setText(QString::number(std::clamp(p.T, 0, 999)));

    connect(OKBtn, &QPushButton::clicked, this, &TTreatment::okClick);
    // Close goes through close(), so closeEvent and then closing() run and save the fields.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(&prep_, &Preparation::outputChanged, this,
            [this](const QString& t) { OutputLabel->setText(Shown(t)); });
    connect(&prep_, &Preparation::runningChanged, this, &TTreatment::setRunningLook);
    connect(&prep_, &Preparation::completed, this, [] { QApplication::beep(); });
    adjustSize();
}

// Without a point the window keeps its last position.
void TTreatment::showAt(std::optional<QPoint> globalTopLeft) {
    if (globalTopLeft) move(*globalTopLeft);
    show();
    raise();
    activateWindow();
}

void TTreatment::showEvent(QShowEvent* e) {
    // Resetting closed_ lets the next close save the fields again.
    closed_ = false;
    OutputLabel->clear();
    VibrWEdit->setValue(method_.Extra.WashVibr);
    QDialog::showEvent(e);
}

void TTreatment::okClick() {
    if (prep_.running()) {
        prep_.interrupt();
        return;
    }
    // Both fields are parsed before the check. If the current parses, the bad field must be the
    // time; if both fail, the current field is the one named.
    const auto current = ParsePrepareCurrent(IsetEdit->text().toStdString());
    const auto seconds = ParsePrepareSeconds(TsetEdit->text().toStdString());
    if (!current || !seconds) {
        prompts_.tell(tr("Ошибка").toStdString(),
                      tr("\"%1\" не является числом").arg((current ? TsetEdit : IsetEdit)->text()).toStdString(),
                      PromptIcon::Error);
        return;
    }
    PrepareSettings s;
    // With no channel checked (id -1), channel 0 is used.
    s.channel = std::max(0, channels->checkedId());
    s.currentMa = *current;
    s.seconds = *seconds;
    s.level = VibrWEdit->value();
    s.stir = cbStirr->isChecked();
    s.threeElectrodes = electrodes->checkedId() == 1;
    // A refused start gets a message only when the instrument is not busy; a refusal because
    // another operation holds the instrument shows nothing from here.
    if (!prep_.start(s, method_.Extra.GasMode) && !prep_.instrumentBusy())
        prompts_.tell(tr("Сообщение").toStdString(), tr("Прибор не подключен.").toStdString(), PromptIcon::Information);
}

void TTreatment::setRunningLook(bool running) {
    OKBtn->setText(tr(running ? kStop : kStart));
    // The inputs are locked while a preparation runs, so the shown settings match the running
    // ones.
    for (QWidget* w : {static_cast<QWidget*>(IsetEdit), static_cast<QWidget*>(TsetEdit),
                       static_cast<QWidget*>(ChannelRadioGroup), static_cast<QWidget*>(AuxBox),
                       static_cast<QWidget*>(VibrWEdit)})
        w->setEnabled(!running);
}

void TTreatment::closing() {
    // closeEvent and done can both lead here for one close; the guard makes the write-back and
    // closedWindow happen once.
    if (closed_) return;
    closed_ = true;
    ElectrParams& p = method_.Electr;
    p.Canal = std::max(0, channels->checkedId());
    // A field that does not parse is stored as 0.
    p.I = static_cast<float>(ParsePrepareCurrent(IsetEdit->text().toStdString()).value_or(0.0));
    p.T = ParsePrepareSeconds(TsetEdit->text().toStdString()).value_or(0);
    // The preparation is closed before the look is reset, so the button shows the start text again
    // for the next opening.
    prep_.close();
    setRunningLook(false);
    emit closedWindow();
}

void TTreatment::closeEvent(QCloseEvent* e) {
    closing();
    QDialog::closeEvent(e);
}

void TTreatment::done(int r) {
    closing();
    QDialog::done(r);
}

} // namespace kestro
