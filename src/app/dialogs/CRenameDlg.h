#pragma once

#include "skin/CVixImageDialog.h"

#include <QBasicTimer>
#include <functional>

namespace torvik {

class CVixEdit;

// Asks for a new name for one of the five profiles. exec() returns 1 after OK, 2 after Cancel or
// Close; names are at most 15 characters.
class CRenameDlg : public CVixImageDialog {
public:
    static constexpr int kOkId = 1072;
    static constexpr int kCancelId = 1073;
    static constexpr int kCloseId = 1074;
    static constexpr int kNameId = 1075;
    static constexpr int kMaxNameLength = 15;
    static constexpr int kTrimPeriodMs = 50;

    // Sets the profile's name and its button's caption.
    using RenameHandler = std::function<void(int profileNumber, const QString& name)>;

    // profileNumber 1..5. OK renames through onRename only when the dialog has an owner.
    CRenameDlg(int profileNumber, QWidget* owner, RenameHandler onRename);

    int ProfileNumber() const { return profileNumber_; }

    bool OnCommand(int controlId) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Ok();

    const int profileNumber_;
    RenameHandler onRename_;
    CVixEdit* name_ = nullptr;
    QBasicTimer trim_; // timer 1: pasted text is cut to the longest name
};

} // namespace torvik
