/*
 * Turns the mouse, keyboard and timer events of a small skinned name prompt into one of two
 * results. OK and Enter go through Ok(), which hands over the name before it ends the dialog;
 * every other way out gives the cancel result. While the dialog is shown, a repeating timer
 * shortens text that is too long.
 */
#include "app/dialogs/CRenameDlg.h"

#include "app/dialogs/SmallDialogSkin.h"
#include "app/dialogs/SmallDialogTexts.h"
#include "pages/popup/PopupTexts.h"
#include "skin/FocusChain.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/lists/CVixEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <array>

namespace torvik {

namespace {

constexpr int kResultOk = 1;
constexpr int kResultCancel = 2;

const QRect kNameRect(112, 44, 199, 15);

} // namespace

CRenameDlg::CRenameDlg(int profileNumber, QWidget* owner, RenameHandler onRename)
    : CVixImageDialog(owner), profileNumber_(profileNumber), onRename_(std::move(onRename)) {
    // Runs first: the buttons are looked up by these ids further down, for their descriptions and
    // the focus order.
    SkinSmallDialog(*this, SkinFamily::Rename,
                    {{kOkId, {273, 130, 55, 25}},
                     {kCancelId, {336, 130, 55, 25}},
                     {kCloseId, {376, 0, 21, 22}}});
    name_ = new CVixEdit(this);
    SetControlId(name_, kNameId);
    name_->setGeometry(kNameRect);
    name_->SetBackgroundImage(
        Skin::Instance().SkinPicture(SkinFamily::Rename, SkinState::Normal, kNameRect));
    setAccessibleName(rename_texts::kTitle);
    setAccessibleDescription(rename_texts::kHint);
    DescribeControl(name_, rename_texts::kNameLabel);
    DescribeControl(FindControl(this, kOkId), rename_texts::kOk);
    DescribeControl(FindControl(this, kCancelId), rename_texts::kCancel);
    DescribeControl(FindControl(this, kCloseId), kCloseCaption);
    const std::array<QWidget*, 4> focusOrder = {
        name_, FindControl(this, kOkId), FindControl(this, kCancelId), FindControl(this, kCloseId)};
    ChainFocus(focusOrder);
}

void CRenameDlg::showEvent(QShowEvent* event) {
    CVixImageDialog::showEvent(event);
    name_->setFocus();
    trim_.start(kTrimPeriodMs, this);
}

void CRenameDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() != trim_.timerId()) {
        CVixImageDialog::timerEvent(event);
        return;
    }
    // Typing stops at no limit and a paste can bring any length; the name is cut soon after.
    if (name_->isEnabled() && name_->text().size() > kMaxNameLength) {
        // The size test above keeps a name that fits, and its cursor, from being reset twenty
        // times a second.
        name_->setText(name_->text().left(kMaxNameLength));
        name_->setCursorPosition(kMaxNameLength);
    }
}

void CRenameDlg::mousePressEvent(QMouseEvent* event) {
    // Only presses outside every control get here.
    if (event->button() == Qt::LeftButton) {
        name_->clearFocus();
    }
    CVixImageDialog::mousePressEvent(event);
}

void CRenameDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Ok();
        return;
    }
    CVixImageDialog::keyPressEvent(event); // Escape rejects
}

bool CRenameDlg::OnCommand(int controlId) {
    switch (controlId) {
    case kOkId:
        Ok();
        return true;
    case kCancelId:
    case kCloseId:
        done(kResultCancel);
        return true;
    default:
        return false;
    }
}

// QDialog sends Escape and the window's close here, and its own version would return 0 instead of
// 2.
void CRenameDlg::reject() {
    done(kResultCancel);
}

void CRenameDlg::Ok() {
    // Cut here too, as OK can come between a paste and the next tick.
    const QString name = name_->text().left(kMaxNameLength);
    // An empty name is taken as it is.
    if (parentWidget() != nullptr && onRename_) {
        onRename_(profileNumber_, name);
    }
    done(kResultOk);
}

} // namespace torvik
