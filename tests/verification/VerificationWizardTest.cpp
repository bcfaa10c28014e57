// The verification wizard in the main window, wired as KestroPro wires it, on the built-in
// simulated analyser at a high speed: a whole verification passes its three points and leaves
// its files, bundle and report; a faulty channel fails its point, which is repeated; cancelling
// stops a registration and closes the wizard, and a second start begins at point 1; a bundle handed
// to the program at start opens in the panel, a file that is no bundle is refused.
#include "WorkstationWiring.h"
#include "Simulator/drivers/SimulatorHost.h"
#include "common/FileIO.h"
#include "instrument/ui/ConnectionController.h"
#include "method/MethodFile.h"
#include "run/ui/RunController.h"
#include "shell/ui/MainForm.h"
#include "support/DocumentTools.h"
#include "support/TempDir.h"
#include "verification/VerificationBundle.h"
#include "verification/ui/VerificationController.h"
#include "verification/ui/VerificationPanel.h"
#include "verification/ui/VerificationWizard.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>

using namespace kestro;
namespace fs = std::filesystem;

namespace {

constexpr int kWait = 240000; // a registration of the verification method on the fast simulator

struct Fixture {
    test::TempDir dir;
    WorkstationSession session{ProgramFolder(dir.path())};
    ScriptedPrompts prompts;
    std::unique_ptr<MainForm> form;
    WorkstationWiring* wiring = nullptr; // owned by the form
    QStringList opened;

    Fixture() {
        // The verification method and the report template as installed.
        const fs::path bin(KESTRO_BIN_DIR);
        fs::create_directories(session.folder().verificationMethodPath().parent_path());
        fs::copy_file(bin / "Methods" / files::kVerificationMethod, session.folder().verificationMethodPath());
        fs::copy_file(bin / "Methods" / files::kVerificationMethod, session.folder().defaultMethodPath());
        fs::copy_file(bin / "Report.rtf", dir / "Report.rtf");
        session.create();
        form = std::make_unique<MainForm>(session, prompts, MainFormOptions{});
        form->alertSink = [](const QString&, const QString&, QWidget*) {};
        WiringOptions o;
        o.demo = true;
        o.demoSpeed = 1000;
        o.useSystemBus = false;
        o.updaterFolder = dir / "updater";
        wiring = new WorkstationWiring(*form, session, prompts, o);
        form->show();
        form->firstShow();
        wiring->afterFirstShow();
        verification().documentsFolder = QString::fromStdString(dir.path().string());
        verification().openDocument = [this](const QString& file) {
            opened << file;
            return true;
        };
    }
    ~Fixture() {
        wiring->atExit();
        form.reset();
    }
    VerificationController& verification() { return wiring->verification(); }
    VerificationWizard& wizard() { return *verification().wizard(); }
    const WizardModel& model() { return verification().model(); }
    fs::path tempP() { return dir / "TempP"; }
    bool linkOpen() { return wiring->connection().link()->isOpen(); }

    // Presses a wizard button that must be shown.
    static void press(QPushButton* b) {
        QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->text()));
        b->click();
    }
    // The main window as the user sees it, for the manual (under Xvfb) and for a look.
    void shot(const char* name) {
        QTest::qWait(200);
        const QString png = QString(KESTRO_BIN_DIR) + "/verification-" + name + "-" + QGuiApplication::platformName() +
                            ".png";
        QVERIFY(form->grab().toImage().save(png));
    }
    // From the welcome page to the washing page of point 1, the conditions valid.
    void throughConditions(bool picture = false) {
        press(wizard().nextButton());
        QCOMPARE(model().page(), WizardPage::Conditions);
        QVERIFY(!wizard().nextButton()->isVisible()); // "АС-1" is entered anew each time
        wizard().dateField(ConditionField::Date1)->setDate(QDate::currentDate().addDays(-3));
        QVERIFY(wizard().nextButton()->isVisible());
        if (picture) shot("conditions");
        press(wizard().nextButton());
        QCOMPARE(model().page(), WizardPage::Washing);
    }
    // The washing, the three registrations and the result page of the current point.
    void throughPoint() {
        press(wizard().washButton());
        QVERIFY(QTest::qWaitFor([&] { return !model().working(); }, kWait));
        press(wizard().nextButton());
        for (int i = 0; i < 3; ++i) {
            const WizardPage page = model().page();
            press(wizard().registerButton(i));
            QVERIFY2(QTest::qWaitFor([&] { return wizard().nextButton()->isVisible(); }, kWait),
                     qPrintable(wizard().title()));
            // The registered curves are shown without their residual current…
            QVERIFY(!form->actions()[ActionId::AnalysCurent]->isChecked());
            press(wizard().nextButton());
            QVERIFY(model().page() != page);
        }
        QCOMPARE(model().page(), WizardPage::Result);
        QVERIFY(QTest::qWaitFor([&] { return !wizard().resultText().isEmpty(); }, 10000));
        // … and the result page shows the evaluated peaks on it again.
        QVERIFY(form->actions()[ActionId::AnalysCurent]->isChecked());
    }
};

} // namespace

