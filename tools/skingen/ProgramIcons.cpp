/*
 * Turns each "SIZE=FILE" request into an icon file: check the request, make the folder, draw the
 * icon and pass it to the Save that the skin pictures use too. Requests are handled one by one, so
 * when one throws, the icons of those before it are already on disk.
 */
#include "ProgramIcons.h"

#include "SkinSet.h"
#include "skin/ProgramIconImage.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>
#include <string>

namespace skingen {

namespace {

// Larger than any icon theme folder; keeps a typo from asking for gigabytes.
constexpr int kLargestIcon = 1024;

} // namespace

void WriteProgramIcons(const QStringList& requests) {
    for (const QString& request : requests) {
        const qsizetype equals = request.indexOf('=');
        bool isNumber = false;
        const int size = request.left(equals).toInt(&isNumber);
        const QString file = request.mid(equals + 1);
        if (equals < 0 || !isNumber || size < 1 || size > kLargestIcon || !file.endsWith(".png")) {
            throw std::runtime_error("icon request \"" + request.toStdString() +
                                     "\" is not SIZE=FILE.png with SIZE from 1 to " +
                                     std::to_string(kLargestIcon));
        }
        // Save makes no folders, so this comes first. A bare name such as "a.png" has the path
        // ".", which already exists and passes.
        if (!QDir().mkpath(QFileInfo(file).path())) {
            throw std::runtime_error("cannot make the folder of " + file.toStdString());
        }
        Save(torvik::ProgramIconImage(size), file);
    }
}

} // namespace skingen
