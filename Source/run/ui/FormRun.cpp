/*
 * Builds the modal service-run window. settings() reads the four stage rows into a
 * ServiceRunSettings, and startClick hands it to ServiceRun. ServiceRun's signals then drive the
 * stage colours, the two time labels, the hang history and the Start/Stop states. Field values are
 * read from storage when the window is built and written back in done, which also stops a run
 * still going.
 */
#include "FormRun.h"

#include "settings/FormStorage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestro {

namespace {
// Also the window's object name; every stored key lives in this one section.
constexpr const char* kSection = "FormRun";
const char* const kIdle = "-//-";

// Example: Edit_e1_Time with "Value" gives the key "Edit_e1_Time.Value".
std::string Key(const QString& control, const char* property) {
    return (control + "." + property).toStdString();
}
} // namespace

TFormRun::TFormRun(ServiceRun& run, FormStorage& storage, std::function<bool()> busy, QWidget* parent)
    : QDialog(parent), run_(run), storage_(storage), busy_(std::move(busy)) {
    setObjectName(kSection);
    setWindowTitle(tr("Служебный запуск"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(tr("Время работы, час"), this));
    Edit_Time = new QSpinBox(this);
    Edit_Time->setObjectName("Edit_Time");
    Edit_Time->setRange(1, 100);
    timeRow->addWidget(Edit_Time);
    timeRow->addStretch();
    top->addLayout(timeRow);

    auto* grid = new QGridLayout;
    // QT_TR_NOOP only marks the texts; the tr() below translates them when the labels are made.
    const char* const heads[] = {QT_TR_NOOP("Время, сек"), QT_TR_NOOP("УФ"), QT_TR_NOOP("Крышка"), QT_TR_NOOP("Клапан"),
                                 QT_TR_NOOP("Вибрация")};
    // Column 0 is left for the stage labels, so the five heads take columns 1 to 5.
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(tr(heads[c]), this), 0, c + 1);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const int row = i + 1;
        E[i] = new QLabel(n + tr(" этап:"), this);
        // These object names double as storage keys, so renaming a widget orphans its stored
        // value.
        E[i]->setObjectName("E" + n);
        grid->addWidget(E[i], row, 0);
        Edit_Time_e[i] = new QSpinBox(this);
        Edit_Time_e[i]->setObjectName("Edit_e" + n + "_Time");
        Edit_Time_e[i]->setRange(5, 3600);
        grid->addWidget(Edit_Time_e[i], row, 1);
        Check_UV[i] = new QCheckBox(tr("вкл."), this);
        Check_UV[i]->setObjectName("Check_e" + n + "_UV");
        grid->addWidget(Check_UV[i], row, 2);
        Check_P[i] = new QCheckBox(tr("п/о"), this);
        Check_P[i]->setObjectName("Check_e" + n + "_P");
        grid->addWidget(Check_P[i], row, 3);
        Check_V[i] = new QCheckBox(tr("вкл."), this);
        Check_V[i]->setObjectName("Check_e" + n + "_V");
        grid->addWidget(Check_V[i], row, 4);
        Edit_Vibr[i] = new QSpinBox(this);
        Edit_Vibr[i]->setObjectName("Edit_e" + n + "_Vibr");
        Edit_Vibr[i]->setRange(0, 8);
        grid->addWidget(Edit_Vibr[i], row, 5);
    }
    top->addLayout(grid);

    auto* times = new QGridLayout;
    times->addWidget(new QLabel(tr("Прошло времени:"), this), 0, 0);
    Label_Time = new QLabel(kIdle, this);
    Label_Time->setObjectName("Label_Time");
    times->addWidget(Label_Time, 0, 1);
    times->addWidget(new QLabel(tr("Время окончания:"), this), 1, 0);
    Label_EndTime = new QLabel(kIdle, this);
    Label_EndTime->setObjectName("Label_EndTime");
    times->addWidget(Label_EndTime, 1, 1);
    top->addLayout(times);

    auto* errors = new QGroupBox(tr("История зависания"), this);
    auto* el = new QVBoxLayout(errors);
    MemoError = new QPlainTextEdit(errors);
    MemoError->setObjectName("MemoError");
    MemoError->setReadOnly(true);
    MemoError->setMaximumHeight(80);
    el->addWidget(MemoError);
    top->addWidget(errors);

    auto* buttons = new QHBoxLayout;
    StartButton = new QPushButton(tr("Запуск"), this);
    StopButton = new QPushButton(tr("Стоп"), this);
    CloseButton = new QPushButton(tr("Закрыть"), this);
    StartButton->setObjectName("StartButton");
    StopButton->setObjectName("StopButton");
    CloseButton->setObjectName("CloseButton");
    // Stays disabled until runningChanged(true) arrives from ServiceRun.
    StopButton->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(StartButton);
    buttons->addWidget(StopButton);
    buttons->addWidget(CloseButton);
    top->addLayout(buttons);

    connect(StartButton, &QPushButton::clicked, this, &TFormRun::startClick);
    // Stop goes straight to ServiceRun; the buttons swap back only when runningChanged(false)
    // arrives.
    connect(StopButton, &QPushButton::clicked, &run_, &ServiceRun::stop);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(&run_, &ServiceRun::stageShown, this, &TFormRun::showStage);
    connect(&run_, &ServiceRun::elapsedText, Label_Time, &QLabel::setText);
    connect(&run_, &ServiceRun::endTimeText, Label_EndTime, &QLabel::setText);
    connect(&run_, &ServiceRun::hangRecorded, MemoError, &QPlainTextEdit::appendPlainText);
    connect(&run_, &ServiceRun::runningChanged, this, [this](bool on) {
        StopButton->setEnabled(on);
        StartButton->setEnabled(!on);
        // On the end of a run, both time labels return to "-//-".
        if (!on) showIdle();
    });
    // Must come after every widget exists, since it reads each one's object name.
    restore();
}

