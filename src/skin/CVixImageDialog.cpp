#include "skin/CVixImageDialog.h"

#include "skin/InsideDialogs.h"
#include "skin/Skin.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace torvik {

namespace {

// The program's dialogs run modally now, in the order they opened.
std::vector<QPointer<CVixImageDialog>>& ModalDialogs() {
    static std::vector<QPointer<CVixImageDialog>> dialogs;
    return dialogs;
}

// The innermost dialog running modally. A message box or a file dialog of Qt's own can only have
// opened over the program's dialogs.
QDialog* InnermostModalDialog() {
    auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (window != nullptr && dynamic_cast<CVixImageDialog*>(window) == nullptr) {
        return window;
    }
    return ModalDialogs().empty() ? nullptr : ModalDialogs().back().data();
}

} // namespace

CVixImageDialog::CVixImageDialog(QWidget* parent) : QDialog(parent) {}

CVixImageDialog::~CVixImageDialog() {
    delete shield_;
    std::erase(ModalDialogs(), QPointer(this));
}

void CVixImageDialog::SetBackgroundImage(const QImage& picture) {
    background_ = picture;
    backgroundPieces_.clear();
    setFixedSize(LayoutSize(picture));
    // An opaque picture covers the whole dialog: Qt need not fill it with the palette first, a
    // pass over every pixel of the window (four times as many at a scale of 2).
    setAttribute(Qt::WA_OpaquePaintEvent, !picture.hasAlphaChannel());
    update();
}

void CVixImageDialog::SetBackgroundPieces(std::vector<SheetPiece> pieces) {
    background_.reset();
    backgroundPieces_ = std::move(pieces);
    QRect around;
    for (const SheetPiece& piece : backgroundPieces_) {
        around |= QRect(piece.at, LayoutSize(piece.picture));
    }
    setFixedSize(around.size());
    // The pieces and the children over the rest cover the whole dialog.
    setAttribute(
        Qt::WA_OpaquePaintEvent,
        std::none_of(backgroundPieces_.begin(), backgroundPieces_.end(),
                     [](const SheetPiece& piece) { return piece.picture.hasAlphaChannel(); }));
    update();
}

void CVixImageDialog::BecomeOwnedDialog() {
    QWidget* owner = parentWidget();
    inside_ = owner != nullptr && DialogsInsideOwnerWindow();
    if (inside_) {
        setParent(owner->window(), Qt::Widget);
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }
}

void CVixImageDialog::setVisible(bool visible) {
    const bool modal = visible && testAttribute(Qt::WA_ShowModal);
    if (modal && !inside_ && parentWidget() != nullptr) {
        setWindowModality(Qt::WindowModal);
    }
    std::vector<QPointer<CVixImageDialog>>& dialogs = ModalDialogs();
    if (modal && std::ranges::find(dialogs, QPointer(this)) == dialogs.end()) {
        dialogs.emplace_back(this);
    }
    QDialog::setVisible(visible);
    if (!visible) {
        std::erase(dialogs, QPointer(this));
    }
}

void CVixImageDialog::EndModalDialogs() {
    while (QPointer<QDialog> dialog = InnermostModalDialog()) {
        if (auto* own = dynamic_cast<CVixImageDialog*>(dialog.data())) {
            own->EndAsCancelled();
        } else {
            dialog->reject();
        }
        if (dialog && dialog == InnermostModalDialog()) {
            return; // refused: ending the event loops ends it
        }
    }
}

void CVixImageDialog::CentreInOwnerWindow() {
    const QSize area = parentWidget()->size();
    move((area.width() - width()) / 2, (area.height() - height()) / 2);
}

bool CVixImageDialog::event(QEvent* event) {
    if (event->type() == QEvent::DeferredDelete) {
        return QDialog::event(event); // deletes the dialog: nothing of it may be read afterwards
    }
    const bool handled = DispatchMessage(event, *this) || QDialog::event(event);
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Keys it leaves do not go on to the owner's window, as they would not leave a window of its
    // own; nor do the window's shortcuts act while it is modal.
    if (inside_ && (key || (event->type() == QEvent::ShortcutOverride && shield_ != nullptr))) {
        event->accept();
        return true;
    }
    return handled;
}

void CVixImageDialog::showEvent(QShowEvent* event) {
    if (inside_) {
        if (!testAttribute(Qt::WA_Moved)) {
            CentreInOwnerWindow();
        }
        raise();
        if (testAttribute(Qt::WA_ShowModal) && shield_ == nullptr) {
            shield_ = MakeModalShield(*this);
        }
        if (QWidget* focus = QApplication::focusWidget(); focus != this && !isAncestorOf(focus)) {
            focusBefore_ = focus;
            setFocus();
        }
    }
    QDialog::showEvent(event);
}

void CVixImageDialog::hideEvent(QHideEvent* event) {
    if (inside_) {
        delete shield_;
        if (QWidget* focus = QApplication::focusWidget(); focus == this || isAncestorOf(focus)) {
            if (focusBefore_) {
                focusBefore_->setFocus();
            } else {
                focus->clearFocus();
            }
        }
    }
    QDialog::hideEvent(event);
}

bool CVixImageDialog::focusNextPrevChild(bool next) {
    if (!inside_) {
        return QDialog::focusNextPrevChild(next);
    }
    // Tab goes round the dialog's own controls and never out into the owner's window.
    QWidget* from = QApplication::focusWidget();
    if (from == nullptr || (from != this && !isAncestorOf(from))) {
        from = this;
    }
    QWidget* candidate = from;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != this && isAncestorOf(candidate) && candidate->isVisible() &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus) != 0) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != from);
    return true;
}

void CVixImageDialog::paintEvent(QPaintEvent* event) {
    if (!background_ && backgroundPieces_.empty()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (background_) {
        painter.drawImage(rect(), ForDevice(*background_, painter));
    }
    for (const SheetPiece& piece : backgroundPieces_) {
        painter.drawImage(QRect(piece.at, LayoutSize(piece.picture)),
                          ForDevice(piece.picture, painter));
    }
}

void CVixImageDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && IsDragArea(event->position().toPoint())) {
        drag_.Press(*this, event->globalPosition().toPoint());
        return;
    }
    QDialog::mousePressEvent(event);
}

void CVixImageDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.Move(*this, event->globalPosition().toPoint(), event->buttons())) {
        QDialog::mouseMoveEvent(event);
    }
}

void CVixImageDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_.Release();
    }
    QDialog::mouseReleaseEvent(event);
}

} // namespace torvik
