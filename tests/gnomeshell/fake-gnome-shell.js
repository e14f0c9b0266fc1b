// GNOME Shell as the program meets it, for the watcher's tests: it owns org.gnome.Shell on the
// session bus (replaceable, as the shell's name is), listens on the Wayland socket named by
// TORVIK_FAKE_SHELL_SOCKET as the compositor does, and runs the extension's 45+ form against the
// stand-in display. Commands on stdin, one JSON object a line, each answered "ok":
//   {"add": {window fields}}  {"focus": id}  {"wmClass": [id, class]}  {"remove": id}
//   {"disable": true}  {"enable": true}
// It prints "ready" once it owns the name and the extension runs.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

import {FakeDisplay, FakeWindow, loadModulesForm} from './standins/shell.js';

const loop = new GLib.MainLoop(null, false);
const display = new FakeDisplay();
const windows = new Map();
const print = line => {
    const out = Gio.UnixOutputStream.new(1, false);
    out.write_all(new TextEncoder().encode(`${line}\n`), null);
};

const compositor = new Gio.SocketService();
compositor.add_address(Gio.UnixSocketAddress.new(GLib.getenv('TORVIK_FAKE_SHELL_SOCKET')),
    Gio.SocketType.STREAM, Gio.SocketProtocol.DEFAULT, null);
compositor.connect('incoming', () => false); // the peer's credentials are all a client needs
compositor.start();

const extension = await loadModulesForm(display);

const commands = {
    add: fields => {
        const window = new FakeWindow(fields);
        windows.set(fields.id, window);
        display.add(window);
    },
    focus: id => display.focus(windows.get(id)),
    wmClass: ([id, wmClass]) => windows.get(id).setWmClass(wmClass),
    remove: id => display.remove(windows.get(id)),
    disable: () => extension.disable(),
    enable: () => extension.enable(),
};

const input = new Gio.DataInputStream({base_stream: Gio.UnixInputStream.new(0, false)});
function readCommand() {
    input.read_line_async(GLib.PRIORITY_DEFAULT, null, (stream, result) => {
        const [line] = stream.read_line_finish_utf8(result);
        if (line === null) {
            loop.quit();
            return;
        }
        for (const [name, argument] of Object.entries(JSON.parse(line)))
            commands[name](argument);
        print('ok');
        readCommand();
    });
}

Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.gnome.Shell',
    Gio.BusNameOwnerFlags.ALLOW_REPLACEMENT, () => {
        extension.enable();
        print('ready');
        readCommand();
    }, () => {});
loop.run();
