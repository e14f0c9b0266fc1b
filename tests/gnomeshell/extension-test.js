// The focus reporter extension in both of its forms, against stand-ins for the shell on a private
// session bus: what it exports, what each report holds, and that disabling leaves nothing behind.
// Run with dbus-run-session -- gjs -m; exits 1 naming every failed check.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';

import {FakeDisplay, FakeWindow, loadModulesForm, loadScriptsForm, metadataOf} from './standins/shell.js';

const WAIT_MS = 5000;
const INTERFACE = 'io.github.torvik.FocusReporter1';
const PATH = '/io/github/torvik/FocusReporter';

const failures = [];
function check(condition, what) {
    if (!condition)
        failures.push(what);
}
function checkEqual(actual, expected, what) {
    const a = JSON.stringify(actual), e = JSON.stringify(expected);
    check(a === e, `${what}: got ${a}, expected ${e}`);
}

// The extension exports on Gio.DBus.session, the listener is another connection, as a program of
// the session would be.
const listener = Gio.DBusConnection.new_for_address_sync(GLib.getenv('DBUS_SESSION_BUS_ADDRESS'),
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    null, null);
const shellName = Gio.DBus.session.get_unique_name();

// Runs the main loop until condition holds or WAIT_MS passed.
function waitFor(condition) {
    const context = GLib.MainContext.default();
    const end = GLib.get_monotonic_time() + WAIT_MS * 1000;
    while (!condition() && GLib.get_monotonic_time() < end)
        context.iteration(false) || GLib.usleep(1000);
    return condition();
}

function call(method) {
    let result = null;
    listener.call(shellName, PATH, INTERFACE, method, null, null, Gio.DBusCallFlags.NONE,
        WAIT_MS, null, (connection, answer) => {
            try {
                result = {value: connection.call_finish(answer).recursiveUnpack()[0]};
            } catch (error) {
                result = {error: error.message};
            }
        });
    waitFor(() => result !== null);
    return result ?? {error: 'no answer'};
}

const signals = [];
listener.signal_subscribe(shellName, INTERFACE, null, PATH, null, Gio.DBusSignalFlags.NONE,
    (_c, _sender, _path, _iface, name, parameters) =>
        signals.push({name, value: parameters.recursiveUnpack()[0]}));

function nextSignal(name) {
    if (!waitFor(() => signals.some(s => s.name === name)))
        return null;
    return signals.splice(signals.findIndex(s => s.name === name), 1)[0].value;
}

// Drops the signals on their way: the shell sends them before its answer to a later call.
function settle() {
    call('GetFocus');
    signals.length = 0;
}

// Every field of a report, for a Wayland and an X11 window.
const cases = [
    {
        what: 'a Wayland window',
        window: {id: 11, wayland: true, wmClass: 'org.gnome.TextEditor',
            gtkId: 'org.gnome.TextEditor', pid: 4242},
        report: {'window-id': 11, 'client-type': 'wayland', 'app-id': 'org.gnome.TextEditor',
            'gtk-application-id': 'org.gnome.TextEditor', 'wm-class': '',
            'wm-class-instance': '', 'sandboxed-app-id': '', 'pid': 4242},
    },
    {
        what: 'a sandboxed X11 window',
        window: {id: 12, wayland: false, wmClass: 'firefox', instance: 'Navigator',
            sandboxedId: 'org.mozilla.firefox', pid: 77},
        report: {'window-id': 12, 'client-type': 'x11', 'app-id': '', 'gtk-application-id': '',
            'wm-class': 'firefox', 'wm-class-instance': 'Navigator',
            'sandboxed-app-id': 'org.mozilla.firefox', 'pid': 77},
    },
    {
        what: 'a window of unknown process',
        window: {id: 13, wayland: false, wmClass: 'xterm', instance: 'xterm', pid: -1},
        report: {'window-id': 13, 'client-type': 'x11', 'app-id': '', 'gtk-application-id': '',
            'wm-class': 'xterm', 'wm-class-instance': 'xterm', 'sandboxed-app-id': '', 'pid': 0},
    },
];

async function checkForm(form, load) {
    signals.length = 0;
    const display = new FakeDisplay();
    const early = new FakeWindow({id: 1, wayland: true, wmClass: 'org.gnome.Nautilus'});
    const panel = new FakeWindow({id: 2, wayland: true, wmClass: 'panel', skipTaskbar: true});
    display.windows.push(early, panel);
    const extension = await load(display);
    checkEqual(call('GetFocus').error !== undefined, true, `${form}: no object before enable`);
    extension.enable();

    checkEqual(call('GetFocus').value, {}, `${form}: no focus, an empty report`);
    checkEqual(call('GetOpenApplications').value?.map(r => r['app-id']),
        ['org.gnome.Nautilus'], `${form}: windows open at enable, without skip-taskbar ones`);

    for (const {what, window, report} of cases) {
        const added = new FakeWindow(window);
        display.add(added);
        check(nextSignal('OpenApplicationsChanged')?.some(r => r['window-id'] === window.id),
            `${form}: ${what} is announced as open`);
        display.focus(added);
        checkEqual(nextSignal('FocusChanged'), report, `${form}: ${what}, signalled`);
        checkEqual(call('GetFocus').value, report, `${form}: ${what}, asked`);
        check(!JSON.stringify(report).includes('secret'), `${form}: ${what}: no title`);
    }

    // A Wayland client that names its app id after its window was mapped.
    const late = new FakeWindow({id: 20, wayland: true, wmClass: null});
    display.add(late);
    display.focus(late);
    checkEqual(nextSignal('FocusChanged')?.['app-id'], '', `${form}: app id not named yet`);
    late.setWmClass('org.example.Late');
    checkEqual(nextSignal('FocusChanged')?.['app-id'], 'org.example.Late',
        `${form}: focus told again once the app id is named`);

    settle();
    display.remove(late);
    check(!nextSignal('OpenApplicationsChanged')?.some(r => r['window-id'] === 20),
        `${form}: a closed window leaves the open applications`);

    extension.disable();
    check(call('GetFocus').error !== undefined, `${form}: the object goes with disable`);
    checkEqual(display.handlerCount, 0, `${form}: display handlers left after disable`);
    checkEqual(early.handlerCount, 0, `${form}: window handlers left after disable`);
    settle();
    display.focus(early);
    call('GetFocus');
    checkEqual(signals.map(s => s.name), [], `${form}: nothing signalled after disable`);
}

function checkVersions() {
    checkEqual(metadataOf('scripts')['shell-version'], ['42', '43', '44'], 'scripts form versions');
    checkEqual(metadataOf('modules')['shell-version'], ['45', '46', '47'], 'modules form versions');
    checkEqual(metadataOf('modules').uuid, GLib.getenv('TORVIK_GNOME_EXTENSION_UUID'), 'uuid');
}

async function main() {
    checkVersions();
    await checkForm('GNOME 45+', display => loadModulesForm(display));
    await checkForm('GNOME 42-44', display => loadScriptsForm(display));
}

let done = false;
main().catch(error => failures.push(`exception: ${error}\n${error.stack}`)).finally(() => {
    done = true;
});
waitFor(() => done);
listener.close_sync(null);
for (const failure of failures)
    printerr(`FAILED: ${failure}`);
System.exit(failures.length === 0 && done ? 0 : 1);
