/*
 * Builds the wizard's widgets once: a title, the route and progress marks, a page stack and the
 * navigation buttons. It then repaints them from a WizardModel in showModel, which is the only
 * place that switches pages, shows or hides buttons and colours the marks. The conditions page
 * keeps one date edit or spin box per condition field, and conditions() and resetConditions
 * translate between these widgets and VerificationConditions. The result page goes through
 * showComputing and then either showResult or showNoResult. The action buttons are exposed for the
 * controller, which connects them.
 */
#include "VerificationWizard.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kestro {
namespace {

// The marks' colours: not reached, current (route / progress), done.
const QColor kPending(0xFF, 0x00, 0x00);
const QColor kRouteCurrent(0x40, 0x80, 0x80);
const QColor kProgressCurrent(0x00, 0x80, 0xC0);
const QColor kDone(0x00, 0xFF, 0x00);
// kPassed and kFailed colour a point's percentage and the large P label after a result.
const QColor kPassed(0x00, 0x80, 0x00);
const QColor kFailed(0xFF, 0x00, 0x00);

// Marked in the class's own context, so the tr calls in the constructor find their translations.
const char* const kRouteNames[kRouteMarks] = {
    QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Подготовка"), QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Условия"),
    QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Точка 1"),    QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Точка 2"),
    QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Точка 3"),    QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Отчёт")};
const char* const kProgressNames[kProgressMarks] = {
    QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Отмывка"), QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Фона"),
    QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Пробы"), QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Добавки"),
    QT_TRANSLATE_NOOP("kestro::VerificationWizard", "Погрешность")};

// The minimum width keeps the marks of a row the same size whatever their caption.
QLabel* MakeMark(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(84);
    l->setMargin(4);
    return l;
}

// This uses the same colour rule as StepMark::shapeColour: Pending is red, Done is lime, and
// Current takes the colour passed in.
void PaintMark(QLabel* l, MarkState s, const QColor& current) {
    const QColor& shape = s == MarkState::Pending ? kPending : s == MarkState::Done ? kDone : current;
    const char* text = s == MarkState::Current ? "black" : "white";
    const char* weight = s == MarkState::Current ? "bold" : "normal";
    l->setStyleSheet(QString("QLabel { background: %1; color: %2; font-weight: %3; border-radius: 6px; }")
                         .arg(shape.name(), text, weight));
}

// The labels and messages of the condition rules are translated in the "VerificationConditions"
// context, not in this class's context.
QString Translated(const char* text) {
    return QCoreApplication::translate("VerificationConditions", text);
}

// The pages are added to pages_, and the titles are listed, in the order of WizardPage, so the
// enumerator's value serves as both indices.
int PageIndex(WizardPage p) {
    return static_cast<int>(p);
}

} // namespace

