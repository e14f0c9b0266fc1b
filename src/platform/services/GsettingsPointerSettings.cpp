/*
 * Applies pointer settings on GNOME-like desktops by starting one detached gsettings process per
 * setting. Commands builds the argument lists without running anything, and Apply starts them in
 * that order. Since nothing waits for the processes, the result tells only whether one could be
 * started, not whether a value was stored.
 */
#include "platform/services/GsettingsPointerSettings.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace torvik {

namespace {

const QString kProgram = "gsettings";
const QString kMouseSchema = "org.gnome.desktop.peripherals.mouse";
// The desktops that take their mouse settings from GNOME's schema.
const QStringList kGnomeDesktops = {"GNOME", "Unity", "Budgie"};

bool SchemaInstalled() {
    const QString schemaFile = "glib-2.0/schemas/org.gnome.desktop.peripherals.gschema.xml";
    // locate gives an empty path when none of the generic data directories holds the file.
    return !QStandardPaths::locate(QStandardPaths::GenericDataLocation, schemaFile).isEmpty();
}

} // namespace

bool GsettingsPointerSettings::Available() {
    return CurrentDesktopIs(kGnomeDesktops) &&
           !QStandardPaths::findExecutable(kProgram).isEmpty() && SchemaInstalled();
}

std::vector<QStringList> GsettingsPointerSettings::Commands(const PointerSettingValues& values) {
    // For example, 0 here gives 'flat'; the inner quotes are part of the argument, as GVariant
    // text writes a string.
    const bool accelerated = values.acceleration[2] != 0;
    return {
        {"set", kMouseSchema, "double-click", QString::number(values.doubleClickTimeMs)},
        {"set", kMouseSchema, "speed",
         QString::number(DesktopPointerSpeed(values.mouseSpeed), 'f', 2)},
        {"set", kMouseSchema, "accel-profile", accelerated ? "'adaptive'" : "'flat'"},
    };
}

bool GsettingsPointerSettings::Apply(const PointerSettingValues& values) {
    bool started = false;
    for (const QStringList& arguments : Commands(values)) {
        // The call stands left of || so that the remaining commands still start after one has
        // succeeded.
        started = QProcess::startDetached(kProgram, arguments) || started;
    }
    return started;
}

bool GsettingsPointerSettings::SetFullWindowDragging(bool on) {
    return on;
}

} // namespace torvik
