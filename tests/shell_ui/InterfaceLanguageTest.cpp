// The interface in the language chosen at start: the translation loaded from beside the programs
// turns the main window, the results dialog and the method editor into English, and without it
// they keep their Russian texts. Each window is saved as a picture for a look
// ("<window>-<language>.png" in the build's bin/). The language comes from KESTRO_TEST_LANG (ru|en).
// In Russian the translation machinery changes no pixel: the main window, the results dialog and
// the method editor look the same before the translation is installed and after.
#include "archive/ArchiveStore.h"
#include "calc/ui/CalcDlg.h"
#include "method/MethodFile.h"
#include "method/ui/TrassDlg.h"
#include "shell/Translation.h"
#include "shell/ui/MainForm.h"
#include "support/TempDir.h"
#include "support/UrlCatcher.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <memory>

using namespace kestro;

namespace {

// Only the exact value "en" selects English; an unset variable or any other value, such as "EN" or
// "ru", falls back to Russian.
UiLanguage TestLanguage() {
    const char* v = std::getenv("KESTRO_TEST_LANG");
    return v && std::string(v) == "en" ? UiLanguage::English : UiLanguage::Russian;
}

bool English() {
    return TestLanguage() == UiLanguage::English;
}

// Both literals are UTF-8 and only the one for the test language is converted, so each check can
// state its Russian and English expectation side by side.
QString Pick(const char* russian, const char* english) {
    return QString::fromUtf8(English() ? english : russian);
}

// The name gets the language code and the Qt platform name added, as in
// "main-window-<code>-<platform>.png". A failed save fails the test with the path as its message,
// but the macro returns only from this helper, so the caller goes on.
void SavePicture(QWidget& w, const QString& name) {
    const QString file = QString(KESTRO_BIN_DIR) + "/" + name + "-" + UiLanguageCode(TestLanguage()) + "-" +
                         QGuiApplication::platformName() + ".png";
    QVERIFY2(w.grab().save(file), qPrintable(file));
}

const std::filesystem::path kFixtures = KESTRO_TEST_FIXTURES;
// The method is taken from the build's bin/Methods folder, the same copy the programs use, so both
// language runs see one method file.
const std::filesystem::path kMethod = std::filesystem::path(KESTRO_BIN_DIR) / "Methods" / "Zn, Cd, Pb, Cu  в воде.mtd";
const std::filesystem::path kArchive = kFixtures / "calc_ui" / "water-three-channels.dat";

// A program folder holding the shipped method, as the main window expects it.
const test::TempDir& WithShippedMethod(const test::TempDir& dir) {
    // create_directories accepts a folder that already exists. copy_file with default options
    // reports an error when the target exists, so each folder can be prepared only once.
    std::filesystem::create_directories(dir / "Methods");
    std::filesystem::copy_file(kMethod, dir / "Methods" / kMethod.filename());
    // The same folder is returned so the call can sit inside a member initializer and fill the
    // folder before ProgramFolder is built on it.
    return dir;
}

MainFormOptions InTestLanguage() {
    MainFormOptions options;
    options.language = TestLanguage();
    return options;
}

// The main window with a saved analysis open; `shown` tells whether it opened and was drawn.
struct OpenMainWindow {
    test::TempDir dir;
    // This relies on member order: `dir` is declared first, so it exists, and the method is copied
    // into it, before the session is constructed.
    WorkstationSession session{ProgramFolder(WithShippedMethod(dir).path())};
    ScriptedPrompts prompts;
    std::unique_ptr<MainForm> form;
    bool shown = false;

    OpenMainWindow() {
        // The session is created before the form because the form is built on it.
        session.create();
        form = std::make_unique<MainForm>(session, prompts, InTestLanguage());
        form->resize(1280, 860);
        form->show();
        form->firstShow();
        // `shown` needs both the archive open and the window exposed. Because `&&` short-circuits,
        // a failed open skips the wait.
        shown = form->openArchiveAtStart(QString::fromStdString(kArchive.string())) &&
                QTest::qWaitForWindowExposed(form.get());
    }
};

// The results dialog of the same analysis.
struct OpenResultsDialog {
    test::TempDir dir;
    ProgramFolder pf{dir.path()};
    MethodState ms;
    // `e` keeps using `ms`, which is declared just above so it is built first and lives as long as
    // `e`.
    Experiment e{ms};
    ScriptedPrompts prompts;
    std::unique_ptr<TCalcDlg> dlg;
    bool shown = false;

    OpenResultsDialog() {
        LoadFromArchive(e, pf, kArchive);
        // Default options, so the dialog shows the analysis exactly as it is loaded from the
        // archive.
        dlg = std::make_unique<TCalcDlg>(e, prompts, CalcDlgOptions{});
        dlg->resize(900, 520);
        dlg->show();
        shown = QTest::qWaitForWindowExposed(dlg.get());
    }
};

// The method editor with the shipped method.
struct OpenMethodEditor {
    MethodState ms;
    ScriptedPrompts prompts;
    // The editor takes the prompts declared before it, so it gets an object that already exists.
    TTrassDlg editor{prompts};
    bool shown = false;

