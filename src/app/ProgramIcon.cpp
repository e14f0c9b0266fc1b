#include "app/ProgramIcon.h"

#include "skin/ProgramIconImage.h"

#include <QPixmap>

namespace torvik {

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    }
    return icon;
}

} // namespace torvik
