#include "MainForm.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QStatusBar>

namespace kestro {

MainForm::MainForm(WorkstationSession& session, bool serviceView, QWidget* parent)
    : QMainWindow(parent), session_(session), serviceView_(serviceView) {
    setWindowTitle("Kestro Professional");
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);
    resize(1200, 800);
}

void MainForm::firstShow() {
    std::string error;
    if (!session_.loadStartMethod(&error)) {
        QMessageBox::critical(this, "Ошибка", QString::fromStdString(error));
    }
    updateCaption();
}

void MainForm::updateCaption() {
    const auto& m = session_.method();
    statusBar()->showMessage(QString::fromStdString(m.CurMethod.MethodName.str()));
}

void MainForm::closeEvent(QCloseEvent* e) {
    try {
        session_.exit();
    } catch (const std::exception& ex) {
        QMessageBox::critical(this, "Ошибка", QString::fromUtf8(ex.what()));
    }
    e->accept();
}

} // namespace kestro
