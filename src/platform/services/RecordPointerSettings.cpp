/*
 * Formats each call as a line of text and appends it to the file at path_, which is opened anew
 * for every call, so nothing is held in between.
 */
#include "platform/services/RecordPointerSettings.h"

#include <QFile>

namespace torvik {

RecordPointerSettings::RecordPointerSettings(QString path) : path_(std::move(path)) {}

bool RecordPointerSettings::Apply(const PointerSettingValues& values) {
    return Append(ApplyLine(values));
}

bool RecordPointerSettings::SetFullWindowDragging(bool on) {
    return Append(QString("fullWindowDragging=%1").arg(on ? 1 : 0));
}

QString RecordPointerSettings::ApplyLine(const PointerSettingValues& values) {
    QString wheel = "keep";
    // Tested before the plain number, or the page constant would be written as a count. An empty
    // optional passes both tests and leaves "keep".
    if (values.wheelScrollLines == PointerSettingValues::kWheelPageScroll) {
        wheel = "page";
    } else if (values.wheelScrollLines.has_value()) {
        wheel = QString::number(*values.wheelScrollLines);
    }
    return QString("apply doubleClick=%1 speed=%2 wheel=%3 accel=%4,%5,%6")
        .arg(values.doubleClickTimeMs)
        .arg(values.mouseSpeed)
        .arg(wheel)
        .arg(values.acceleration[0])
        .arg(values.acceleration[1])
        .arg(values.acceleration[2]);
}

bool RecordPointerSettings::Append(const QString& line) {
    QFile file(path_);
    // Append keeps the lines of earlier calls, which WriteOnly alone would truncate.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        return false;
    }
    const QByteArray bytes = (line + '\n').toUtf8();
    // Compared with the encoded size, as UTF-8 can take more bytes than line has characters.
    return file.write(bytes) == bytes.size();
}

} // namespace torvik
