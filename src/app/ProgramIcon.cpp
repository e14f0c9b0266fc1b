#include "app/ProgramIcon.h"

#include "skin/ProgramIconImage.h"

#include <QPixmap>

namespace torvik {

QIcon ProgramIcon() {
    QIcon icon;
    // Each size also at twice its pixels (44, 96, 128 are new), for screens that scale by 2.
    for (const int size : {16, 22, 24, 32, 44, 48, 64, 96, 128}) {
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    }
    return icon;
}

} // namespace torvik
