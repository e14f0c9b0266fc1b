// GNOME Shell 45 and later load extensions as ES modules.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

import {FocusReporter} from './focusReporter.js';

export default class TorvikFocusExtension extends Extension {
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