VerificationWizard::VerificationWizard(QWidget* parent) : QWidget(parent) {
    setObjectName("PanelWizard");
    auto* v = new QVBoxLayout(this);
    title_ = new QLabel(this);
    QFont big = title_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title_->setFont(big);
    v->addWidget(title_);

    auto* route = new QGridLayout;
    for (int i = 0; i < kRouteMarks; ++i) {
        route_[static_cast<std::size_t>(i)] = MakeMark(tr(kRouteNames[i]), this);
        route->addWidget(route_[static_cast<std::size_t>(i)], 0, i);
    }
    // The percentages sit in route row 1, columns 2..4, under the marks "Точка 1".."Точка 3".
    for (int k = 0; k < 3; ++k) {
        percents_[static_cast<std::size_t>(k)] = new QLabel(this);
        percents_[static_cast<std::size_t>(k)]->setAlignment(Qt::AlignCenter);
        route->addWidget(percents_[static_cast<std::size_t>(k)], 1, 2 + k);
    }
    v->addLayout(route);

    progressBox_ = new QWidget(this);
    auto* progress = new QHBoxLayout(progressBox_);
    progress->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kProgressMarks; ++i) {
        progress_[static_cast<std::size_t>(i)] = MakeMark(tr(kProgressNames[i]), progressBox_);
        progress->addWidget(progress_[static_cast<std::size_t>(i)]);
    }
    v->addWidget(progressBox_);

    // These buttons are created before the pages, because makeTextPage places them on the pages.
    prepare_ = new QPushButton(tr("Подготовка электрода"), this);
    wash_ = new QPushButton(tr("Отмывка"), this);
    for (auto& b : register_)
        b = new QPushButton(tr("Регистрация"), this);
    pages_ = new QStackedWidget(this);
    // In the order of WizardPage.
    pages_->addWidget(makeTextPage(tr("Мастер проведёт поверку анализатора по кадмию в трёх точках. "
                                      "Подготовьте электроды, аттестованные смеси АС-1, АС-2, АС-3 и ГСО."),
                                   prepare_));
    pages_->addWidget(makeConditionsPage());
    pages_->addWidget(makeTextPage(tr("Налейте в стаканчики фоновый раствор и отмойте электроды."), wash_));
    pages_->addWidget(makeTextPage(tr("Налейте свежий фоновый раствор и запишите ток фона."), register_[0]));
    pages_->addWidget(makeTextPage(tr("Внесите в стаканчики пробу и запишите ток пробы."), register_[1]));
    pages_->addWidget(makeTextPage(tr("Внесите добавку и запишите ток пробы с добавкой."), register_[2]));
    pages_->addWidget(makeResultPage());
    pages_->addWidget(makeReportPage());
    v->addWidget(pages_, 1);

    // The navigation buttons are all made here, and showModel decides which of them are visible.
    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton(tr("Переснять точку"), this);
    back_ = new QPushButton(tr("< &Назад"), this);
    next_ = new QPushButton(tr("&Далее >"), this);
    finish_ = new QPushButton(tr("Готово"), this);
    cancel_ = new QPushButton(tr("Отмена"), this);
    buttons->addWidget(start_);
    buttons->addStretch(1);
    for (QPushButton* b : {back_, next_, finish_, cancel_})
        buttons->addWidget(b);
    v->addLayout(buttons);
}

// The page takes the button into its own layout, so the button's parent becomes the page.
QWidget* VerificationWizard::makeTextPage(const QString& text, QPushButton* button) {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    v->addWidget(label);
    button->setMinimumHeight(36);
    v->addWidget(button, 0, Qt::AlignLeft);
    v->addStretch(1);
    return page;
}

// The page has one row per entry of kConditionFields: a caption, an editor and a red message
// label. Date fields are stored in dates_ by DateIndex, and numeric fields in numbers_ by the
// field's value.
QWidget* VerificationWizard::makeConditionsPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (ConditionField f : kConditionFields) {
        const ConditionRule& rule = RuleOf(f);
        grid->addWidget(new QLabel(Translated(rule.label), page), row, 0);
        QWidget* field;
        if (IsDateField(f)) {
            auto* d = new QDateEdit(page);
            d->setDisplayFormat("dd.MM.yyyy");
            d->setCalendarPopup(true);
            // The oldest date stands for "not entered".
            d->setMinimumDate(QDate(2000, 1, 1));
            // QDateEdit shows its special value text when the date equals the minimum, so an
            // unentered date looks blank.
            d->setSpecialValueText(" ");
            connect(d, &QDateEdit::dateChanged, this, &VerificationWizard::conditionsEdited);
            dates_[VerificationConditions::DateIndex(f)] = d;
            field = d;
        } else {
            auto* s = new QDoubleSpinBox(page);
            s->setDecimals(1);
            // The upper bound comes from the rule's typedMax. The lower bound is 0 for every
            // numeric field.
            s->setRange(0, rule.typedMax);
            connect(s, &QDoubleSpinBox::valueChanged, this, &VerificationWizard::conditionsEdited);
            numbers_[static_cast<std::size_t>(f)] = s;
            field = s;
        }
        field->setMinimumWidth(120);
        grid->addWidget(field, row, 1);
        auto* message = new QLabel(page);
        message->setStyleSheet("QLabel { color: #FF0000; }");
        messages_[static_cast<std::size_t>(f)] = message;
        grid->addWidget(message, row, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    return page;
}

// The page shows three channel rows on the left, with the heading and the large P label on the
// right.
QWidget* VerificationWizard::makeResultPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    const char* const channels[3] = {QT_TR_NOOP("Канал A"), QT_TR_NOOP("Канал B"), QT_TR_NOOP("Канал C")};
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(new QLabel(tr(channels[c]), page), c, 0);
        channelResults_[static_cast<std::size_t>(c)] = new QLabel(page);
        channelResults_[static_cast<std::size_t>(c)]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(channelResults_[static_cast<std::size_t>(c)], c, 1);
    }
    // "Расчёт..." while the point is worked out, then the heading of P.
    resultLabel_ = new QLabel(page);
    grid->addWidget(resultLabel_, 0, 2);
    panelP_ = new QLabel(page);
    panelP_->setAlignment(Qt::AlignCenter);
    panelP_->setMinimumSize(140, 48);
    QFont big = panelP_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    panelP_->setFont(big);
    // The P label spans rows 1 and 2 of column 2.
    grid->addWidget(panelP_, 1, 2, 2, 1);
    pog1_ = new QLabel(tr("Погрешность анализа в допустимых пределах (не более 20 %)."), page);
    pog0_ = new QLabel(tr("Погрешность анализа превышает 20 %. Переснимите точку или продолжите."), page);
    // Both messages share row 3. showComputing hides both, and showResult then shows exactly one
    // of them.
    for (QLabel* l : {pog1_, pog0_}) {
        l->setWordWrap(true);
        grid->addWidget(l, 3, 0, 1, 3);
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* VerificationWizard::makeReportPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* text = new QLabel(tr("Поверка завершена. Сохраните результаты и создайте протокол поверки."), page);
    text->setWordWrap(true);
    v->addWidget(text);
    number_ = new QLabel(page);
    v->addWidget(number_);
    save_ = new QPushButton(tr("Сохранить результаты"), page);
    report_ = new QPushButton(tr("Создать протокол"), page);
    for (QPushButton* b : {save_, report_}) {
        b->setMinimumHeight(36);
        v->addWidget(b, 0, Qt::AlignLeft);
    }
    v->addStretch(1);
    return page;
}