class VerificationWizardTest : public QObject {
    Q_OBJECT
private slots:
    void conditionsRefusedBesideTheirFields() {
        Fixture f;
        f.verification().start();
        Fixture::press(f.wizard().nextButton());
        f.wizard().dateField(ConditionField::Date1)->setDate(QDate::currentDate());
        struct Case {
            ConditionField field;
            double value;
            bool accepted;
        };
        for (const Case& c : {Case{ConditionField::Temperature, 14.9, false}, Case{ConditionField::Temperature, 15, true},
                              Case{ConditionField::Temperature, 25.1, false}, Case{ConditionField::Pressure, 629, false},
                              Case{ConditionField::Humidity, 80, true}}) {
            f.wizard().numberField(c.field)->setValue(c.value);
            QCOMPARE(f.wizard().nextButton()->isVisible(), c.accepted);
            QCOMPARE(f.wizard().messageOf(c.field).isEmpty(), c.accepted);
            f.wizard().numberField(c.field)->setValue(VerificationConditions{}.number(c.field));
        }
        // "АС-3" may be two days old, not three.
        QDateEdit* ac3 = f.wizard().dateField(ConditionField::Date3);
        ac3->setDate(QDate::currentDate().addDays(-2));
        QVERIFY(f.wizard().nextButton()->isVisible());
        ac3->setDate(QDate::currentDate().addDays(-3));
        QVERIFY(!f.wizard().nextButton()->isVisible());
        QVERIFY(f.wizard().messageOf(ConditionField::Date3).contains("АС-3"));
    }

    void wholeVerificationSavedReportedAndReopened() {
        Fixture f;
        QVERIFY(QTest::qWaitFor([&] { return f.linkOpen(); }, 10000));
        f.form->actions()[ActionId::MethodP]->trigger();
        QVERIFY(f.verification().running());
        QVERIFY(f.form->host().guidedLayout());
        QCOMPARE(f.wizard().title(), QString("Добро пожаловать в мастер поверки"));
        f.throughConditions(true);
        QVERIFY(fs::exists(f.tempP() / "if.dat"));
        for (int point = 1; point <= 3; ++point) {
            QCOMPARE(f.model().point(), point);
            f.throughPoint();
            QCOMPARE(f.wizard().resultColour(), QColor(0x00, 0x80, 0x00));
            QVERIFY(!f.wizard().startButton()->isVisible());
            QVERIFY(f.wizard().pointPercent(point).endsWith("%)"));
            if (point == 3) f.shot("result");
            Fixture::press(f.wizard().nextButton());
        }
        QCOMPARE(f.model().page(), WizardPage::Report);
        for (const char* name : {"if.dat", "p1.dat", "p2.dat", "p3.dat", "r1.res", "r2.res", "r3.res"})
            QVERIFY2(fs::exists(f.tempP() / name), name);

        // "Сохранить результаты" and "Создать протокол".
        const auto bundle = f.dir / "Muster" / "b.pov";
        f.prompts.files = {bundle.string()};
        Fixture::press(f.wizard().saveButton());
        QVERIFY(fs::exists(bundle));
        const auto report = f.dir / "report.rtf";
        f.prompts.files = {report.string()};
        Fixture::press(f.wizard().reportButton());
        QCOMPARE(f.opened, QStringList{QString::fromStdString(report.string())});
        const std::string text = test::RtfToText({report}).at(0);
        QVERIFY2(text.find("результаты поверки удовлетворительны") != std::string::npos, text.c_str());
        Fixture::press(f.wizard().finishButton());
        QVERIFY(!f.verification().running());
        QVERIFY(!f.form->host().guidedLayout());

        // The bundle reopens with the conditions and the points' results as they were written.
        const ResultLines r2 = ParseResultLines(ReadFileBytes(f.tempP() / "r2.res", 1 << 16));
        fs::remove_all(f.tempP());
        f.prompts.files = {bundle.string()};
        f.form->actions()[ActionId::OpenMst]->trigger();
        VerificationPanel& panel = *f.verification().panel();
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.conditionText(0), QDate::currentDate().toString("dd.MM.yyyy"));
        QCOMPARE(panel.conditionText(4), QDate::currentDate().addDays(-3).toString("dd.MM.yyyy"));
        QCOMPARE(panel.pointText(2, 0).toStdString(), r2.lineValue(kResultLineP).value());
        QCOMPARE(panel.pointText(2, 2).toStdString(), r2.value("X2").value());
        QCOMPARE(panel.pointMark(1), QColor(0x00, 0x80, 0xC0));
        panel.pointButton(3)->click();
        QCOMPARE(panel.pointMark(3), QColor(0x00, 0x80, 0xC0));
        QCOMPARE(panel.pointMark(1), QColor(0xEC, 0xE9, 0xD8));
        QVERIFY(f.form->experiment().channel(1).kindHasData(kAddition));
        f.shot("bundle");

