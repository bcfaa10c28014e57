// The updater's windows (offscreen), the whole "force" and "update" runs shown in them against a
// real FTP server, the single instance lock and the Internet check.
#include "ChangeList.h"
#include "InstanceLock.h"
#include "InternetState.h"
#include "UpdateTexts.h"
#include "UpdaterTestSupport.h"
#include "common/FileIO.h"
#include "ui/ChangeListWindow.h"
#include "ui/ProgressWindow.h"
#include "ui/WindowsUi.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>
#include <QTimer>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace kestro::update;

namespace {

QString Qs(const char* s) {
    return QString::fromUtf8(s);
}

QStringList LabelTexts(const QWidget& w) {
    QStringList texts;
    for (auto* l : w.findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

// Answers every modal window with its own button once it is up, remembering what it showed.
struct ModalAnswers {
    QStringList captions;
    QStringList changeListHtml;
    QList<ProgressWindow::Page> pages;
    QStringList messages;
    QString screenshot; // file to save the change list window to, when set

    void attach(WindowsUi& ui) {
        ui.setBeforeModal([this](QDialog& d) {
            captions << d.windowTitle();
            QTimer::singleShot(0, &d, [this, &d] {
                if (auto* list = qobject_cast<ChangeListWindow*>(&d)) {
                    changeListHtml << list->changes()->toHtml();
                    if (!screenshot.isEmpty()) list->grab().save(screenshot);
                    list->okButton()->click();
                } else if (auto* p = qobject_cast<ProgressWindow*>(&d)) {
                    pages << p->page();
                    messages << p->messageText();
                    (p->page() == ProgressWindow::Page::Finished ? p->finishedOkButton()
                                                                 : p->messageOkButton())
                        ->click();
                }
            });
        });
    }
};

} // namespace

class UpdateWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void progressWindowTexts();
    void changeListShowsBoldDarkGreenVersionsAndBullets();
    void forceRunShowsTheChangeListAndUpdateInstalls();
    void forceWithoutNewsShowsTheMessageWithItsOkButton();
    void failedInstallSaysSoInsteadOfTheFinishedPage();
    void secondUpdaterIsRefusedAndACrashedOneDoesNotBlock();
    void localServerCountsAsReachable();
    void changeListScreenshot();
};

void UpdateWindowsTest::progressWindowTexts() {
    ProgressWindow w;
    QCOMPARE(w.windowTitle(), Qs("Обновление"));
    QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(w.page(), ProgressWindow::Page::Progress);
    QCOMPARE(w.progressText(), Qs("Подождите...\r\n"));
    w.setProductName("Kestro Professional");
    auto labels = LabelTexts(w);
    for (const char* t :
         {"Подождите", "Идёт обновление приложения", "Приложение обновлено", "Запустите приложение заново"})
        QVERIFY2(labels.contains(Qs(t)), t);
    QVERIFY(labels.contains("Kestro Professional"));
    QCOMPARE(w.messageOkButton()->text(), Qs("Ок"));
    QCOMPARE(w.finishedOkButton()->text(), Qs("Ок"));
    // "\n\r" of the fixed texts shows as plain line breaks.
    w.setProgressText(Qs(texts::kFound));
    QCOMPARE(w.progressText(), Qs(texts::kFound));
    QCOMPARE(DisplayLines(Qs(texts::kFound)),
             Qs("Найдена новая версия.\nИдёт копирование файлов.\nПожайлуйста подождите..."));
}

void UpdateWindowsTest::changeListShowsBoldDarkGreenVersionsAndBullets() {
    auto list = ChangeList::parse("version=2.5\nМедь\nСвинец\n---\nversion=2.45\nЦинк\n---\n", 2.4);
    ChangeListWindow w;
    w.setChanges(Qs("Обновление приложения Kestro"), QString::fromStdString(list.html()));
    QCOMPARE(w.windowTitle(), Qs("Обновление приложения Kestro"));
    QCOMPARE(w.okButton()->text(), Qs("ОК"));
    auto labels = LabelTexts(w);
    for (const char* t : {texts::kNewVersionLoaded, texts::kChangeListTitle, texts::kRestartNeeded})
        QVERIFY2(labels.contains(Qs(t)), t);

    QTextDocument* doc = w.changes()->document();
    QStringList versions, bullets;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty()) continue;
        auto format = b.begin().fragment().charFormat();
        if (b.textList()) {
            QCOMPARE(b.textList()->format().style(), QTextListFormat::ListDisc);
            bullets << b.text();
        } else {
            QVERIFY(format.fontWeight() >= QFont::Bold);
            QCOMPARE(format.foreground().color(), QColor("#008000"));
            versions << b.text();
        }
    }
    QCOMPARE(versions, QStringList({Qs("Версия: 2.5"), Qs("Версия: 2.45")}));
    QCOMPARE(bullets, QStringList({Qs("Медь"), Qs("Свинец"), Qs("Цинк")}));
}