// The model is the only input: after each call, the title, page, buttons, marks and enabled state
// all match it.
void VerificationWizard::showModel(const WizardModel& model) {
    static const char* const titles[] = {
        QT_TR_NOOP("Добро пожаловать в мастер поверки"), QT_TR_NOOP("Условия проведения поверки"),
        QT_TR_NOOP("Отмывка электродов"),                QT_TR_NOOP("Регистрация тока фона"),
        QT_TR_NOOP("Регистрация тока пробы"),            QT_TR_NOOP("Регистрация тока пробы с добавкой"),
        QT_TR_NOOP("Погрешность анализа"),               QT_TR_NOOP("Отчёт о поверке прибора")};
    const int page = PageIndex(model.page());
    title_->setText(tr(titles[page]));
    pages_->setCurrentIndex(page);
    const WizardButtons& b = model.buttons();
    start_->setVisible(b.start);
    back_->setVisible(b.back);
    next_->setVisible(b.next);
    finish_->setVisible(b.finish);
    cancel_->setVisible(b.cancel);
    for (std::size_t i = 0; i < route_.size(); ++i)
        PaintMark(route_[i], model.route()[i], kRouteCurrent);
    progressBox_->setVisible(model.progressShown());
    for (std::size_t i = 0; i < progress_.size(); ++i)
        PaintMark(progress_[i], model.progress()[i], kProgressCurrent);
    // While the model is working, the preparation, washing and registration buttons are disabled,
    // so a second run cannot be started.
    setWorking(model.working());
}

void VerificationWizard::setWorking(bool working) {
    wash_->setEnabled(!working);
    for (QPushButton* b : register_)
        b->setEnabled(!working);
    prepare_->setEnabled(!working);
}

QString VerificationWizard::title() const {
    return title_->text();
}

// A date left at the minimum is not assigned, so it stays as VerificationConditions has it. For
// example, Date1 showing blank at 01.01.2000 sets nothing. Every numeric field is always written.
VerificationConditions VerificationWizard::conditions() const {
    VerificationConditions c;
    for (ConditionField f : kConditionFields) {
        if (IsDateField(f)) {
            const QDateEdit* d = dateField(f);
            if (d->date() > d->minimumDate()) {
                const QDate q = d->date();
                c.date(f) = CalendarDate{q.year(), q.month(), q.day()};
            }
        } else {
            c.setNumber(f, numberField(f)->value());
        }
    }
    return c;
}

