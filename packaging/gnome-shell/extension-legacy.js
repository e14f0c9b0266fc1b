// GNOME Shell 42 to 44 evaluate extension.js as a script and call its init().
/* exported init */
const {Gio, GLib, Meta} = imports.gi;
const {FocusReporter} = imports.misc.extensionUtils.getCurrentExtension().imports.focusReporter;

class TorvikFocusExtension {
    enable() {
        this._reporter = new FocusReporter({
            Gio,
            GLib,
            display: global.display,
            connection: Gio.DBus.session,
            waylandClientType: Meta.WindowClientType.WAYLAND,
        });
        this._reporter.enable();
    }

    disable() {
        this._reporter.disable();
        this._reporter = null;
    }
}

function init() {
    return new TorvikFocusExtension();
}