void UpdateWindowsTest::forceRunShowsTheChangeListAndUpdateInstalls() {
    test::UpdateSite site;
    site.publish(test::kChanges, {{"KestroPro", "program 2.5"}, {"Methods/Zn.mtd", "m"}});
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    test::ScriptedHost host;
    {
        WindowsUi ui;
        ModalAnswers answers;
        answers.attach(ui);
        site.updater(ui, host).run({false, true, false});
        QCOMPARE(answers.captions, QStringList({Qs("Обновление приложения Kestro Professional")}));
        QCOMPARE(answers.changeListHtml.size(), 1);
        QVERIFY(answers.changeListHtml[0].contains(Qs("Версия: 2.5")));
        QVERIFY(!answers.changeListHtml[0].contains(Qs("Версия: 2.4")));
        QVERIFY(!ui.progressWindow().isVisible());
        QCOMPARE(ui.progressWindow().progressText(), Qs("Приложение обновлено\n\rНовая версия 2.5"));
    }
    {
        WindowsUi ui;
        ModalAnswers answers;
        answers.attach(ui);
        site.updater(ui, host).run({false, false, true});
        QCOMPARE(answers.pages, QList<ProgressWindow::Page>({ProgressWindow::Page::Finished}));
        QCOMPARE(answers.captions, QStringList({Qs("Обновление")}));
        QCOMPARE(QString::fromStdString(kestro::ReadFileBytes(site.app("KestroPro"))),
                 QString("program 2.5"));
        QCOMPARE(QString::fromStdString(kestro::ReadFileBytes(site.app("version.dat"))), QString("2.5\r\n"));
    }
}

void UpdateWindowsTest::forceWithoutNewsShowsTheMessageWithItsOkButton() {
    test::UpdateSite site;
    site.publish(test::kChanges, {{"a", "a"}});
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.5");
    test::ScriptedHost host;
    WindowsUi ui;
    ModalAnswers answers;
    answers.attach(ui);
    site.updater(ui, host).run({false, true, false});
    QCOMPARE(answers.pages, QList<ProgressWindow::Page>({ProgressWindow::Page::Message}));
    QCOMPARE(answers.messages, QStringList({Qs("Новой версии приложения не найдено...")}));
}

void UpdateWindowsTest::failedInstallSaysSoInsteadOfTheFinishedPage() {
    test::UpdateSite site;
    site.publish(test::kChanges, {{"KestroPro", "program 2.5"}, {"Methods/Zn.mtd", "m"}});
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    test::ScriptedHost host;
    test::RecordingUi quiet;
    site.updater(quiet, host).run({true, false, false});
    QVERIFY(QDir().mkpath(QString::fromStdString((site.app("Methods/Zn.mtd") / "in-use").string())));

    WindowsUi ui;
    ModalAnswers answers;
    answers.attach(ui);
    site.updater(ui, host).run({false, false, true});
    QCOMPARE(answers.pages, QList<ProgressWindow::Page>({ProgressWindow::Page::Message}));
    QVERIFY2(answers.messages[0].startsWith(Qs(texts::kInstallFailed)), qPrintable(answers.messages[0]));
    QVERIFY(answers.messages[0].contains("Methods/Zn.mtd"));
    QVERIFY(answers.messages[0].endsWith(Qs(texts::kInstallRetried)));
}

void UpdateWindowsTest::secondUpdaterIsRefusedAndACrashedOneDoesNotBlock() {
    QTemporaryDir appDir;
    {
        InstanceLock first(appDir.path());
        InstanceLock second(appDir.path());
        QVERIFY(first.tryAcquire());
        QVERIFY(first.tryAcquire()); // taking it again in the same run is fine
        QVERIFY(!second.tryAcquire());
        QVERIFY(first.fileName().startsWith(QDir::tempPath()));
    }
    // A run that ends without unlocking (a crash) leaves its lock file behind.
    InstanceLock probe(appDir.path());
    pid_t child = fork();
    if (child == 0) {
        InstanceLock crashed(appDir.path());
        _exit(crashed.tryAcquire() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(probe.fileName()));
    QVERIFY(probe.tryAcquire());
}

void UpdateWindowsTest::localServerCountsAsReachable() {
    InternetSource source{};
    QVERIFY(InternetPresent({Server{"127.0.0.1", 21, "u", "p"}}, &source));
    QCOMPARE(source, InternetSource::LocalServer);
    QVERIFY(IsLocalHost("localhost"));
    QVERIFY(IsLocalHost("::1"));
    QVERIFY(!IsLocalHost("ftp.example.org"));
    QVERIFY(!IsLocalHost("192.0.2.7"));
}

void UpdateWindowsTest::changeListScreenshot() {
    // For a person to look at: the change list window as the analyst sees it.
    auto list = ChangeList::parse(test::kChanges, 2.3);
    ChangeListWindow w;
    w.setChanges(Qs("Обновление приложения Kestro Professional"), QString::fromStdString(list.html()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString file =
        QStringLiteral(KESTRO_BIN_DIR "/../update-changelist-%1.png").arg(QGuiApplication::platformName());
    QPixmap shot = QGuiApplication::platformName() == "xcb" ? w.screen()->grabWindow(w.winId()) : w.grab();
    QVERIFY(shot.save(file));
    QVERIFY(QFileInfo(file).size() > 0);
}

QTEST_MAIN(UpdateWindowsTest)
#include "UpdateWindowsTest.moc"