// Signals are blocked, so resetting does not fire conditionsEdited once per field. The controller
// calls validate once afterwards.
void VerificationWizard::resetConditions(CalendarDate today) {
    const QDate now(today.year, today.month, today.day);
    for (ConditionField f : kConditionFields) {
        if (!IsDateField(f)) continue;
        QDateEdit* d = dateField(f);
        const QSignalBlocker quiet(d);
        // Today is the latest date accepted by every date field.
        d->setMaximumDate(now);
        // The first date is entered anew each time; the others start from today.
        d->setDate(f == ConditionField::Date1 ? d->minimumDate() : now);
    }
    // The numeric fields return to the values a default VerificationConditions holds.
    const VerificationConditions defaults;
    for (ConditionField f : kConditionFields) {
        if (IsDateField(f)) continue;
        const QSignalBlocker quiet(numberField(f));
        numberField(f)->setValue(defaults.number(f));
    }
}

// Each field shows its rule's message when it is refused and is cleared otherwise. CR LF in the
// message becomes a single line break for the label.
void VerificationWizard::showRefused(const std::vector<ConditionField>& refused) {
    for (ConditionField f : kConditionFields) {
        const bool bad = std::find(refused.begin(), refused.end(), f) != refused.end();
        messages_[static_cast<std::size_t>(f)]->setText(bad ? Translated(RuleOf(f).message).replace("\r\n", "\n")
                                                            : QString());
    }
}

QString VerificationWizard::messageOf(ConditionField field) const {
    return messages_[static_cast<std::size_t>(field)]->text();
}

QDoubleSpinBox* VerificationWizard::numberField(ConditionField field) const {
    return numbers_[static_cast<std::size_t>(field)];
}

QDateEdit* VerificationWizard::dateField(ConditionField field) const {
    return dates_[VerificationConditions::DateIndex(field)];
}

// This resets everything a previous result set, apart from the point percentages on the route: the
// channels show "xxx", P is blank and both messages are hidden.
void VerificationWizard::showComputing() {
    for (QLabel* l : channelResults_)
        l->setText("xxx");
    resultLabel_->setText(tr("Расчёт..."));
    resultLabel_->setStyleSheet("QLabel { color: grey; }");
    panelP_->setText({});
    panelP_->setStyleSheet({});
    resultColour_ = {};
    pog1_->hide();
    pog0_->hide();
}

// Results are printed with 6 significant digits, for example 0.0123456789 gives "0.0123457". A
// point outside 1..3 updates only the result page and leaves the route's percentages alone.
void VerificationWizard::showResult(int point, const std::array<double, 3>& results, int percent, bool passed) {
    for (std::size_t c = 0; c < 3; ++c)
        channelResults_[c]->setText(QString::number(results[c], 'g', 6));
    resultLabel_->setText(tr("Погрешность анализа, %"));
    resultLabel_->setStyleSheet({});
    if (point >= 1 && point <= 3) {
        QLabel* p = percents_[static_cast<std::size_t>(point - 1)];
        p->setText("(" + QString::number(percent) + "%)");
        p->setStyleSheet(QString("QLabel { color: white; background: %1; }").arg((passed ? kPassed : kFailed).name()));
    }
    resultColour_ = passed ? kPassed : kFailed;
    panelP_->setText(QString::number(percent) + " %");
    panelP_->setStyleSheet(QString("QLabel { background: %1; color: white; }").arg(resultColour_.name()));
    pog1_->setVisible(passed);
    pog0_->setVisible(!passed);
}

// Only the heading changes, so the channels keep the "xxx" from showComputing and P stays blank.
void VerificationWizard::showNoResult() {
    resultLabel_->setText(tr("Результат не получен: переснимите точку."));
    resultLabel_->setStyleSheet("QLabel { color: #FF0000; }");
}

// Called at the start of each run, so the percentages of an earlier run do not stay on the route.
void VerificationWizard::resetPointPercents() {
    for (QLabel* p : percents_) {
        p->setText(tr("(хх%)"));
        p->setStyleSheet({});
    }
}

QString VerificationWizard::pointPercent(int point) const {
    return percents_[static_cast<std::size_t>(point - 1)]->text();
}

QString VerificationWizard::resultText() const {
    return panelP_->text();
}

QColor VerificationWizard::resultColour() const {
    return resultColour_;
}

// The channel counts from 1: 1 is A and 3 is C.
QString VerificationWizard::channelResult(int channel) const {
    return channelResults_[static_cast<std::size_t>(channel - 1)]->text();
}

void VerificationWizard::setInstrumentNumber(const QString& number) {
    number_->setText(tr("Прибор №: %1").arg(number));
}

} // namespace kestro
