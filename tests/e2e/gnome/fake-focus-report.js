// A focus report as the program's extension sends it, but from a connection of its own: what
// another program of the user could send.
//   gjs fake-focus-report.js APP_ID                    sends it once
//   gjs fake-focus-report.js --take-shell-name APP_ID  first takes org.gnome.Shell from the shell
//       (the shell allows that), answers the extension's GetFocus with it as well, and gives the
//       name back after a while: a program posing as the shell
const {Gio, GLib} = imports.gi;

const OBJECT_PATH = '/io/github/torvik/FocusReporter';
const INTERFACE_NAME = 'io.github.torvik.FocusReporter1';
const INTERFACE_XML = `<node>
  <interface name="${INTERFACE_NAME}">
    <method name="GetFocus"><arg type="a{sv}" direction="out" name="window"/></method>
    <method name="GetOpenApplications"><arg type="aa{sv}" direction="out" name="windows"/></method>
    <signal name="FocusChanged"><arg type="a{sv}" name="window"/></signal>
  </interface>
</node>`;
// Long enough for a listener that trusts the name alone to ask and to act on the answer.
const HOLD_SECONDS = 2;

const [takeName, appId] = ARGV[0] === '--take-shell-name' ? [true, ARGV[1]] : [false, ARGV[0]];
const bus = Gio.DBus.session;
const loop = new GLib.MainLoop(null, false);

function report() {
    const text = value => new GLib.Variant('s', value);
    return {
        'window-id': new GLib.Variant('t', 424242),
        'client-type': text('wayland'),
        'app-id': text(appId),
        'gtk-application-id': text(''),
        'wm-class': text(''),
        'wm-class-instance': text(''),
        'sandboxed-app-id': text(''),
        'pid': new GLib.Variant('u', 0),
    };
}

function send() {
    bus.emit_signal(null, OBJECT_PATH, INTERFACE_NAME, 'FocusChanged',
        new GLib.Variant('(a{sv})', [report()]));
    bus.flush_sync(null);
}

if (!takeName) {
    send();
} else {
    const reporter = Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, {
        GetFocus() {
            return report();
        },
        GetOpenApplications() {
            return [];
        },
    });
    reporter.export(bus, OBJECT_PATH);
    const flags = Gio.BusNameOwnerFlags.ALLOW_REPLACEMENT | Gio.BusNameOwnerFlags.REPLACE;
    const owner = Gio.bus_own_name_on_connection(bus, 'org.gnome.Shell', flags, () => {
        send();
        GLib.timeout_add_seconds(GLib.PRIORITY_DEFAULT, HOLD_SECONDS, () => {
            loop.quit();
            return GLib.SOURCE_REMOVE;
        });
    }, () => {
        printerr('org.gnome.Shell could not be taken');
        imports.system.exit(1);
    });
    loop.run();
    Gio.bus_unown_name(owner);
    bus.flush_sync(null);
}
print('sent');
