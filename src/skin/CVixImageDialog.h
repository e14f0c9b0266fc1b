#pragma once

#include "skin/ControlMessages.h"
#include "skin/Skin.h"
#include "skin/WindowDrag.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <optional>
#include <vector>

namespace torvik {

// The base of every window of the program: a dialog drawn from a skin picture and exactly as
// large as that picture, so that child controls placed in pixels line up with the artwork.
// Derived windows handle their controls' messages by overriding the MessageReceiver calls.
class CVixImageDialog : public QDialog, public MessageReceiver {
public:
    explicit CVixImageDialog(QWidget* parent = nullptr);
    ~CVixImageDialog() override;

    // Keeps a copy of the picture as the background, keeps the window's position and makes it
    // the picture's size, then repaints.
    void SetBackgroundImage(const QImage& picture);
    const std::optional<QImage>& BackgroundImage() const { return background_; }
    // The background as the pieces kept of a sheet (Skin::SheetPieces) whose covered area the
    // dialog's children always hide; the dialog takes the size of the rectangle around them.
    void SetBackgroundPieces(std::vector<SheetPiece> pieces);

    // Makes the dialog one of its owner's (the parent given when made): a captionless dialog
    // window over it, or, where windows cannot place themselves, a part of the owner's window.
    void BecomeOwnedDialog();
    // True when the dialog is drawn inside its owner's window rather than as a window of its own.
    bool InsideOwnerWindow() const { return inside_; }

    // Ends the dialog as its Cancel does, in whatever state it is: the program is ending.
    virtual void EndAsCancelled() { reject(); }
    // Ends every dialog that runs modally now, the innermost first, as cancelled: the program's
    // own by EndAsCancelled, the others (message boxes, file dialogs) as their Cancel does.
    static void EndModalDialogs();

    // Run by exec() as a window of its own over an owner, it is modal to the owner's window only,
    // as a modal dialog disables only its owner: the tray icon and its menu's "Exit" stay usable.
    void setVisible(bool visible) override;

protected:
    // Inside the owner's window: centred in it.
    void CentreInOwnerWindow();

    // Windows without a caption are moved by a left press on their own background at these
    // points (client coordinates); none by default.
    virtual bool IsDragArea(QPoint /*position*/) const { return false; }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QImage> background_;
    std::vector<SheetPiece> backgroundPieces_;
    WindowDrag drag_;
    bool inside_ = false;
    QPointer<QWidget> shield_; // inside and run by exec(): the rest of the window takes no input
    QPointer<QWidget> focusBefore_; // inside: where the keys went before it showed
};

} // namespace torvik
