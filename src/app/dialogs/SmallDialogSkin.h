#pragma once

#include "skin/CVixImageDialog.h"
#include "skin/Skin.h"

#include <QRect>
#include <initializer_list>

namespace torvik {

struct DialogButton {
    int id;
    QRect rect;
};

// What the rename and firmware dialogs share: no caption, the family's normal sheet as the
// background, and push buttons cut from its normal, hover and pressed sheets (none has a
// disabled picture).
void SkinSmallDialog(CVixImageDialog& dialog, SkinFamily family,
                     std::initializer_list<DialogButton> buttons);

} // namespace torvik
