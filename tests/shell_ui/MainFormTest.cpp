#include "shell/ui/MainForm.h"
#include "common/FileIO.h"
#include "method/MethodFile.h"
#include "support/TempDir.h"

#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace kestro;

class MainFormTest : public QObject {
    Q_OBJECT

    struct Fixture {
        test::TempDir dir;
        WorkstationSession session{ProgramFolder(dir.path())};
        ScriptedPrompts prompts;
        std::unique_ptr<MainForm> form;
        explicit Fixture(bool service = false) {
            TMethodRec m = TMethodRec::zeroed();
            m.MethodName.set("Test");
            std::filesystem::create_directories(session.folder().defaultMethodPath().parent_path());
            WriteMethodFile(session.folder().defaultMethodPath(), m);
            dir.write("version.dat", "3.1\r\n");
            session.create();
            MainFormOptions o;
            o.serviceView = service;
            o.buildNumber = "92";
            form = std::make_unique<MainForm>(session, prompts, o);
            form->firstShow();
        }
        QStringList menuTitles() const {
            QStringList t;
            for (QAction* a : form->menuBar()->actions())
                if (a->isVisible()) t << a->text();
            return t;
        }
    };

private slots:
    void captionFollowsTheArchiveName() {
        Fixture f;
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional"));
        f.form->setArchiveName("/data/Опыт 5.dat");
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional {Опыт 5}"));
        f.form->setArchiveName({});
        QCOMPARE(f.form->windowTitle(), QString("Kestro Professional"));
    }
    void aboutShowsVersionAndBuild() {
        Fixture f;
        QCOMPARE(f.form->aboutText(), QString("Версия 3.1.92"));
    }
    void menusInOrderAndServiceItemsOnlyInServiceView() {
        Fixture normal;
        QCOMPARE(normal.menuTitles(),
                 (QStringList{"Подключение", "&Методика", "Электроды", "&Регистрация", "Вид", "О&бработка",
                              "&Результаты", "&Архив", "&Каналы", "&Помощь"}));
        Fixture service(true);
        QCOMPARE(service.menuTitles().first(), QString("Отладка"));
        auto shortcuts = [](MainForm& m, const char* name) {
            return m.actions()[name]->shortcut().toString();
        };
        QCOMPARE(shortcuts(*normal.form, "a_ReportMath"), QString("F9"));
        QCOMPARE(shortcuts(*normal.form, "a_ArchiveOpen"), QString("Ctrl+O"));
        QCOMPARE(shortcuts(*normal.form, "a_MethodShow"), QString("F4"));
    }
    void runningLayoutHidesAndRestores() {
        Fixture f;
        f.form->setRunningLayout(true);
        QCOMPARE(f.menuTitles(), (QStringList{"&Методика", "Вид", "&Каналы", "&Помощь"}));
        QVERIFY(!f.form->actions()["a_MethodLoad"]->isEnabled());
        QVERIFY(!f.form->actions()["a_HelpDevice"]->isVisible());
        f.form->setRunningLayout(false);
        QCOMPARE(f.menuTitles().size(), 10);
        QVERIFY(f.form->actions()["a_MethodSave"]->isEnabled());
    }
    void escapeInTheMainWindowDoesNothingButStopsARun() {
        Fixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QSignalSpy stop(f.form.get(), &MainForm::stopMeasurementRequested);
        QTest::keyClick(f.form.get(), Qt::Key_Escape);
        QCOMPARE(stop.count(), 0);
        QVERIFY(f.form->isVisible());
        f.form->setRunningLayout(true);
        f.form->setInstrumentState(true, true);
        QTest::keyClick(f.form.get(), Qt::Key_Escape);
        QCOMPARE(stop.count(), 1);
        QVERIFY(!f.form->runningLayout());
    }
    void pageKeysLiftOnlyWhenIdle() {
        Fixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QSignalSpy lift(f.form.get(), &MainForm::liftRequested);
        QTest::keyClick(f.form.get(), Qt::Key_PageUp);
        QTest::keyClick(f.form.get(), Qt::Key_PageDown);
        QCOMPARE(lift.count(), 2);
        QCOMPARE(lift[0][0].value<unsigned char>(), 0xA0);
        QCOMPARE(lift[1][0].value<unsigned char>(), 0xA2);
        f.form->setInstrumentState(true, false);
        QTest::keyClick(f.form.get(), Qt::Key_PageUp);
        QCOMPARE(lift.count(), 2);
    }
    void closingWithCancelWritesNoSettings() {
        Fixture f;
        f.session.method().MethodChanged = true;
        f.prompts.answers = {PromptAnswer::Cancel};
        QVERIFY(!f.form->close());
        QCOMPARE(f.prompts.asked.size(), size_t(1));
        QCOMPARE(QString::fromStdString(f.prompts.asked[0].text),
                 QString("Параметры методики  'Test'  были изменены!\n\rСохранить изменения?"));
        QVERIFY(!std::filesystem::exists(f.dir / "SETTINGS.INI"));
        QVERIFY(std::filesystem::exists(f.dir / "KestroPro.INI")); // placement is saved first
        f.prompts.answers = {PromptAnswer::No};
        QVERIFY(f.form->close());
        QVERIFY(std::filesystem::exists(f.dir / "SETTINGS.INI"));
        QVERIFY(std::filesystem::exists(f.dir / "FormParam.ini"));
    }
    void closingWithYesSavesThroughTheDialogOrStays() {
        Fixture f;
        f.session.method().MethodChanged = true;
        f.prompts.answers = {PromptAnswer::Yes};
        f.prompts.files = {std::nullopt}; // the save dialog is cancelled
        QVERIFY(!f.form->close());
        f.prompts.answers = {PromptAnswer::Yes};
        f.prompts.files = {PathToUtf8(f.dir / "Methods/Новая.mtd")};
        QVERIFY(f.form->close());
        QCOMPARE(f.dir.read("Methods/Новая.mtd").size(), size_t(672));
        QVERIFY(!f.session.method().MethodChanged);
    }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