        // The same bundle handed to the program at start (a double click on the ".pov" file):
        // unpacked into "TempP" and shown as "Открыть поверку" shows it, with no file dialog.
        fs::remove_all(f.tempP());
        f.form->experiment().channel(1).Clear(true);
        const std::size_t dialogs = f.prompts.asked.size();
        f.verification().openBundleFile(bundle.string());
        QCOMPARE(f.prompts.asked.size(), dialogs);
        QCOMPARE(ParseResultLines(ReadFileBytes(f.tempP() / "r2.res", 1 << 16)).lineValue(kResultLineP),
                 r2.lineValue(kResultLineP));
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.pointText(2, 2).toStdString(), r2.value("X2").value());
        QCOMPARE(panel.pointMark(1), QColor(0x00, 0x80, 0xC0));
        QVERIFY(f.form->experiment().channel(1).kindHasData(kAddition));
    }

    // A ".pov" handed at start that is no bundle: one error naming the file and the fault; the
    // working folder and the panel stay as they were.
    void startFileThatIsNoBundleIsRefused() {
        Fixture f;
        fs::create_directories(f.tempP());
        WriteFileAtomically(f.tempP() / "if.dat", "kept");
        struct Case {
            const char* name;
            std::string bytes;
            const char* fault;
        };
        for (const Case& c : {Case{"empty.pov", "", "Файл поверки пуст."},
                              Case{"text.pov", "not a bundle at all", "Файл не является файлом поверки."},
                              Case{"missing.pov", {}, "Файл поверки не читается."}}) {
            const fs::path file = f.dir / c.name;
            if (std::string(c.name) != "missing.pov") WriteFileAtomically(file, c.bytes);
            f.prompts.asked.clear();
            f.verification().openBundleFile(file.string());
            QCOMPARE(f.prompts.asked.size(), std::size_t{1});
            QCOMPARE(f.prompts.asked[0].kind, std::string("tell"));
            QCOMPARE(QString::fromStdString(f.prompts.asked[0].text), QString::fromStdString(file.string()) + "\n" + c.fault);
            QVERIFY(!f.verification().panel()->isVisible());
            QCOMPARE(ReadFileBytes(f.tempP() / "if.dat", 16), std::string("kept"));
        }
    }

    void faultyChannelFailsItsPointWhichIsRepeated() {
        Fixture f;
        QVERIFY(QTest::qWaitFor([&] { return f.linkOpen(); }, 10000));
        f.wiring->simulator()->control().execute("faulty B");
        f.verification().start();
        f.throughConditions();
        f.throughPoint();
        QCOMPARE(f.wizard().resultColour(), QColor(0xFF, 0x00, 0x00));
        QVERIFY(f.wizard().startButton()->isVisible());
        QVERIFY(f.wizard().nextButton()->isVisible()); // the engineer may go on all the same
        Fixture::press(f.wizard().startButton());
        QCOMPARE(f.model().page(), WizardPage::Washing);
        QCOMPARE(f.model().point(), 1);
        QCOMPARE(f.model().progress()[0], MarkState::Current);
        QCOMPARE(f.model().progress()[4], MarkState::Pending);
        QVERIFY(!f.form->experiment().channel(1).kindHasData(kBlank));
    }

    void cancelStopsTheRegistrationAndASecondStartBeginsAtPointOne() {
        Fixture f;
        QVERIFY(QTest::qWaitFor([&] { return f.linkOpen(); }, 10000));
        f.verification().start();
        f.throughConditions();
        Fixture::press(f.wizard().nextButton()); // the washing may be left out
        Fixture::press(f.wizard().registerButton(0));
        QVERIFY(f.wiring->run().run().busy());
        // "Нет" keeps the wizard and the run.
        f.prompts.answers = {PromptAnswer::No};
        Fixture::press(f.wizard().cancelButton());
        QCOMPARE(f.prompts.asked.back().text, std::string("Выйти из мастера?"));
        QVERIFY(f.verification().running());
        f.prompts.answers = {PromptAnswer::Yes};
        Fixture::press(f.wizard().cancelButton());
        QVERIFY(!f.verification().running());
        QVERIFY(!f.form->host().guidedLayout());
        QVERIFY(QTest::qWaitFor([&] { return !f.wiring->run().run().busy(); }, 20000));

        f.verification().start();
        QCOMPARE(f.model().page(), WizardPage::Welcome);
        QCOMPARE(f.model().point(), 1);
        QCOMPARE(f.wizard().pointPercent(1), QString("(хх%)"));
        QVERIFY(fs::is_empty(f.tempP()));
    }
};

QTEST_MAIN(VerificationWizardTest)
#include "VerificationWizardTest.moc"