    OpenMethodEditor() {
        LoadMethod(ms, kMethod);
        // The editor gets the loaded method and its extra data before it is shown, so the first
        // paint already holds the method's values.
        editor.setMethod(ms.CurMethod, ms.Extra);
        editor.show();
        shown = QTest::qWaitForWindowExposed(&editor);
    }
};

QImage MainWindowPicture() {
    OpenMainWindow w;
    // A window that did not open gives a null image. initTestCase stores it as is, and the Russian
    // comparison test rejects it.
    if (!w.shown) return {};
    // Queued events get 200 ms to run before the grab.
    QTest::qWait(200);
    return w.form->grab().toImage();
}

QImage ResultsDialogPicture() {
    OpenResultsDialog w;
    // As for the main window, a dialog that did not show gives a null image.
    return w.shown ? w.dlg->grab().toImage() : QImage();
}

// The editor's three pages side by side, so that every label is in the picture.
QImage MethodEditorPicture() {
    OpenMethodEditor w;
    if (!w.shown) return {};
    // Only the first tab widget found is used. Without one, a single grab of the whole editor is
    // the picture.
    auto* pages = w.editor.findChild<QTabWidget*>();
    if (!pages) return w.editor.grab().toImage();
    QList<QImage> shots;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // Events are processed so the page just made current is laid out and painted before it is
        // grabbed.
        QCoreApplication::processEvents();
        shots << w.editor.grab().toImage();
    }
    // The width is the first shot's width times the number of pages. For example, three 600×400
    // pages give an 1800×400 image. The white fill covers any shot narrower than the first.
    QImage all(shots[0].width() * int(shots.size()), shots[0].height(), shots[0].format());
    all.fill(Qt::white);
    QPainter painter(&all);
    for (int i = 0; i < shots.size(); ++i)
        painter.drawImage(i * shots[0].width(), 0, shots[i]);
    // The painter is ended so the image is no longer being painted on when it is returned.
    painter.end();
    return all;
}

} // namespace

class InterfaceLanguageTest : public QObject {
    Q_OBJECT
private slots:
    // In Russian the baseline pictures are taken here, before InstallTranslation, because once the
    // translation is installed the untranslated look cannot be produced again. English needs no
    // baseline.
    void initTestCase() {
        if (!English()) {
            untranslatedMain_ = MainWindowPicture();
            untranslatedResults_ = ResultsDialogPicture();
            untranslatedEditor_ = MethodEditorPicture();
        }
        // Every test slot runs after this install, so all of them see the translated interface.
        QVERIFY2(InstallTranslation(TestLanguage(), KESTRO_BIN_DIR), "kestro_en.qm is missing from bin/");
    }

    void russianPicturesUnchangedByTheTranslation() {
        if (English()) QSKIP("the Russian interface only");
        // Null baselines would compare equal to null new pictures and pass trivially, so the
        // baselines must be real images.
        QVERIFY(!untranslatedMain_.isNull() && !untranslatedResults_.isNull() && !untranslatedEditor_.isNull());
        const QImage main = MainWindowPicture();
        const QImage results = ResultsDialogPicture();
        const QImage editor = MethodEditorPicture();
        // On any difference all six pictures are written to bin/ so they can be compared, before
        // the checks below fail.
        if (main != untranslatedMain_ || results != untranslatedResults_ || editor != untranslatedEditor_) {
            const QString bin(KESTRO_BIN_DIR);
            untranslatedMain_.save(bin + "/main-window-untranslated.png");
            untranslatedResults_.save(bin + "/results-dialog-untranslated.png");
            main.save(bin + "/main-window-translated.png");
            results.save(bin + "/results-dialog-translated.png");
            untranslatedEditor_.save(bin + "/method-editor-untranslated.png");
            editor.save(bin + "/method-editor-translated.png");
        }
        QVERIFY2(main == untranslatedMain_, "the main window changed when the Russian translation was installed");
        QVERIFY2(results == untranslatedResults_, "the results dialog changed when the Russian translation was installed");
        QVERIFY2(editor == untranslatedEditor_, "the method editor changed when the Russian translation was installed");
    }