ServiceRunSettings TFormRun::settings() const {
    ServiceRunSettings s;
    s.hours = Edit_Time->value();
    // Array index i holds the row labelled "i+1 этап".
    for (std::size_t i = 0; i < 4; ++i) {
        ServiceStage& st = s.stages[i];
        st.seconds = Edit_Time_e[i]->value();
        st.uv = Check_UV[i]->isChecked();
        st.lid = Check_P[i]->isChecked();
        st.valve = Check_V[i]->isChecked();
        st.vibr = Edit_Vibr[i]->value();
    }
    return s;
}

void TFormRun::startClick() {
    // A second Start during a run, or a busy instrument, is ignored with no message. An empty
    // busy_ counts as not busy.
    if (run_.running() || (busy_ && busy_())) return;
    // The hang history covers one run only.
    MemoError->clear();
    run_.start(settings());
}

void TFormRun::showStage(int stage) {
    for (int i = 0; i < 4; ++i) {
        // Stage 0 paints every label black. Any other stage shows its row green and the rest grey;
        // for stage 2, E2 is green and E1, E3 and E4 are grey.
        const char* colour = stage == 0 ? "#000000" : (i + 1 == stage ? "#008000" : "#808080");
        E[static_cast<std::size_t>(i)]->setStyleSheet(QString("color: %1").arg(colour));
    }
}

void TFormRun::showIdle() {
    Label_Time->setText(kIdle);
    Label_EndTime->setText(kIdle);
}

void TFormRun::restore() {
    // The defaults equal the spin box minima. A stored value out of range is clamped by setValue.
    Edit_Time->setValue(storage_.readInteger(kSection, Key(Edit_Time->objectName(), "Value"), 1));
    for (std::size_t i = 0; i < 4; ++i) {
        Edit_Time_e[i]->setValue(
            storage_.readInteger(kSection, Key(Edit_Time_e[i]->objectName(), "Value"), 5));
        Edit_Vibr[i]->setValue(storage_.readInteger(kSection, Key(Edit_Vibr[i]->objectName(), "Value"), 0));
        // A missing key leaves the box unchecked.
        for (QCheckBox* c : {Check_UV[i], Check_P[i], Check_V[i]})
            c->setChecked(storage_.readBool(kSection, Key(c->objectName(), "Checked"), false));
    }
}

void TFormRun::store() {
    storage_.writeInteger(kSection, Key(Edit_Time->objectName(), "Value"), Edit_Time->value());
    for (std::size_t i = 0; i < 4; ++i) {
        storage_.writeInteger(kSection, Key(Edit_Time_e[i]->objectName(), "Value"), Edit_Time_e[i]->value());
        storage_.writeInteger(kSection, Key(Edit_Vibr[i]->objectName(), "Value"), Edit_Vibr[i]->value());
        for (QCheckBox* c : {Check_UV[i], Check_P[i], Check_V[i]})
            storage_.writeBool(kSection, Key(c->objectName(), "Checked"), c->isChecked());
    }
    try {
        storage_.save();
    } catch (const std::exception&) {
        // The values only make the next opening easier; the window closes regardless.
    }
}

void TFormRun::done(int r) {
    // A service run never goes on behind a closed window.
    if (run_.running()) run_.stop();
    // Both Close (accept) and Esc (reject) pass through done, so the values are written on every
    // closing.
    store();
    QDialog::done(r);
}

} // namespace kestro
