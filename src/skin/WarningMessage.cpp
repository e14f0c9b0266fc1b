#include "skin/WarningMessage.h"

#include <QMessageBox>

namespace torvik {

namespace {

std::function<void(QWidget*, const QString&)>& Handler() {
    static std::function<void(QWidget*, const QString&)> handler;
    return handler;
}

} // namespace

void ShowWarning(QWidget* owner, const QString& text) {
    if (Handler()) {
        Handler()(owner, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, kWarningCaption, text, QMessageBox::Ok, owner);
    // Over its owner's window only, as the program's dialogs: the tray menu's "Exit" stays usable.
    if (owner != nullptr) {
        box.setWindowModality(Qt::WindowModal);
    }
    box.exec();
}

void SetWarningHandler(std::function<void(QWidget* owner, const QString& text)> handler) {
    Handler() = std::move(handler);
}

} // namespace torvik