    void mainWindow() {
        OpenMainWindow w;
        QVERIFY(w.shown);
        MainForm& form = *w.form;
        test::TempDir& dir = w.dir;

        QStringList menus;
        // Only visible menus count, and QCOMPARE checks their order as well as their texts.
        for (QAction* a : form.menuBar()->actions())
            if (a->isVisible()) menus << a->text();
        const QStringList expected =
            English() ? QStringList{"Connection", "&Method", "Electrodes", "&Measurement", "View", "&Processing",
                                    "&Results", "&Archive", "&Channels", "&Help"}
                      : QStringList{"Подключение", "&Методика", "Электроды", "&Регистрация", "Вид", "О&бработка",
                                    "&Результаты", "&Архив", "&Каналы", "&Помощь"};
        QCOMPARE(menus, expected);
        QStringList tools;
        for (QToolButton* b : form.findChildren<QToolButton*>())
            if (b->isVisible() && !b->text().isEmpty()) tools << b->text();
        for (const QString& t : {Pick("Загрузить", "Load"), Pick("Расчёт", "Calculate"), Pick("Сохранить", "Save")})
            QVERIFY2(tools.contains(t), qPrintable(tools.join(", ")));
        QVERIFY2(form.findChild<QWidget*>("PanelComm") != nullptr, "conditions panel");
        QTest::qWait(200);
        SavePicture(form, "main-window");

        // F1 opens the manual of the interface language.
        dir.write("Manual Kestro Professional.pdf", "%PDF-1.4\n");
        dir.write("Manual Kestro Professional (English).pdf", "%PDF-1.4\n");
        test::UrlCatcher desktop;
        // File URLs go to the catcher's "open" slot instead of starting a viewer.
        QDesktopServices::setUrlHandler("file", &desktop, "open");
        // `QWidget::actions()` is named explicitly because MainForm's own `actions()` is a lookup
        // by name. The F1 action is triggered directly instead of by a key press.
        for (QAction* a : form.QWidget::actions())
            if (a->shortcut() == QKeySequence(Qt::Key_F1)) a->trigger(); // no window manager to focus it
        // The handler is removed before the checks, which may return early, so no handler is left
        // pointing at the catcher after it is destroyed.
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(desktop.urls.size(), 1);
        QCOMPARE(QFileInfo(desktop.urls[0].toLocalFile()).fileName(),
                 Pick("Manual Kestro Professional.pdf", "Manual Kestro Professional (English).pdf"));
    }

    void resultsDialog() {
        OpenResultsDialog w;
        QVERIFY(w.shown);
        TCalcDlg& dlg = *w.dlg;
        QCOMPARE(dlg.windowTitle(),
                 Pick("Расчёт массовой концентрации ионов в пробе", "Mass concentration of ions in the sample"));
        QStringList checks;
        // All buttons are collected, check boxes included, so both the check box and the close
        // button can be found in one list.
        for (QAbstractButton* b : dlg.findChildren<QAbstractButton*>())
            checks << b->text();
        QVERIFY2(checks.contains(Pick("Учет фона", "Subtract blank")), qPrintable(checks.join(", ")));
        QVERIFY2(checks.contains(Pick("Закрыть", "Close")), qPrintable(checks.join(", ")));
        // The calculation's own words: the grid's header and limit column and the units line are
        // shown in the interface language; the model keeps them as the printed table shows them.
        const CalcDlgModel& m = dlg.model();
        // shownCell gives the text in the interface language, while cell keeps the Russian text in
        // either language, as the model stores it.
        QCOMPARE(QString::fromStdString(m.shownCell(0, 0)), Pick("Элемент", "Element"));
        QCOMPARE(QString::fromStdString(m.shownCell(1, 0)), Pick("Канал A", "Channel A"));
        QCOMPARE(QString::fromStdString(m.shownCell(5, 0)), Pick("Результат", "Result"));
        QCOMPARE(m.cell(0, 0), std::string("Элемент"));
        QCOMPARE(m.cell(5, 0), std::string("Результат"));
        QStringList labels;
        for (QLabel* l : dlg.findChildren<QLabel*>())
            labels << l->text();
        // `filter` matches substrings, so the units label may carry more text after this prefix.
        // Exactly one label may match.
        QVERIFY2(labels.filter(Pick("Концентрации определяемых элементов в мг/дм", "Concentrations of the elements determined in mg/dm")).size() == 1,
                 qPrintable(labels.join(" | ")));
        SavePicture(dlg, "results-dialog");
    }

    void methodEditor() {
        OpenMethodEditor w;
        QVERIFY(w.shown);
        TTrassDlg& editor = w.editor;
        QCOMPARE(editor.windowTitle(), Pick("Текущий метод анализа", "Current analysis method"));
        QStringList buttons;
        for (QAbstractButton* b : editor.findChildren<QAbstractButton*>())
            buttons << b->text();
        QVERIFY2(buttons.contains(Pick("Отмена", "Cancel")), qPrintable(buttons.join(", ")));
        SavePicture(editor, "method-editor");
    }

private:
    // These are the pictures taken before the translation was installed. They are set only in a
    // Russian run.
    QImage untranslatedMain_, untranslatedResults_, untranslatedEditor_;
};

QTEST_MAIN(InterfaceLanguageTest)
#include "InterfaceLanguageTest.moc"
