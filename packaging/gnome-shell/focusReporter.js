// Tells programs of the session which application's window has the focus, and which applications
// have windows, over D-Bus on the shell's own connection: the one that owns org.gnome.Shell, so a
// listener can tell the shell's reports from anyone else's. Window titles are never sent.
//
// Both entry files load this one: it imports nothing (the shell's libraries are handed in) and
// declares its names with var, which the 42-44 importer and an ES module both take.

var INTERFACE_NAME = 'io.github.torvik.FocusReporter1';
var OBJECT_PATH = '/io/github/torvik/FocusReporter';

var INTERFACE_XML = `<node>
  <interface name="${INTERFACE_NAME}">
    <method name="GetFocus">
      <arg type="a{sv}" direction="out" name="window"/>
    </method>
    <method name="GetOpenApplications">
      <arg type="aa{sv}" direction="out" name="windows"/>
    </method>
    <signal name="FocusChanged">
      <arg type="a{sv}" name="window"/>
    </signal>
    <signal name="OpenApplicationsChanged">
      <arg type="aa{sv}" name="windows"/>
    </signal>
  </interface>
</node>`;

// What a window tells about its application. On Wayland mutter keeps the xdg app id as the WM
// class, so it goes out as the app id there; an X11 window has a real WM class and instance.
function describeWindow(GLib, window, waylandClientType) {
    const text = value => new GLib.Variant('s', value || '');
    const wayland = window.get_client_type() === waylandClientType;
    const wmClass = window.get_wm_class() || '';
    return {
        'window-id': new GLib.Variant('t', window.get_id()),
        'client-type': text(wayland ? 'wayland' : 'x11'),
        'app-id': text(wayland ? wmClass : ''),
        'gtk-application-id': text(window.get_gtk_application_id()),
        'wm-class': text(wayland ? '' : wmClass),
        'wm-class-instance': text(wayland ? '' : window.get_wm_class_instance()),
        'sandboxed-app-id': text(window.get_sandboxed_app_id()),
        'pid': new GLib.Variant('u', Math.max(window.get_pid(), 0)),
    };
}

var FocusReporter = class FocusReporter {
    // display: the shell's global.display; connection: the shell's session-bus connection.
    constructor({Gio, GLib, display, connection, waylandClientType}) {
        this._Gio = Gio;
        this._GLib = GLib;
        this._display = display;
        this._connection = connection;
        this._waylandClientType = waylandClientType;
        this._exported = null;
        this._displaySignals = [];
        this._windows = new Map(); // window -> its signal ids
    }

    enable() {
        this._exported = this._Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, this);
        this._exported.export(this._connection, OBJECT_PATH);
        this._displaySignals = [
            this._display.connect('notify::focus-window', () => this._focusChanged()),
            this._display.connect('window-created', (_display, window) => {
                this._track(window);
                this._openApplicationsChanged();
            }),
        ];
        for (const window of this._display.list_all_windows())
            this._track(window);
    }

    disable() {
        for (const id of this._displaySignals)
            this._display.disconnect(id);
        this._displaySignals = [];
        for (const [window, ids] of this._windows) {
            for (const id of ids)
                window.disconnect(id);
        }
        this._windows.clear();
        if (this._exported) {
            this._exported.unexport();
            this._exported = null;
        }
    }

    // The D-Bus methods.
    GetFocus() {
        const focus = this._display.focus_window;
        return focus ? this._describe(focus) : {};
    }

    GetOpenApplications() {
        return [...this._windows.keys()]
            .filter(window => !window.is_skip_taskbar())
            .map(window => this._describe(window));
    }

    _describe(window) {
        return describeWindow(this._GLib, window, this._waylandClientType);
    }

    _track(window) {
        if (this._windows.has(window))
            return;
        this._windows.set(window, [
            // A Wayland client often names its app id only after its window was mapped.
            window.connect('notify::wm-class', () => {
                if (window === this._display.focus_window)
                    this._focusChanged();
                this._openApplicationsChanged();
            }),
            window.connect('unmanaged', () => {
                for (const id of this._windows.get(window) || [])
                    window.disconnect(id);
                this._windows.delete(window);
                this._openApplicationsChanged();
            }),
        ]);
    }

    _focusChanged() {
        const focus = this._display.focus_window;
        if (focus && this._exported) {
            this._exported.emit_signal('FocusChanged',
                new this._GLib.Variant('(a{sv})', [this._describe(focus)]));
        }
    }

    _openApplicationsChanged() {
        if (this._exported) {
            this._exported.emit_signal('OpenApplicationsChanged',
                new this._GLib.Variant('(aa{sv})', [this.GetOpenApplications()]));
        }
    }
};
