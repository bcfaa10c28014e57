// The save dialog of the program as a user meets it: the real file dialog, a name typed without
// its extension, the question before an existing file is replaced.
#include "shell/ui/QtPrompts.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

using namespace kestro;

namespace {

// Plays the user's part in the modal windows that open one after another: each step waits for
// the active modal window and acts on it.
class User : public QObject {
public:
    using Step = std::function<bool(QWidget* modal)>; // true when done with this window
    explicit User(std::deque<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A window already acted on is closing: the next step waits for the next one.
            if (!modal || steps_.empty() || modal->property("handled").toBool()) return;
            if (steps_.front()(modal)) {
                modal->setProperty("handled", true);
                steps_.pop_front();
            }
        });
        timer_.start();
    }
    bool done() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
    QTimer timer_;
};

User::Step TypeName(const QString& name) {
    return [name](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        if (!dlg) return false;
        auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
        if (!edit) return false;
        edit->setText(name);
        // QFileDialog::accept() is protected; QDialog's is the public slot the OK button runs.
        QTimer::singleShot(0, dlg, [dlg] { static_cast<QDialog*>(dlg)->accept(); });
        return true;
    };
}

User::Step Answer(QMessageBox::StandardButton button, QString* text) {
    return [button, text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->button(button)) return false;
        *text = box->text();
        QTimer::singleShot(0, box->button(button), &QPushButton::click);
        return true;
    };
}

User::Step CancelDialog(bool* seen) {
    return [seen](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        if (!dlg) return false;
        *seen = true;
        QTimer::singleShot(0, dlg, [dlg] { dlg->reject(); });
        return true;
    };
}

} // namespace

class QtPromptsTest : public QObject {
    Q_OBJECT
private slots:
    void aNameTypedWithoutItsExtensionIsAskedAboutBeforeReplacing() {
        test::TempDir dir;
        dir.write("опыт.dat", "keep");
        const std::string folder = dir.path().string();
        const std::string existing = (dir.path() / "опыт.dat").string();
        const char* filter = "Файлы данных (*.dat);;Все файлы (*.*)";
        QtPrompts prompts;

        // "No": the dialog comes back; cancelled, nothing is chosen.
        QString question;
        bool again = false;
        {
            User user({TypeName("опыт"), Answer(QMessageBox::No, &question), CancelDialog(&again)});
            auto chosen = prompts.saveFile("Сохранить эксперимент в архив", filter, folder, "");
            QVERIFY(user.done());
            QVERIFY(!chosen);
        }
        QVERIFY(again);
        QVERIFY2(question.contains(QString::fromStdString(existing)), qPrintable(question));
        QVERIFY(question.contains("уже существует"));

        // "Yes": the existing file with its extension is the choice.
        {
            User user({TypeName("опыт"), Answer(QMessageBox::Yes, &question)});
            auto chosen = prompts.saveFile("Сохранить эксперимент в архив", filter, folder, "");
            QVERIFY(user.done());
            QCOMPARE(QString::fromStdString(chosen.value_or("")), QString::fromStdString(existing));
        }

        // A new name: no question, the extension added.
        {
            User user({TypeName("новый")});
            auto chosen = prompts.saveFile("Сохранение методики", "Файлы методик анализа (*.mtd)", folder, "");
            QVERIFY(user.done());
            QCOMPARE(QString::fromStdString(chosen.value_or("")),
                     QString::fromStdString((dir.path() / "новый.mtd").string()));
        }
    }

    void enterGivesThePreselectedAnswer() {
        // A question whose safe answer is "no" (leaving a wizard, losing work) preselects it.
        struct Case {
            unsigned buttons;
            PromptAnswer enter;
        } cases[] = {{kYes | kNo, PromptAnswer::Yes}, {kYes | kNo | kDefaultNo, PromptAnswer::No}};
        for (const Case& c : cases) {
            User user({[](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box) return false;
                QTimer::singleShot(0, box, [box] { QTest::keyClick(box, Qt::Key_Return); });
                return true;
            }});
            QtPrompts prompts(nullptr);
            QCOMPARE(prompts.ask("Вопрос", "Выйти?", c.buttons, PromptIcon::Question), c.enter);
            QVERIFY(user.done());
        }
    }

    void theDefaultSuffixComesFromTheFilter() {
        struct Case {
            const char* filter;
            const char* typed;
            const char* chosen;
        } cases[] = {
            {"Файлы данных (*.dat)|*.dat|Все файлы (*.*)|*.*", "/a/опыт", "/a/опыт.dat"},
            {"Файлы методик анализа (*.mtd)", "/a/m", "/a/m.mtd"},
            {"Файлы методик анализа (*.mtd)", "/a/m.mtd", "/a/m.mtd"},
            {"Файлы методик анализа (*.mtd)", "/a/Cd 0.5 ppm", "/a/Cd 0.5 ppm"}, // a dot: left as typed
            {"Все файлы (*.*)", "/a/x", "/a/x"},
            {"Протокол (*.rtf);;Все файлы (*)", "/a.b/x", "/a.b/x.rtf"},
        };
        for (const auto& c : cases) {
            ScriptedPrompts p;
            p.files = {std::string(c.typed)};
            QCOMPARE(QString::fromStdString(p.saveFile("t", c.filter, "/a", "").value_or("")),
                     QString::fromUtf8(c.chosen));
        }
    }
};

QTEST_MAIN(QtPromptsTest)
#include "QtPromptsTest.moc"
